# Matching: regular expressions, wiki references, key lists, event-driven
# search and the field, image-map and pass-through cases.
vorta_test(engine_matching_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/matching_fixture.h
    ${CMAKE_CURRENT_LIST_DIR}/regex_cases_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wiki_cases_test.cpp
  LIBS vorta_engine)
