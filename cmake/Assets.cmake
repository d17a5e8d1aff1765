# Art authored as SVG under assets/art is rasterised with rsvg-convert into the generated output
# as art/<same path>.png, where Sprite assets and the texture cache find it. The engine
# showcase's pictures under assets/art/engine are committed PNGs and are left alone. Each picture
# is remade only when its SVG changes; adding or removing an SVG re-runs the configure step.
find_program(RSVG_CONVERT_PROGRAM rsvg-convert)
set(ZK_ART_SOURCE_DIR "${CMAKE_SOURCE_DIR}/assets/art")
set(ZK_ART_DIR "${ZK_GENERATED_DIR}/art")
set(ZK_ART_OUTPUTS)
file(GLOB_RECURSE ZK_ART_SOURCES CONFIGURE_DEPENDS "${ZK_ART_SOURCE_DIR}/*.svg")
list(FILTER ZK_ART_SOURCES EXCLUDE REGEX "/assets/art/engine/")
if(RSVG_CONVERT_PROGRAM)
  foreach(svg ${ZK_ART_SOURCES})
    file(RELATIVE_PATH rel "${ZK_ART_SOURCE_DIR}" "${svg}")
    string(REGEX REPLACE "\\.svg$" ".png" rel "${rel}")
    set(out "${ZK_ART_DIR}/${rel}")
    get_filename_component(outDir "${out}" DIRECTORY)
    # The tracks' background layers and ground are drawn several times their size on a race
    # screen: made at four times their size (their Sprite assets count four times the pixels
    # per unit), so they stay sharp at 1080 lines.
    set(zoom "")
    if(rel MATCHES "^tracks/[A-Za-z]*(Far|Near|Clouds|Fill|Edge)\\.png$")
      set(zoom "--zoom=4")
    endif()
    add_custom_command(OUTPUT "${out}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${outDir}"
      COMMAND ${RSVG_CONVERT_PROGRAM} --format=png ${zoom} --output "${out}" "${svg}"
      DEPENDS "${svg}"
      COMMENT "Rasterising art/${rel}" VERBATIM)
    list(APPEND ZK_ART_OUTPUTS "${out}")
  endforeach()
elseif(ZK_ART_SOURCES)
  message(WARNING "rsvg-convert not found: the game's art is not made (run scripts/setup.sh)")
endif()
add_custom_target(zk_art ALL DEPENDS ${ZK_ART_OUTPUTS})

# Whatever runs with the game's data needs the made art and sound, also when it is built alone
# (`--target zk_tests`). The targets are defined later, so this runs at the end of the configure.
function(zk_generated_content_deps)
  foreach(t zoomkin2 zk_tests contactsheet)
    if(TARGET ${t})
      add_dependencies(${t} zk_art)
      if(TARGET zk_audio)
        add_dependencies(${t} zk_audio)
      endif()
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL zk_generated_content_deps)
