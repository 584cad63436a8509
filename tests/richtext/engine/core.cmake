# The engine core: walk, run, processor frame and catalogue, utilities.
vorta_test(engine_core_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/walk/core_walk_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/walk/core_run_test.cpp
  LIBS vorta_engine)
