# Runs the game in a virtual X server for 30 frames, saving a screenshot, then checks the PNG.
# Inputs: XVFB_RUN, GAME, CHECK, WORK (a scratch folder, emptied first).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")
set(png "${WORK}/shot.png")
# The virtual screen is taller than the window so none of it falls off screen.
execute_process(
  COMMAND "${XVFB_RUN}" -a -s "-screen 0 1024x1400x24"
          "${GAME}" --data-dir "${WORK}/data" --screenshot "${png}" --frames 30
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "shavings --screenshot exited with ${rc}")
endif()
execute_process(COMMAND "${CHECK}" "${png}" 720 1280 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the screenshot ${png} failed its check")
endif()
