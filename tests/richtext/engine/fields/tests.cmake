# Insertion of other bodies through whole runs (the body insertion's test
# is listed in walk/, the rows' and fields' in insert/).
vorta_test(engine_bodies_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../body_fixture.h
    ${CMAKE_CURRENT_LIST_DIR}/formula_eval_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/field_value_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rendered_fields_test.cpp
  LIBS vorta_engine)
