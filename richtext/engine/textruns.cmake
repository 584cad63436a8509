# Text-run group rewrite (font reads and changes, highlight and replacement
# inside text runs) and text replacement in the records outside text runs.
list(APPEND VORTA_ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/textrun_search.cpp
  ${CMAKE_CURRENT_LIST_DIR}/textrun_group.cpp
  ${CMAKE_CURRENT_LIST_DIR}/textrun_cases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_cases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/contain_cases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/remove_cases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/marker_cases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replace_cases.cpp)
