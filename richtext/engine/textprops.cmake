# Text properties of single elements (buttons, sections, anchors, links),
# scripts and hide formulas, and paragraph changes.
list(APPEND VORTA_ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/pab_renumber.cpp
  ${CMAKE_CURRENT_LIST_DIR}/link_properties.cpp
  ${CMAKE_CURRENT_LIST_DIR}/doclink_changes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/encoded_values.cpp
  ${CMAKE_CURRENT_LIST_DIR}/font_para_changes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/script_properties.cpp)
