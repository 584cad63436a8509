# The engine core: walk, run, processor frame and catalogue, utilities.
vorta_test(engine_core_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/core_walk_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core_run_test.cpp
  LIBS vorta_engine)
# End-to-end runs through the chunk class, the engine and the builders.
vorta_test(engine_mainroad_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/mainroad_test.cpp
  LIBS vorta_engine)
# The record chain kept between runs: deferred write-back and the
# differential run against full rewrites.
vorta_test(engine_kept_chain_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/kept_chain_test.cpp
  LIBS vorta_engine)

vorta_test(engine_differential_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/differential_test.cpp
  LIBS vorta_engine)
# The walk's own pieces in the builders' and the bodies' runs.
target_sources(engine_builders_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/build_link_test.cpp)
target_sources(engine_bodies_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/body_insert_test.cpp)
