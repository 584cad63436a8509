# Element builders: sections, layers, pictures, links, pop-ups, hotspots,
# buttons and controls, attachments, image maps and the tab-switch script.
list(APPEND VORTA_ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/build_common.cpp
  ${CMAKE_CURRENT_LIST_DIR}/build_link.cpp
  ${CMAKE_CURRENT_LIST_DIR}/build_popup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/build_section.cpp
  ${CMAKE_CURRENT_LIST_DIR}/build_layer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/build_graphic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/build_hotspot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/build_attachment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/build_image_map.cpp
  ${CMAKE_CURRENT_LIST_DIR}/build_tab_script.cpp
  ${CMAKE_CURRENT_LIST_DIR}/field_records.cpp
  ${CMAKE_CURRENT_LIST_DIR}/field_kinds.cpp)
