# The game's screens in whole simulator runs.
set(ui_trace_order ${CMAKE_SOURCE_DIR}/tests/sim/trace_order.sh)
add_test(NAME sim.AUiLineListsTheActiveUiObjects COMMAND ${CMAKE_CURRENT_LIST_DIR}/ui_record.sh $<TARGET_FILE:tiptoe-sim>)
# The next button of the level-complete screen leads on to level 2.
add_test(NAME sim.TheNextButtonLeadsFromLevelOneToLevelTwo
         COMMAND ${ui_trace_order} $<TARGET_FILE:tiptoe-sim>
                 "0.5 down\n24.5 up\n27 click InputCanvas/LevelCompletePanel/NextButton\n" 28
                 OnLevelCompleted LevelCreated OnLevelLoaded -- --dev)
# Level 3's fork is chosen by a touch on the left half; the level can then be cleared.
add_test(NAME sim.AForkIsChosenByTouchAndLevelThreeIsCleared
         COMMAND ${ui_trace_order} $<TARGET_FILE:tiptoe-sim>
                 "0.1 call NextLevel\n0.2 call NextLevel\n0.6 down\n17 up\n17.5 down LEFT\n" 60
                 OnDualNodeReached OnPointerDown OnCheckPointReached OnLevelCompleted -- --dev --until complete)
set_tests_properties(sim.AUiLineListsTheActiveUiObjects sim.TheNextButtonLeadsFromLevelOneToLevelTwo
                     sim.AForkIsChosenByTouchAndLevelThreeIsCleared PROPERTIES TIMEOUT 120)
