# Tests of the chunk definitions, element recognition, record-run dispatch,
# text search, element-kind scans and record-range searches.
set(_scan_libs vorta_recscan vorta_records vorta_foundation_elements vorta_foundation_base vortaplatform)
vorta_test(records_definition_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/definition_test.cpp LIBS ${_scan_libs})
vorta_test(records_text_search_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/text_search_test.cpp LIBS ${_scan_libs})
vorta_test(records_dispatch_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/dispatch_test.cpp LIBS ${_scan_libs})
vorta_test(records_element_scans_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/element_scans_test.cpp LIBS ${_scan_libs})
vorta_test(records_range_search_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/range_search_test.cpp LIBS ${_scan_libs})
