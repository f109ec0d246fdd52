# `shavings-levels check` on a copy of the data: the shipped texts pass, and a broken translation
# or an English table missing a text the game shows is an error naming the file and the text.
# Inputs: TOOL, DATA (the source's data folder), WORK (a scratch folder, emptied first).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${DATA}/" DESTINATION "${WORK}/data")

function(run_check expect_rc expect_text)
  execute_process(COMMAND "${TOOL}" --assets "${WORK}/data" check
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expect_rc)
    message(FATAL_ERROR "check exited with ${rc}, expected ${expect_rc}:\n${out}${err}")
  endif()
  string(FIND "${out}${err}" "${expect_text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "check did not say \"${expect_text}\":\n${out}${err}")
  endif()
endfunction()

run_check(0 ": 0 errors")
file(WRITE "${WORK}/data/texts/tr.json" [=[{"texts": {"hud.level": "SEVİYE {seviye}"}}]=])
run_check(1 "tr.json: field 'texts.hud.level': unknown placeholder {seviye}")
file(WRITE "${WORK}/data/texts/tr.json" [=[{"texts": {"hud.level": "SEVİYE {level}"}}]=])
run_check(0 ": 0 errors")
file(READ "${WORK}/data/texts/en.json" english)
string(REPLACE "\"board.drop\": \"DROP\"," "" english "${english}")
file(WRITE "${WORK}/data/texts/en.json" "${english}")
run_check(1 "en.json: field 'texts.board.drop': missing")
