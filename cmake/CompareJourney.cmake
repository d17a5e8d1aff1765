# Runs the journey demo on an empty private folder and compares what it prints with the golden
# text; ZK_UPDATE_GOLDEN=1 in the environment rewrites the golden file instead.
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}")
execute_process(COMMAND "${PROGRAM}" --headless --demo journey --seed 1 --data-dir "${DATA}"
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the journey failed (exit ${rc}):\n${out}")
endif()
if("$ENV{ZK_UPDATE_GOLDEN}" STREQUAL "1")
  file(WRITE "${GOLDEN}" "${out}")
  message(STATUS "rewrote ${GOLDEN}")
  return()
endif()
file(READ "${GOLDEN}" expected)
if(NOT out STREQUAL expected)
  file(WRITE "${DATA}/journey.txt" "${out}")
  message(FATAL_ERROR "the journey differs from ${GOLDEN}; this run: ${DATA}/journey.txt\n${out}")
endif()
