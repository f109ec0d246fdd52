# Plays the screenshot tour through the real window in a virtual X server at one window size,
# then checks every picture it took; a plain --screenshot run is checked too.
# Inputs: XVFB_RUN, GAME, CHECK, SCRIPT, SIZE (WxH), MSAA (samples), WORK (a scratch folder,
# emptied first).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")
string(REPLACE "x" ";" dims "${SIZE}")
list(GET dims 0 width)
list(GET dims 1 height)
# The virtual screen is larger than the window so none of it falls off screen.
math(EXPR screenW "${width} + 64")
math(EXPR screenH "${height} + 64")
execute_process(
  COMMAND "${XVFB_RUN}" -a -s "-screen 0 ${screenW}x${screenH}x24"
          "${GAME}" --data-dir "${WORK}/data" --size "${SIZE}" --msaa "${MSAA}" --script "${SCRIPT}"
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE rc OUTPUT_FILE "${WORK}/answers.jsonl" ERROR_VARIABLE err)
message("${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "shavings --script exited with ${rc}")
endif()
execute_process(COMMAND "${CHECK}" "${WORK}/answers.jsonl" "${WORK}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the pictures in ${WORK} failed their check (answers in ${WORK}/answers.jsonl)")
endif()

file(MAKE_DIRECTORY "${WORK}/plain")
execute_process(
  COMMAND "${XVFB_RUN}" -a -s "-screen 0 ${screenW}x${screenH}x24"
          "${GAME}" --data-dir "${WORK}/plain" --size "${SIZE}" --msaa "${MSAA}" --screenshot "${WORK}/plain.png" --frames 10
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "shavings --screenshot exited with ${rc}: ${out}${err}")
endif()
execute_process(COMMAND "${CHECK}" --png "${WORK}/plain.png" ${width} ${height} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the screenshot ${WORK}/plain.png failed its check")
endif()
