# Matching: key lists, wiki references, regular expressions, the text
# searches that raise the chunk's events, and the field, image-map and
# pass-through cases.
list(APPEND VORTA_ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/match_common.cpp
  ${CMAKE_CURRENT_LIST_DIR}/regex_cases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wiki_reference.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wiki_cases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keylist_cases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/event_search_cases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/field_cases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/field_modify_cases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_passthru_cases.cpp)
