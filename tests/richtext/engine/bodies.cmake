# Insertion of other bodies through whole runs.
vorta_test(engine_bodies_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/body_fixture.h
    ${CMAKE_CURRENT_LIST_DIR}/walk/body_insert_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/insert/body_rows_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/insert/body_fields_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fields/formula_eval_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fields/field_value_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fields/rendered_fields_test.cpp
  LIBS vorta_engine)
