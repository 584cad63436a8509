# Tests of database, design-note and view access, formula preparation,
# link references and field removal.
set(_dt ${CMAKE_CURRENT_SOURCE_DIR})
vorta_test(foundation_database_test SOURCES ${_dt}/database_test.cpp LIBS vorta_foundation_data)
vorta_test(foundation_design_lookup_test SOURCES ${_dt}/design_lookup_test.cpp LIBS vorta_foundation_data)
vorta_test(foundation_formula_text_test SOURCES ${_dt}/formula_text_test.cpp LIBS vorta_foundation_data)
vorta_test(foundation_link_refs_test SOURCES ${_dt}/link_refs_test.cpp LIBS vorta_foundation_data)
vorta_test(foundation_field_removal_test SOURCES ${_dt}/field_removal_test.cpp LIBS vorta_foundation_data)
