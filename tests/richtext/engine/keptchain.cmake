# The record chain kept between runs: deferred write-back and the
# differential run against full rewrites.
vorta_test(engine_kept_chain_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/walk/kept_chain_test.cpp
  LIBS vorta_engine)

vorta_test(engine_differential_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/walk/differential_test.cpp
  LIBS vorta_engine)
