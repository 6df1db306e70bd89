# Level 4 has an attack module: walking on with stops at the hide points, a tap at the attack
# point fires the weapon, which kills the walker, and the level is cleared.
add_test(NAME sim.ATapAtTheAttackPointFiresTheWeaponAndClearsLevelFour
         COMMAND ${CMAKE_SOURCE_DIR}/tests/sim/trace_order.sh $<TARGET_FILE:tiptoe-sim>
                 "0.1 call NextLevel\n0.2 call NextLevel\n0.3 call NextLevel\n1.0 down\n6.870 up\n7.120 down\n13.050 up\n13.300 down\n15.130 up\n15.380 down\n17.830 up\n18.080 down\n20.470 up\n20.720 down\n26.930 up\n27.180 down\n29.570 up\n29.820 down\n35.050 up\n38.500 down\n"
                 80 OnLevelStarted OnAttackAreaReached WeaponFired OnAttackGuard OnGuardDestroyed OnLevelCompleted
                 -- --dev --until complete)
set_tests_properties(sim.ATapAtTheAttackPointFiresTheWeaponAndClearsLevelFour PROPERTIES TIMEOUT 120)
