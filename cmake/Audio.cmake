# Demo and test sounds synthesised with sox into the generated output as audio/<file>, where
# AudioClip assets without a "file" find them (<name>.wav, then <name>.ogg). Without sox
# nothing is made and those clips report that their sound is missing.
find_program(SOX_PROGRAM sox)
set(ZK_AUDIO_DIR "${ZK_GENERATED_DIR}/audio")
set(ZK_AUDIO_OUTPUTS)
if(SOX_PROGRAM)
  # file name | sox synthesis arguments
  set(ZK_AUDIO_RECIPES
    "MotionDemoBoing.wav|synth 0.35 sine 660-180 fade 0 0.35 0.25 vol 0.6"
    "MotionDemoStep.wav|synth 0.08 pinknoise fade 0 0.08 0.06 vol 0.5"
    "MotionDemoChime.ogg|synth 0.6 sine 880 fade 0 0.6 0.5 vol 0.5")
  foreach(recipe ${ZK_AUDIO_RECIPES})
    string(REPLACE "|" ";" parts "${recipe}")
    list(GET parts 0 name)
    list(GET parts 1 args)
    separate_arguments(args UNIX_COMMAND "${args}")
    set(out "${ZK_AUDIO_DIR}/${name}")
    set(bits)
    if(name MATCHES "\\.wav$")
      set(bits -b 16)
    endif()
    add_custom_command(OUTPUT "${out}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${ZK_AUDIO_DIR}"
      COMMAND ${SOX_PROGRAM} -n -r 44100 ${bits} -c 1 "${out}" ${args}
      COMMENT "Synthesising ${name}" VERBATIM)
    list(APPEND ZK_AUDIO_OUTPUTS "${out}")
  endforeach()
endif()
add_custom_target(zk_audio ALL DEPENDS ${ZK_AUDIO_OUTPUTS})
