# Element insertion and the other operations' boundary steps.
vorta_test(engine_insert_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/insert/insert_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/insert/boundary_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/insert/insert_run_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/insert/insert_text_file_test.cpp
  LIBS vorta_engine)
