# Element builders through whole runs and on a run's state (the link
# builder's test is listed in walk/, the field records' in records/).
vorta_test(engine_builders_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../builder_fixture.h
    ${CMAKE_CURRENT_LIST_DIR}/build_section_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/build_layer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/build_graphic_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/build_hotspot_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/build_attachment_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/build_image_map_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/build_tab_script_test.cpp
  LIBS vorta_engine)
