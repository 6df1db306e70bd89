# The shipped levels' navigation bake, made by the build: every level of the configuration loads
# its mesh from it, and each baked mesh is byte for byte what building its input gives now.
add_test(NAME nav.TheBakeGivesEveryLevelItsMeshAsABuildDoes
         COMMAND $<TARGET_FILE:tiptoe-sim> --check-navmesh-bake --navmesh-bake ${TIPTOE_NAVMESH_BAKE})
set_tests_properties(nav.TheBakeGivesEveryLevelItsMeshAsABuildDoes PROPERTIES TIMEOUT 120)
