# Whole-program runs of the simulator.
add_test(NAME sim.FreshRunLoadsLevelOneAndKeepsLaunchBookkeeping
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/fresh_run.sh $<TARGET_FILE:tiptoe-sim>)
add_test(NAME sim.MalformedInputLineIsAnErrorNamingTheLine
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/bad_input.sh $<TARGET_FILE:tiptoe-sim>)
set_tests_properties(sim.FreshRunLoadsLevelOneAndKeepsLaunchBookkeeping sim.MalformedInputLineIsAnErrorNamingTheLine
                     PROPERTIES TIMEOUT 120)
