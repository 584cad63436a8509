# The table builder and its extension group.
vorta_test(engine_tables_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/table_fixture.h
          ${CMAKE_CURRENT_LIST_DIR}/tables/table_builder_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tables/table_ext_test.cpp
  LIBS vorta_engine)
# HTML attribute values of tables and cells over a stored item.
vorta_test(engine_html_values_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/properties/html_values_test.cpp
  LIBS vorta_engine)
# Tables, targets and cell borders read as option strings.
vorta_test(engine_property_reads_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/properties/property_reads_test.cpp
  LIBS vorta_engine)
# Cell borders, colours, merges and splits over stored tables.
vorta_test(engine_cell_ops_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/stored_table_fixture.h
          ${CMAKE_CURRENT_LIST_DIR}/tables/cell_ops_test.cpp
  LIBS vorta_engine)
# Tables changed from an option string over stored tables.
vorta_test(engine_table_changes_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/stored_table_fixture.h
          ${CMAKE_CURRENT_LIST_DIR}/tables/table_changes_test.cpp
  LIBS vorta_engine)
# Pop-up texts, margins, table fit, row labels, target frames and action
# formulas over stored items.
vorta_test(engine_small_property_writes_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/stored_table_fixture.h
          ${CMAKE_CURRENT_LIST_DIR}/properties/small_property_writes_test.cpp
  LIBS vorta_engine)
# Row sort keys over stored tables.
vorta_test(engine_sort_keys_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/stored_table_fixture.h
          ${CMAKE_CURRENT_LIST_DIR}/tables/sort_keys_test.cpp
  LIBS vorta_engine)
# Pictures, layers, rules, URL links and bordered paragraphs changed from
# an option string over stored items.
vorta_test(engine_target_changes_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/textprops_fixture.h
          ${CMAKE_CURRENT_LIST_DIR}/properties/target_changes_test.cpp
  LIBS vorta_engine)
