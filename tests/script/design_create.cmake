# Design element creation against a real store, with a stand-in item layer.
vorta_test(script_design_create_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/design_create_test.cpp
  LIBS vorta_script vorta_foundation_elements)
