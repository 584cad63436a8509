# Chunk definitions, element recognition, the record-run dispatch, text
# search, the element-kind scans and the record-range searches.
vorta_module(vorta_recscan
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/chunk_definition.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/definition_text.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/element_kind_table.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/element_recognition.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/record_walk.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/record_dispatch.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/text_search.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/element_scans.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/range_search.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/pending_scan.cpp
  DEPS vorta_records vorta_foundation_elements vorta_foundation_base vortaplatform)
