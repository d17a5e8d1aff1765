# Renders one score to a WAV (cmake -P). Variables: TOOL, SCORE, OUT, WORK, FLUIDSYNTH, SOX, FONT,
# MODE (loop or jingle), TARGET_RMS (dBFS).
# A loop is rendered three passes long and the middle pass kept: it starts with the previous
# pass's ringing notes and reverb and ends where the next would begin, so it meets itself at the
# seam. Then its loudness is set to TARGET_RMS (as zkaudio measures it), peaks under -1 dBFS.
get_filename_component(stem "${OUT}" NAME_WE)
file(MAKE_DIRECTORY "${WORK}")
set(mid "${WORK}/${stem}.mid")
set(raw "${WORK}/${stem}.raw.wav")
set(cut "${WORK}/${stem}.cut.wav")
set(passes 1)
if(MODE STREQUAL "loop")
  set(passes 3)
endif()
execute_process(COMMAND "${TOOL}" "${SCORE}" "${mid}" --repeat ${passes}
  OUTPUT_VARIABLE length RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zkaudio failed on ${SCORE}")
endif()
string(REGEX MATCH "([0-9.]+) ([0-9]+)" _ "${length}")
set(frames "${CMAKE_MATCH_2}")
execute_process(COMMAND "${FLUIDSYNTH}" -n -i -q -g 0.5 -r 48000 -o synth.chorus.active=0
  -F "${raw}" -T wav -O s16 "${FONT}" "${mid}" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 0 OR NOT EXISTS "${raw}")
  message(FATAL_ERROR "fluidsynth could not render ${mid}")
endif()
if(MODE STREQUAL "loop")
  execute_process(COMMAND "${SOX}" "${raw}" "${cut}" trim ${frames}s ${frames}s
    RESULT_VARIABLE rc)
else()
  # A jingle: from its first sound to where its ring has died away, with a soft end.
  execute_process(COMMAND "${SOX}" "${raw}" "${cut}.tmp.wav" silence 1 0.001 -70d reverse
    silence 1 0.02 -60d reverse RESULT_VARIABLE rc)
  if(rc EQUAL 0)
    execute_process(COMMAND "${SOX}" "${cut}.tmp.wav" "${cut}" fade t 0.003 -0 0.25
      RESULT_VARIABLE rc)
  endif()
  file(REMOVE "${cut}.tmp.wav")
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sox could not cut ${raw}")
endif()
execute_process(COMMAND "${TOOL}" --normalise "${cut}" "${OUT}" ${TARGET_RMS}
  OUTPUT_VARIABLE measured RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not set the loudness of ${OUT}")
endif()
file(REMOVE "${raw}" "${cut}")
