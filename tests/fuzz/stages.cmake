# Seeds for fuzz_stages: the stage files of the demo game, made by make-demo-game when the target
# is built.
set(stages_demo ${CMAKE_CURRENT_BINARY_DIR}/stages-demo-game)
add_dependencies(fuzz_${name} make-demo-game)
add_custom_command(TARGET fuzz_${name} POST_BUILD
  COMMAND make-demo-game ${stages_demo}
  COMMAND ${CMAKE_COMMAND} -E copy
    ${stages_demo}/data/stg/Stage01.stg_000 ${stages_demo}/data/stg/Stage02.stg_000 ${corpus}
  COMMENT "Seeds for fuzz_${name} from the demo game")
