# Seeds for fuzz_enemies: the demo game's Enemy.dat, made by make-demo-game when the target is built.
set(enemies_demo ${CMAKE_CURRENT_BINARY_DIR}/enemies-demo-game)
add_dependencies(fuzz_${name} make-demo-game)
add_custom_command(TARGET fuzz_${name} POST_BUILD
  COMMAND make-demo-game ${enemies_demo}
  COMMAND ${CMAKE_COMMAND} -E copy ${enemies_demo}/data/database/Enemy.dat ${corpus}
  COMMENT "Seeds for fuzz_${name} from the demo game")
