# The chunk's events raised by the engine's runs.
vorta_test(engine_events_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/text/events_test.cpp
  LIBS vorta_engine)
