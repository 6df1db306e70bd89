# Every designed level has a replay made by the solver (tests/replays/remake.sh) that still
# clears it: a change that breaks a level or the simulation's determinism fails here.
file(GLOB replay_levels CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/levels/level_*.json)
foreach(json ${replay_levels})
  get_filename_component(name ${json} NAME_WE)
  string(REGEX REPLACE "^level_0*" "" number ${name})
  add_test(NAME replays.TheReplayOf_${name}_StillClearsIt
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/replay_clears.sh $<TARGET_FILE:tiptoe-sim> ${CMAKE_CURRENT_LIST_DIR}/${name}.txt ${number})
  set_tests_properties(replays.TheReplayOf_${name}_StillClearsIt PROPERTIES TIMEOUT 120)
endforeach()
# A finger held from the start clears the first two levels only: a later one catches it (caught)
# or stops it at a fork or an attack point (fork, attack), where it has to be lifted.
foreach(case "1 cleared" "2 cleared" "3 fork" "4 attack" "5 fork" "6 caught" "7 fork" "8 attack"
             "9 caught" "10 caught" "11 fork" "12 caught" "13 attack" "14 fork" "15 caught" "16 fork"
             "17 caught" "18 caught" "19 attack" "20 caught" "21 fork" "22 caught" "23 caught" "24 fork"
             "25 fork" "26 caught" "27 caught" "28 caught" "29 fork" "30 caught")
  separate_arguments(args UNIX_COMMAND "${case}")
  list(GET args 0 number)
  add_test(NAME replays.APlainHoldOnLevel_${number} COMMAND ${CMAKE_CURRENT_LIST_DIR}/plain_hold.sh $<TARGET_FILE:tiptoe-sim> ${args})
  set_tests_properties(replays.APlainHoldOnLevel_${number} PROPERTIES TIMEOUT 120)
endforeach()
# The solver itself: a level that needs a wait and a fork choice, and its command line.
add_test(NAME replays.TheSolverClearsLevelThreeAndItsReplayPlaysBack
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/autoplay_run.sh $<TARGET_FILE:tiptoe-sim>)
set_tests_properties(replays.TheSolverClearsLevelThreeAndItsReplayPlaysBack PROPERTIES TIMEOUT 180)
# Searching from saved states gives what replaying every try from a fresh launch gives: level 3
# waits at a hide point and takes a fork, level 8 taps at attack points.
# Under the sanitizers a launch-by-launch search runs up against the solver's one-core budget of
# 60 s (level 3 takes about that long, level 8 longer), so the agreement is checked in the release
# build only; the sanitizer build still runs the solver itself (autoplay_run.sh).
set(saved_state_levels 3 8)
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*address")
  set(saved_state_levels)
endif()
foreach(number ${saved_state_levels})
  add_test(NAME replays.TheSolverFindsTheSameInputFromSavedStatesAsFromLaunchesOnLevel_${number}
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/saved_states_match.sh $<TARGET_FILE:tiptoe-sim> ${number})
  set_tests_properties(replays.TheSolverFindsTheSameInputFromSavedStatesAsFromLaunchesOnLevel_${number} PROPERTIES TIMEOUT 180)
endforeach()
