# The game's screens in whole simulator runs.
set(ui_trace_order ${CMAKE_SOURCE_DIR}/tests/sim/trace_order.sh)
add_test(NAME sim.AUiLineListsTheActiveUiObjects COMMAND ${CMAKE_CURRENT_LIST_DIR}/ui_record.sh $<TARGET_FILE:tiptoe-sim>)
# The next button of the level-complete screen leads on to level 2.
add_test(NAME sim.TheNextButtonLeadsFromLevelOneToLevelTwo
         COMMAND ${ui_trace_order} $<TARGET_FILE:tiptoe-sim>
                 "0.5 down\n25.5 up\n28 click InputCanvas/LevelCompletePanel/NextButton\n" 29
                 OnLevelCompleted LevelCreated OnLevelLoaded -- --dev)
# Level 3's fork is chosen by a touch on the left half; the level can then be cleared (the
# solver's replay picks the moments, so a change of timings that remakes it keeps this true).
add_test(NAME sim.AForkIsChosenByTouchAndLevelThreeIsCleared
         COMMAND ${ui_trace_order} $<TARGET_FILE:tiptoe-sim>
                 @${CMAKE_SOURCE_DIR}/tests/replays/level_03.txt 60
                 OnDualNodeReached OnPointerDown OnCheckPointReached OnLevelCompleted -- --dev --until complete)
set_tests_properties(sim.AUiLineListsTheActiveUiObjects sim.TheNextButtonLeadsFromLevelOneToLevelTwo
                     sim.AForkIsChosenByTouchAndLevelThreeIsCleared PROPERTIES TIMEOUT 120)

# The desktop program under a virtual display: the four screens a player meets, each checked for
# its panel's colour, then checked to differ from one another. Copies live in docs/screens/.
if(TARGET tiptoe AND TIPTOE_XVFB_RUN)
  add_executable(tiptoe-screens-differ ${CMAKE_CURRENT_LIST_DIR}/ScreensDiffer.cxx)
  target_link_libraries(tiptoe-screens-differ PRIVATE PkgConfig::STB)
  set(screens_dir ${CMAKE_BINARY_DIR}/tests/game_ui)
  set(screens_input ${CMAKE_CURRENT_LIST_DIR}/screens)
  # name | game time | input file | colour that must show | least share of the frame
  set(screens
      "pregame|1.2||0.13,0.16,0.4|0.015"                           # the band behind tap-to-start
      "fork|18.0|${screens_input}/fork.txt|0.9,0.4,0.35|0.0015"    # the HUD's level number in level 3's colour
      "complete|3.4|${screens_input}/complete.txt|0.45,0.95,0.55|0.003"  # the green next caption
      "failed|3.7|${screens_input}/failed.txt|0.98,0.72,0.2|0.02")       # the ring and the continue button
  set(screens_files "")
  set(screens_tests "")
  foreach(entry ${screens})
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 name)
    list(GET fields 1 at)
    list(GET fields 2 input)
    list(GET fields 3 colour)
    list(GET fields 4 share)
    set(args "--dev")
    if(input)
      set(args "--dev --input ${input}")
    endif()
    set(test_name app.Screens.${name})
    add_test(NAME ${test_name}
        COMMAND ${CMAKE_COMMAND}
          -DXVFB_RUN=${TIPTOE_XVFB_RUN} -DTIPTOE=$<TARGET_FILE:tiptoe> -DCHECK=$<TARGET_FILE:tiptoe-screenshot-check>
          -DDATA_DIR=${screens_dir}/${name}-data -DSHOT=${screens_dir}/${name}.png -DSIZE=540x960 -DAT=${at}
          -DGROUND_COLOUR=${colour} "-DCHECK_ARGS=--min-share ${share}" -DASSETS=${CMAKE_SOURCE_DIR}/assets -DEXTRA_ARGS=${args}
          -P ${CMAKE_SOURCE_DIR}/tests/app/RunScreenshot.cmake)
    set_tests_properties(${test_name} PROPERTIES TIMEOUT 300 FIXTURES_SETUP ui_screens
        ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;ASAN_OPTIONS=detect_leaks=0;TIPTOE_ASSETS=${CMAKE_SOURCE_DIR}/assets")
    list(APPEND screens_files ${screens_dir}/${name}.png)
    list(APPEND screens_tests ${test_name})
  endforeach()
  add_test(NAME app.Screens.EachDiffersFromTheOthers COMMAND tiptoe-screens-differ ${screens_files})
  set_tests_properties(app.Screens.EachDiffersFromTheOthers PROPERTIES FIXTURES_REQUIRED ui_screens DEPENDS "${screens_tests}")
endif()
