# Sounds synthesised with sox from the recipes in assets/audio/recipes.txt into the generated
# output as audio/<file>, where AudioClip assets without a "file" find them (<name>.wav, then
# <name>.ogg); WAVs are then set to a common loudness by tools/zkaudio. Editing the recipes
# re-runs the configure step; a sound whose recipe changed is made again. Without sox nothing is
# made and those clips report that their sound is missing.
find_program(SOX_PROGRAM sox)
set(ZK_AUDIO_DIR "${ZK_GENERATED_DIR}/audio")
set(ZK_AUDIO_RECIPE_FILE "${CMAKE_SOURCE_DIR}/assets/audio/recipes.txt")
set(ZK_AUDIO_OUTPUTS)
# Loudness targets (dB, as `zkaudio --normalise` measures): effects alike, the music and the
# continuous beds (engine, spray) under them, jingles a little above the music.
set(ZK_EFFECT_LOUDNESS -16)
set(ZK_BED_LOUDNESS -24)
set(ZK_MUSIC_LOUDNESS -22)
set(ZK_STING_LOUDNESS -17)
set(ZK_AUDIO_BEDS engine.wav arms_paint_cans.wav)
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
    if(name MATCHES "\\.wav$")
      # Made, then brought to the common loudness (continuous beds sit lower).
      set(raw "${CMAKE_BINARY_DIR}/audio-raw/${name}")
      set(level ${ZK_EFFECT_LOUDNESS})
      if(name IN_LIST ZK_AUDIO_BEDS)
        set(level ${ZK_BED_LOUDNESS})
      endif()
      add_custom_command(OUTPUT "${out}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${ZK_AUDIO_DIR}" "${CMAKE_BINARY_DIR}/audio-raw"
        COMMAND ${SOX_PROGRAM} -r 48000 -c ${voices} -n -r 48000 ${bits} -c 1 "${raw}" ${args}
        COMMAND $<TARGET_FILE:zkaudio> --normalise "${raw}" "${out}" ${level}
        DEPENDS zkaudio
        COMMENT "Synthesising ${name}" VERBATIM)
    else()
      add_custom_command(OUTPUT "${out}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${ZK_AUDIO_DIR}"
        COMMAND ${SOX_PROGRAM} -r 48000 -c ${voices} -n -r 48000 ${bits} -c 1 "${out}" ${args}
        COMMENT "Synthesising ${name}" VERBATIM)
    endif()
    list(APPEND ZK_AUDIO_OUTPUTS "${out}")
  endforeach()
endif()

# Music and stings are scores (assets/audio/music/*.score) that tools/zkaudio turns into MIDI and
# FluidSynth plays with a General MIDI sound font; cmake/RenderMusic.cmake cuts the seamless loop
# and sets the loudness. A score is rendered again only when it (or the tool) changes.
find_program(FLUIDSYNTH_PROGRAM fluidsynth)
find_file(ZK_SOUND_FONT TimGM6mb.sf2 PATHS /usr/share/sounds/sf2 /usr/share/soundfonts NO_DEFAULT_PATH)
file(GLOB ZK_SCORES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/audio/music/*.score")
if(SOX_PROGRAM AND FLUIDSYNTH_PROGRAM AND ZK_SOUND_FONT)
  foreach(score IN LISTS ZK_SCORES)
    get_filename_component(stem "${score}" NAME_WE)
    set(out "${ZK_AUDIO_DIR}/${stem}.wav")
    # Music sits under the effects; jingles stand out a little.
    if(stem MATCHES "^sting_")
      set(mode jingle)
      set(level ${ZK_STING_LOUDNESS})
    else()
      set(mode loop)
      set(level ${ZK_MUSIC_LOUDNESS})
    endif()
    add_custom_command(OUTPUT "${out}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${ZK_AUDIO_DIR}"
      COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:zkaudio> -DSCORE=${score} -DOUT=${out}
        -DWORK=${CMAKE_BINARY_DIR}/music -DFLUIDSYNTH=${FLUIDSYNTH_PROGRAM} -DSOX=${SOX_PROGRAM}
        -DFONT=${ZK_SOUND_FONT} -DMODE=${mode} -DTARGET_RMS=${level}
        -P ${CMAKE_SOURCE_DIR}/cmake/RenderMusic.cmake
      DEPENDS "${score}" zkaudio "${CMAKE_SOURCE_DIR}/cmake/RenderMusic.cmake"
      COMMENT "Rendering ${stem}" VERBATIM)
    list(APPEND ZK_AUDIO_OUTPUTS "${out}")
  endforeach()
elseif(ZK_SCORES)
  message(WARNING "fluidsynth or the TimGM6mb sound font is missing: no music is made")
endif()
add_custom_target(zk_audio ALL DEPENDS ${ZK_AUDIO_OUTPUTS})
