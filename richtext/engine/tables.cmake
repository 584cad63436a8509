# Table builder and its extension group.
list(APPEND VORTA_ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/table_builder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_builder_cells.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_ext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/html_values.cpp
  ${CMAKE_CURRENT_LIST_DIR}/property_reads.cpp
  ${CMAKE_CURRENT_LIST_DIR}/small_properties.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cell_ops.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_changes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/target_changes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/small_property_writes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/row_append.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sort_keys.cpp)
