# Seeds for fuzz_ogg_music: the demo game's Ogg music, made by make-demo-game when the target is built.
set(ogg_demo ${CMAKE_CURRENT_BINARY_DIR}/ogg-demo-game)
add_dependencies(fuzz_${name} make-demo-game)
add_custom_command(TARGET fuzz_${name} POST_BUILD
  COMMAND make-demo-game ${ogg_demo}
  COMMAND ${CMAKE_COMMAND} -E copy ${ogg_demo}/bgm/WorldMap.ogg ${corpus}
  COMMENT "Seeds for fuzz_${name} from the demo game")
