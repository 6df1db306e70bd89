# Runs tiptoe once under xvfb-run from a fresh data folder, then checks the picture it saved.
# Variables: XVFB_RUN, TIPTOE, CHECK, DATA_DIR, SHOT, SIZE, AT, EXTRA_ARGS, and GROUND_COLOUR
# ("r,g,b", or "level1" for level 1's ground as the data in ASSETS says); optional CHECK_ARGS go to
# the checker, and with OTHER_ARGS a second frame (OTHER_SHOT) is taken with those arguments added,
# for the checker to compare against (CHECK_ARGS then names it with --differs).
# MIN_SHARE optional: the share of the frame the colour must cover.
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
function(take shot data)
  file(REMOVE_RECURSE ${data})
  execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x2000x24"
            ${TIPTOE} --data-dir ${data} --seed 1 --windowed ${SIZE} --screenshot ${shot} --at ${AT} ${ARGN}
    RESULT_VARIABLE run_result)
  if(NOT run_result EQUAL 0)
    message(FATAL_ERROR "tiptoe ended with ${run_result}")
  endif()
  if(NOT EXISTS ${shot})
    message(FATAL_ERROR "tiptoe wrote no screenshot at ${shot}")
  endif()
endfunction()
take(${SHOT} ${DATA_DIR} ${extra})
if(DEFINED OTHER_ARGS)
  separate_arguments(other UNIX_COMMAND "${OTHER_ARGS}")
  file(REMOVE ${OTHER_SHOT})
  take(${OTHER_SHOT} ${DATA_DIR}-other ${extra} ${other})
endif()
set(share_args)
if(DEFINED MIN_SHARE)
  set(share_args --min-share ${MIN_SHARE})
endif()
separate_arguments(check_args UNIX_COMMAND "${CHECK_ARGS}")
execute_process(COMMAND ${CHECK} ${SHOT} --size ${SIZE} --colour ${GROUND_COLOUR} ${share_args} ${check_args} RESULT_VARIABLE check_result)
if(NOT check_result EQUAL 0)
  message(FATAL_ERROR "the screenshot ${SHOT} failed its check")
endif()
