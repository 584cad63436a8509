# Matching: regular expressions, wiki references, key lists, event-driven
# search and the field, image-map and pass-through cases.
vorta_test(engine_matching_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/matching_fixture.h
    ${CMAKE_CURRENT_LIST_DIR}/regex_cases_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/regex_link_passed_records_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wiki_cases_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/keylist_cases_test.cpp
  LIBS vorta_engine)
# Wiki page links through the collections layer's view lookup.
vorta_test(engine_wiki_pages_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/wiki_pages_test.cpp
  LIBS vorta_engine vorta_collection)
# The text searches that raise the chunk's events.
vorta_test(engine_search_events_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/event_search_test.cpp
  LIBS vorta_engine)
# The field, image-map and pass-through cases, record by record.
vorta_test(engine_field_marker_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/field_marker_cases_test.cpp
  LIBS vorta_engine)
