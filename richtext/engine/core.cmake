# The operation engine's core: operation state, run and walk, the
# per-record processor with its catalogue, record kinds and utilities.
list(APPEND VORTA_ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/op_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chain_edits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/op_run.cpp
  ${CMAKE_CURRENT_LIST_DIR}/op_prepare.cpp
  ${CMAKE_CURRENT_LIST_DIR}/op_walk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/op_resume.cpp
  ${CMAKE_CURRENT_LIST_DIR}/op_splice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/op_passthru.cpp
  ${CMAKE_CURRENT_LIST_DIR}/op_records.cpp
  ${CMAKE_CURRENT_LIST_DIR}/op_engine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/op_processor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/op_catalogue.cpp)
