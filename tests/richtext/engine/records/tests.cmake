# Field records, in the builders' runs.
target_sources(engine_builders_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/field_records_test.cpp)
