# Level 4 has an attack module: its replay (made by the solver) taps at the attack point, which
# fires the weapon, the weapon kills the walker, and the level is cleared.
add_test(NAME sim.ATapAtTheAttackPointFiresTheWeaponAndClearsLevelFour
         COMMAND ${CMAKE_SOURCE_DIR}/tests/sim/trace_order.sh $<TARGET_FILE:tiptoe-sim>
                 @${CMAKE_SOURCE_DIR}/tests/replays/level_04.txt
                 80 OnLevelStarted OnAttackAreaReached WeaponFired OnAttackGuard OnGuardDestroyed OnLevelCompleted
                 -- --dev --until complete)
set_tests_properties(sim.ATapAtTheAttackPointFiresTheWeaponAndClearsLevelFour PROPERTIES TIMEOUT 120)
