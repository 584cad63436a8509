# End-to-end runs through the chunk class, the engine and the builders.
vorta_test(engine_mainroad_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/walk/mainroad_test.cpp
  LIBS vorta_engine)
