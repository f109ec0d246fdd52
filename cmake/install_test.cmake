# The install as a package lays it out: cmake --install into a scratch prefix, then the installed
# game run headless and the installed level tool's check, both from another working directory
# with SHAVINGS_DATA unset, so an executable that cannot find its installed data fails here.
#   cmake -DBUILD=<build dir> -DWORK=<scratch dir> -P install_test.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/elsewhere)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()
foreach(f bin/shavings bin/shavings-sim bin/shavings-levels bin/shavings-tuning bin/shavings-sounds
          share/shavings/tuning/LevelScriptable.json share/shavings/levels/Seviye_1.json
          share/shavings/fonts/Comfortaa-Bold.ttf share/shavings/sounds/drop.wav
          share/applications/shavings.desktop share/icons/hicolor/256x256/apps/shavings.png
          share/doc/shavings/LICENSE)
  if(NOT EXISTS ${WORK}/prefix/${f})
    message(FATAL_ERROR "the install has no ${f}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=SHAVINGS_DATA
                        ${WORK}/prefix/bin/shavings --headless --frames 60 --data-dir ${WORK}/save
                WORKING_DIRECTORY ${WORK}/elsewhere RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "ran 60 frames")
  message(FATAL_ERROR "the installed game did not run (${rc}): ${out}${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=SHAVINGS_DATA ${WORK}/prefix/bin/shavings-levels check
                WORKING_DIRECTORY ${WORK}/elsewhere RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "levels in ${WORK}/prefix/share/shavings/levels and the tuning and texts in")
  message(FATAL_ERROR "the installed level tool did not check the installed data (${rc}): ${out}${err}")
endif()
file(REMOVE_RECURSE ${WORK})
