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
# Level 1 is cleared by holding the finger from half a second on; level 6 catches the same hold
# (with the guards' turning speeds of seed 2: with some draws a steady hold slips through).
add_test(NAME sim.HoldingFromHalfASecondClearsLevelOne
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/trace_order.sh $<TARGET_FILE:tiptoe-sim> "0.5 down\n" 60
                 OnLevelStarted OnHideAreaReached OnLevelCompleted -- --dev --until complete)
add_test(NAME sim.HoldingIntoAGuardsSightFailsLevelSix
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/trace_order.sh $<TARGET_FILE:tiptoe-sim>
                 "0.1 call NextLevel\n0.2 call NextLevel\n0.3 call NextLevel\n0.4 call NextLevel\n0.5 call NextLevel\n1.0 down\n" 60
                 OnLevelLoaded OnLevelStarted OnLevelFailed -- --dev --seed 2 --until failed)
set_tests_properties(sim.HoldingFromHalfASecondClearsLevelOne sim.HoldingIntoAGuardsSightFailsLevelSix PROPERTIES TIMEOUT 120)
# The example scripts a newcomer is pointed to play as a player's launch does (no --dev, with
# the splash first) and reach the end they promise within the seconds they name.
file(READ ${CMAKE_SOURCE_DIR}/tools/sim/examples/hold.txt sim_example_hold)
file(READ ${CMAKE_SOURCE_DIR}/tools/sim/examples/tap_and_fail.txt sim_example_tap_and_fail)
add_test(NAME sim.TheHoldExampleClearsLevelOneWithoutDev
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/trace_order.sh $<TARGET_FILE:tiptoe-sim> "${sim_example_hold}" 40
                 OnLevelStarted OnHideAreaReached OnLevelCompleted)
add_test(NAME sim.TheTapAndFailExampleFailsAndContinuesWithoutDev
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/trace_order.sh $<TARGET_FILE:tiptoe-sim> "${sim_example_tap_and_fail}" 12
                 OnLevelStarted OnLevelFailed OnContinueLevel)
set_tests_properties(sim.TheHoldExampleClearsLevelOneWithoutDev sim.TheTapAndFailExampleFailsAndContinuesWithoutDev
                     PROPERTIES TIMEOUT 120)
# Inputs that are not readable text, traces that cannot be written, loosely written numbers.
add_test(NAME sim.BadCommandLinesAreRefusedWithAMessage
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/bad_command_lines.sh $<TARGET_FILE:tiptoe-sim>)
set_tests_properties(sim.BadCommandLinesAreRefusedWithAMessage PROPERTIES TIMEOUT 120)
# Every sound and haptic is traced with its arguments; haptics play only on iOS.
add_test(NAME sim.SoundsAndHapticsAreTracedWithTheirArguments
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/sound_trace.sh $<TARGET_FILE:tiptoe-sim>)
set_tests_properties(sim.SoundsAndHapticsAreTracedWithTheirArguments PROPERTIES TIMEOUT 120)
# Diamonds on level 1 sound when picked up and count when their icon arrives.
add_test(NAME sim.DiamondsSoundAtPickupAndCountWhenTheirIconArrives
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/diamond_trace.sh $<TARGET_FILE:tiptoe-sim>)
set_tests_properties(sim.DiamondsSoundAtPickupAndCountWhenTheirIconArrives PROPERTIES TIMEOUT 120)
# Runs against the stand-ins of the outside services (a local HTTP server on 127.0.0.1 for one).
foreach(case progress_is_kept fresh_install_offers_a_continue remote_values_are_fetched_then_kept
             ads_that_never_fill remote_document_not_json broken_services_file
             completion_is_reported_a_second_later promotional_video_is_downloaded_and_cached
             continue_through_the_rewarded_video)
  add_test(NAME sim.outside.${case} COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/outside_services.py $<TARGET_FILE:tiptoe-sim> ${case})
  set_tests_properties(sim.outside.${case} PROPERTIES TIMEOUT 180)
endforeach()
