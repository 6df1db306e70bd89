# Whole-program runs of the simulator.
add_test(NAME sim.FreshRunLoadsLevelOneAndKeepsLaunchBookkeeping
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/fresh_run.sh $<TARGET_FILE:tiptoe-sim>)
add_test(NAME sim.MalformedInputLineIsAnErrorNamingTheLine
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/bad_input.sh $<TARGET_FILE:tiptoe-sim>)
set_tests_properties(sim.FreshRunLoadsLevelOneAndKeepsLaunchBookkeeping sim.MalformedInputLineIsAnErrorNamingTheLine
                     PROPERTIES TIMEOUT 120)
# The first touch starts the level, then reaches the game as a pointer down.
add_test(NAME sim.AHoldAtHalfASecondStartsTheLevelThenPressesThePointer
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/trace_order.sh $<TARGET_FILE:tiptoe-sim> "0.5 down\n" 2
                 OnLevelLoaded OnLevelStarted OnPointerDown -- --dev)
set_tests_properties(sim.AHoldAtHalfASecondStartsTheLevelThenPressesThePointer PROPERTIES TIMEOUT 120)
