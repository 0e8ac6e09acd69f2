# Seeds for fuzz_records: the database files of the demo game, made by make-demo-game when the
# target is built.
set(records_demo ${CMAKE_CURRENT_BINARY_DIR}/records-demo-game)
add_dependencies(fuzz_${name} make-demo-game)
add_custom_command(TARGET fuzz_${name} POST_BUILD
  COMMAND make-demo-game ${records_demo}
  COMMAND ${CMAKE_COMMAND} -E copy
    ${records_demo}/data/database/System.dat ${records_demo}/data/database/Land.dat
    ${records_demo}/data/database/Skill.dat ${records_demo}/data/database/Item.dat
    ${records_demo}/data/database/Class.dat ${corpus}
  COMMENT "Seeds for fuzz_${name} from the demo game")
