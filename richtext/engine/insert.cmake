# Element insertion at a target's boundaries and the other operations'
# boundary steps.
list(APPEND VORTA_ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/insert_frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/insert_catalogue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/insert_common.cpp
  ${CMAKE_CURRENT_LIST_DIR}/insert_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/insert_elements.cpp
  ${CMAKE_CURRENT_LIST_DIR}/insert_imports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/html_import_entries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/insert_text_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/boundary_reads.cpp
  ${CMAKE_CURRENT_LIST_DIR}/boundary_paragraph.cpp
  ${CMAKE_CURRENT_LIST_DIR}/boundary_targets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/popup_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render_cases.cpp)
