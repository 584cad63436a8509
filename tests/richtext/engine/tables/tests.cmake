# The table builder and its extension group.
vorta_test(engine_tables_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../table_fixture.h
          ${CMAKE_CURRENT_LIST_DIR}/table_builder_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/table_ext_test.cpp
  LIBS vorta_engine)
# Cell borders, colours, merges and splits over stored tables.
vorta_test(engine_cell_ops_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../stored_table_fixture.h
          ${CMAKE_CURRENT_LIST_DIR}/cell_ops_test.cpp
  LIBS vorta_engine)
# Tables changed from an option string over stored tables.
vorta_test(engine_table_changes_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../stored_table_fixture.h
          ${CMAKE_CURRENT_LIST_DIR}/table_changes_test.cpp
  LIBS vorta_engine)
# Row sort keys over stored tables.
vorta_test(engine_sort_keys_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../stored_table_fixture.h
          ${CMAKE_CURRENT_LIST_DIR}/sort_keys_test.cpp
  LIBS vorta_engine)
