# The table builder and its extension group.
vorta_test(engine_tables_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/table_fixture.h
          ${CMAKE_CURRENT_LIST_DIR}/table_builder_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/table_ext_test.cpp
  LIBS vorta_engine)
# HTML attribute values of tables and cells over a stored item.
vorta_test(engine_html_values_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/html_values_test.cpp
  LIBS vorta_engine)
# Tables, targets and cell borders read as option strings.
vorta_test(engine_property_reads_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/property_reads_test.cpp
  LIBS vorta_engine)
