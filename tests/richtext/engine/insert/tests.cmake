# Element insertion and the other operations' boundary steps.
vorta_test(engine_insert_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/insert_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/boundary_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/insert_run_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/insert_text_file_test.cpp
  LIBS vorta_engine)
# Rows and fields of other bodies, in the bodies' runs.
target_sources(engine_bodies_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/body_rows_test.cpp
                                          ${CMAKE_CURRENT_LIST_DIR}/body_fields_test.cpp)
