# Seeds for fuzz_start_event: the demo game's StartEvent.dat, made by make-demo-game when the
# target is built.
set(start_event_demo ${CMAKE_CURRENT_BINARY_DIR}/start-event-demo-game)
add_dependencies(fuzz_${name} make-demo-game)
add_custom_command(TARGET fuzz_${name} POST_BUILD
  COMMAND make-demo-game ${start_event_demo}
  COMMAND ${CMAKE_COMMAND} -E copy ${start_event_demo}/data/database/StartEvent.dat ${corpus}
  COMMENT "Seeds for fuzz_${name} from the demo game")
