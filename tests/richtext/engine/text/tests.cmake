# The text-run group rewrite and text replacement outside text runs.
vorta_test(engine_textruns_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../textruns_fixture.h
    ${CMAKE_CURRENT_LIST_DIR}/textrun_group_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/replace_outside_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/textruns_run_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_cases_test.cpp
  LIBS vorta_engine)
# Text, link and paragraph operations over stored items.
vorta_test(engine_textops_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/stored_records_fixture.h
    ${CMAKE_CURRENT_LIST_DIR}/remove_cases_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/marker_cases_test.cpp
  LIBS vorta_engine)
# The chunk's events raised by the engine's runs.
vorta_test(engine_events_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/events_test.cpp
  LIBS vorta_engine)
# Text statistics, in the pictures' runs.
target_sources(engine_pictures_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/text_statistics_test.cpp)
