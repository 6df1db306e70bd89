# The shipped levels' navigation meshes, baked when the program is built: tiptoe-sim walks every
# level of the game's configuration, builds each mesh as a level load would and writes them to
# navmesh/levels.navbake in the build folder; the simulator, the desktop program and the benchmarks
# load them there, so a level's first load needs no Recast build. The bake is made again whenever
# tiptoe-sim or any data file changes, so it always matches the levels and the builder.
#
# The builder's identity goes into the bake and the program: a digest of the code that decides the
# meshes' bytes and of the Recast library, so a bake from another builder is refused, not trusted.
set(nav_builder_inputs
    ${CMAKE_SOURCE_DIR}/engine/nav/NavMeshBuilder.cpp ${CMAKE_SOURCE_DIR}/engine/nav/NavMeshBuilder.h
    ${CMAKE_SOURCE_DIR}/engine/nav/NavMeshBuildCache.cpp ${CMAKE_SOURCE_DIR}/engine/nav/NavMeshBakeFile.cpp
    ${RECAST_LIBRARY} ${DETOUR_LIBRARY})
set(nav_builder_digests "")
foreach(f ${nav_builder_inputs})
  file(SHA256 ${f} digest)
  string(APPEND nav_builder_digests ${digest})
endforeach()
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${nav_builder_inputs})
string(SHA256 nav_builder_id "${nav_builder_digests}")
string(SUBSTRING ${nav_builder_id} 0 31 nav_builder_id)

set(TIPTOE_NAVMESH_BAKE ${CMAKE_BINARY_DIR}/navmesh/levels.navbake)
target_compile_definitions(tiptoe_nav PRIVATE TIPTOE_NAVMESH_BUILDER_ID="${nav_builder_id}"
                           TIPTOE_NAVMESH_BAKE_FILE="${TIPTOE_NAVMESH_BAKE}")

file(GLOB_RECURSE nav_bake_data CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.json)
add_custom_command(OUTPUT ${TIPTOE_NAVMESH_BAKE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/navmesh
    COMMAND tiptoe-sim --bake-navmeshes ${TIPTOE_NAVMESH_BAKE}
    DEPENDS tiptoe-sim ${nav_bake_data}
    COMMENT "Baking the levels' navigation meshes"
    VERBATIM)
add_custom_target(tiptoe_navmesh_bake ALL DEPENDS ${TIPTOE_NAVMESH_BAKE})
if(TARGET tiptoe)
  add_dependencies(tiptoe tiptoe_navmesh_bake)
endif()
