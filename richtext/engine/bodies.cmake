# Insertion of other bodies: the source, record copying, fields, and the
# row and image options; the field emitter and formula evaluation.
list(APPEND VORTA_ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/body_insert.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sort_placement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/body_records.cpp
  ${CMAKE_CURRENT_LIST_DIR}/body_rows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/body_fields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/build_field.cpp
  ${CMAKE_CURRENT_LIST_DIR}/formula_eval.cpp
  ${CMAKE_CURRENT_LIST_DIR}/field_value.cpp
  ${CMAKE_CURRENT_LIST_DIR}/field_drawing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rendered_fields.cpp)
