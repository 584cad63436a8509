# HTML attribute values of tables and cells over a stored item.
vorta_test(engine_html_values_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/html_values_test.cpp
  LIBS vorta_engine)
# Tables, targets and cell borders read as option strings.
vorta_test(engine_property_reads_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/property_reads_test.cpp
  LIBS vorta_engine)
# Pop-up texts, margins, table fit, row labels, target frames and action
# formulas over stored items.
vorta_test(engine_small_property_writes_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../stored_table_fixture.h
          ${CMAKE_CURRENT_LIST_DIR}/small_property_writes_test.cpp
  LIBS vorta_engine)
# Pictures, layers, rules, URL links and bordered paragraphs changed from
# an option string over stored items.
vorta_test(engine_target_changes_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../textprops_fixture.h
          ${CMAKE_CURRENT_LIST_DIR}/target_changes_test.cpp
  LIBS vorta_engine)
# Text properties of single elements, scripts and hide formulas, and
# paragraph changes, as operation runs over stored items.
vorta_test(engine_textprops_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../textprops_fixture.h
    ${CMAKE_CURRENT_LIST_DIR}/link_properties_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/script_properties_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/doclink_changes_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_names_test.cpp
  LIBS vorta_engine)
# Encoded values, in the pictures' runs.
target_sources(engine_pictures_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/encoded_values_test.cpp)
