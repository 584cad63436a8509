# The text-run group rewrite and text replacement outside text runs.
vorta_test(engine_textruns_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/textruns_fixture.h
    ${CMAKE_CURRENT_LIST_DIR}/text/textrun_group_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text/replace_outside_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text/textruns_run_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text/text_cases_test.cpp
  LIBS vorta_engine)
# Text, link and paragraph operations over stored items.
vorta_test(engine_textops_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/stored_records_fixture.h
    ${CMAKE_CURRENT_LIST_DIR}/text/remove_cases_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text/marker_cases_test.cpp
  LIBS vorta_engine)
