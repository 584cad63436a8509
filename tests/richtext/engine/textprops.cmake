# Text properties of single elements, scripts and hide formulas, and
# paragraph changes, as operation runs over stored items.
vorta_test(engine_textprops_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/textprops_fixture.h
    ${CMAKE_CURRENT_LIST_DIR}/properties/link_properties_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/properties/script_properties_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/properties/doclink_changes_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/properties/file_names_test.cpp
  LIBS vorta_engine)
