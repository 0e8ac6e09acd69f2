# Seeds for fuzz_world_map: the demo game's WorldMap.dat, made by make-demo-game when the target is
# built.
set(world_map_demo ${CMAKE_CURRENT_BINARY_DIR}/world-map-demo-game)
add_dependencies(fuzz_${name} make-demo-game)
add_custom_command(TARGET fuzz_${name} POST_BUILD
  COMMAND make-demo-game ${world_map_demo}
  COMMAND ${CMAKE_COMMAND} -E copy ${world_map_demo}/data/database/WorldMap.dat ${corpus}
  COMMENT "Seeds for fuzz_${name} from the demo game")
