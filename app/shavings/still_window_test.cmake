# The real window left alone with nothing moving draws nothing, and a press is drawn at once:
# a script past the first-run guide waits on level 1, then opens the settings, whose toggles
# grow in (drawn) and then stand still (not drawn); the picture of them kept at the end is
# looked at by the screenshot check.
# Inputs: XVFB_RUN, GAME, CHECK, WORK (a scratch folder, emptied first).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")
file(WRITE "${WORK}/still.jsonl" [=[
{"cmd":"set","key":"Tutorial","int":0}
{"cmd":"restart"}
{"cmd":"frames","n":300}
{"cmd":"render_stats"}
{"cmd":"frames","n":60}
{"cmd":"render_stats"}
{"cmd":"ui","name":"Settings"}
{"cmd":"render_stats"}
{"cmd":"frames","n":60}
{"cmd":"frames","n":60}
{"cmd":"render_stats"}
{"cmd":"screenshot","file":"settings.png"}
]=])
execute_process(
  COMMAND "${XVFB_RUN}" -a -s "-screen 0 784x1344x24"
          "${GAME}" --data-dir "${WORK}/data" --size 720x1280 --msaa 1 --script "${WORK}/still.jsonl"
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE rc OUTPUT_FILE "${WORK}/answers.jsonl" ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "shavings --script exited with ${rc}: ${err}")
endif()
file(STRINGS "${WORK}/answers.jsonl" answers REGEX "\"drawCalls\"")
list(LENGTH answers n)
if(NOT n EQUAL 4)
  message(FATAL_ERROR "expected four render_stats answers, got ${n} (answers in ${WORK}/answers.jsonl)")
endif()
foreach(i 0 1 2 3)
  list(GET answers ${i} a)
  string(JSON drawn${i} GET "${a}" frames)
  string(JSON skipped${i} GET "${a}" skipped)
endforeach()
math(EXPR stillDrawn "${drawn1} - ${drawn0}")
math(EXPR stillSkipped "${skipped1} - ${skipped0}")
math(EXPR pressDrawn "${drawn2} - ${drawn1}")
math(EXPR afterDrawn "${drawn3} - ${drawn2}")
math(EXPR afterSkipped "${skipped3} - ${skipped2}")
if(NOT stillDrawn EQUAL 0 OR NOT stillSkipped EQUAL 60)
  message(FATAL_ERROR "60 still frames drew ${stillDrawn} and skipped ${stillSkipped} (answers in ${WORK}/answers.jsonl)")
endif()
if(pressDrawn LESS 2)
  message(FATAL_ERROR "the press on Settings drew ${pressDrawn} frames of its two (answers in ${WORK}/answers.jsonl)")
endif()
# The toggles' grow-in is drawn frame by frame, and then the open panel stands still.
if(afterDrawn LESS 5 OR afterSkipped LESS 60)
  message(FATAL_ERROR "the 120 frames after the press drew ${afterDrawn} and skipped ${afterSkipped} (answers in ${WORK}/answers.jsonl)")
endif()
execute_process(COMMAND "${CHECK}" "${WORK}/answers.jsonl" "${WORK}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the settings picture in ${WORK} failed its check")
endif()
message("still: 0 of 60 frames drawn; the press drew ${pressDrawn}, the grow-in ${afterDrawn}, then ${afterSkipped} skipped")
