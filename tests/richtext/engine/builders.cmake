# Element builders through whole runs and on a run's state.
vorta_test(engine_builders_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/builder_fixture.h
    ${CMAKE_CURRENT_LIST_DIR}/walk/build_link_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/builders/build_section_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/builders/build_layer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/builders/build_graphic_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/builders/build_hotspot_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/builders/build_attachment_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/builders/build_image_map_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/builders/build_tab_script_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/records/field_records_test.cpp
  LIBS vorta_engine)
