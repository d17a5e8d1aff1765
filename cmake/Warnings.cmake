# Applied to every target of ours; third-party headers come in as system includes.
function(zk_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
    -Wnon-virtual-dtor -Woverloaded-virtual -Wno-missing-field-initializers)
  if(ZK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Executables link the libraries whole: component types register themselves from static
# initialisers, which a plain static link would drop.
function(zk_link_game target)
  target_link_libraries(${target} PRIVATE game engine)
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" "$<TARGET_FILE:game>"
    "$<TARGET_FILE:engine>" "LINKER:--no-whole-archive")
endfunction()
