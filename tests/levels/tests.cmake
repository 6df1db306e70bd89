# The level validator through the simulator: the shipped data passes, and a copy with one broken
# reference fails with the precise line.
add_test(NAME levels.ShippedDataPassesTheValidator
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/validate_shipped.sh $<TARGET_FILE:tiptoe-sim>)
add_test(NAME levels.ABrokenReferenceFailsTheValidatorWithItsFileAndPointer
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/validate_broken_copy.sh $<TARGET_FILE:tiptoe-sim> ${CMAKE_SOURCE_DIR}/assets)
set_tests_properties(levels.ShippedDataPassesTheValidator levels.ABrokenReferenceFailsTheValidatorWithItsFileAndPointer
                     PROPERTIES TIMEOUT 120)
# Copies with one kind of damage each (settings, materials, sprites, loops, duplicate managers).
add_test(NAME levels.DamagedCopiesFailTheValidatorWithTheLineThatNamesTheProblem
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/validate_damaged_copies.sh $<TARGET_FILE:tiptoe-sim> ${CMAKE_SOURCE_DIR}/assets)
set_tests_properties(levels.DamagedCopiesFailTheValidatorWithTheLineThatNamesTheProblem PROPERTIES TIMEOUT 120)
# Every colour theme keeps the floor apart from walls, crates, cones, the player and the guards.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME levels.ThemesKeepTheFloorApartFromWhatStandsOnIt
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/theme-contrast ${CMAKE_SOURCE_DIR}/assets)
endif()
