# Sounds synthesised with sox from the recipes in assets/audio/recipes.txt into the generated
# output as audio/<file>, where AudioClip assets without a "file" find them (<name>.wav, then
# <name>.ogg). Editing the recipes re-runs the configure step; a sound whose recipe changed is
# made again. Without sox nothing is made and those clips report that their sound is missing.
find_program(SOX_PROGRAM sox)
set(ZK_AUDIO_DIR "${ZK_GENERATED_DIR}/audio")
set(ZK_AUDIO_RECIPE_FILE "${CMAKE_SOURCE_DIR}/assets/audio/recipes.txt")
set(ZK_AUDIO_OUTPUTS)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ZK_AUDIO_RECIPE_FILE}")
if(SOX_PROGRAM AND EXISTS "${ZK_AUDIO_RECIPE_FILE}")
  file(STRINGS "${ZK_AUDIO_RECIPE_FILE}" recipes)
  foreach(recipe IN LISTS recipes)
    if(recipe MATCHES "^[ \t]*(#|$)")
      continue()
    endif()
    # file | voices | effects
    if(NOT recipe MATCHES "^([^|]+)\\|([^|]+)\\|(.+)$")
      message(WARNING "assets/audio/recipes.txt: not 'file | voices | effects': ${recipe}")
      continue()
    endif()
    string(STRIP "${CMAKE_MATCH_1}" name)
    string(STRIP "${CMAKE_MATCH_2}" voices)
    string(STRIP "${CMAKE_MATCH_3}" args)
    separate_arguments(args UNIX_COMMAND "${args}")
    set(out "${ZK_AUDIO_DIR}/${name}")
    set(bits)
    if(name MATCHES "\\.wav$")
      set(bits -b 16)
    endif()
    add_custom_command(OUTPUT "${out}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${ZK_AUDIO_DIR}"
      COMMAND ${SOX_PROGRAM} -r 44100 -c ${voices} -n -r 44100 ${bits} -c 1 "${out}" ${args}
      COMMENT "Synthesising ${name}" VERBATIM)
    list(APPEND ZK_AUDIO_OUTPUTS "${out}")
  endforeach()
endif()
add_custom_target(zk_audio ALL DEPENDS ${ZK_AUDIO_OUTPUTS})
