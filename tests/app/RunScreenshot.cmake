# Runs tiptoe once under xvfb-run from a fresh data folder, then checks the picture it saved.
# Variables: XVFB_RUN, TIPTOE, CHECK, DATA_DIR, SHOT, SIZE, AT, EXTRA_ARGS, and GROUND_COLOUR
# ("r,g,b", or "level1" for level 1's ground as the data in ASSETS says); MIN_SHARE optional.
if(GROUND_COLOUR STREQUAL "level1")
  include(${CMAKE_CURRENT_LIST_DIR}/Level1Ground.cmake)
  tiptoe_level1_ground(${ASSETS} GROUND_COLOUR)
  message(STATUS "level 1's ground: ${GROUND_COLOUR}")
endif()
file(REMOVE_RECURSE ${DATA_DIR})
file(REMOVE ${SHOT})
get_filename_component(shot_folder ${SHOT} DIRECTORY)
file(MAKE_DIRECTORY ${shot_folder})
separate_arguments(extra UNIX_COMMAND "${EXTRA_ARGS}")
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x2000x24"
          ${TIPTOE} --data-dir ${DATA_DIR} --seed 1 --windowed ${SIZE} --screenshot ${SHOT} --at ${AT} ${extra}
  RESULT_VARIABLE run_result)
if(NOT run_result EQUAL 0)
  message(FATAL_ERROR "tiptoe ended with ${run_result}")
endif()
if(NOT EXISTS ${SHOT})
  message(FATAL_ERROR "tiptoe wrote no screenshot at ${SHOT}")
endif()
set(share_args)
if(DEFINED MIN_SHARE)
  set(share_args --min-share ${MIN_SHARE})
endif()
execute_process(COMMAND ${CHECK} ${SHOT} --size ${SIZE} --colour ${GROUND_COLOUR} ${share_args} RESULT_VARIABLE check_result)
if(NOT check_result EQUAL 0)
  message(FATAL_ERROR "the screenshot ${SHOT} failed its check")
endif()
