vorta_test(records_ids_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ids_test.cpp
  LIBS vorta_recpara)
vorta_test(records_pab_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pab_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/pab_options_test.cpp
  LIBS vorta_recpara)
vorta_test(records_paralookup_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pab_lookup_test.cpp
  LIBS vorta_recpara)
vorta_test(records_checksum_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/checksum_test.cpp
  LIBS vorta_recpara)
vorta_test(records_cellspan_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cell_spans_test.cpp
  LIBS vorta_recpara)
vorta_test(records_oleremoval_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ole_removal_test.cpp
  LIBS vorta_recpara)
vorta_test(records_imageres_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/image_resources_test.cpp
  LIBS vorta_recpara)
vorta_test(records_graphicstore_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/graphic_storage_test.cpp
  LIBS vorta_recpara)
