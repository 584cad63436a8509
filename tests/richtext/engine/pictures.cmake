# Pictures and attachments: sizes, formats, identity, storage, digests,
# attachment properties, package images and text statistics.
vorta_test(engine_pictures_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/picture_fixture.h
    ${CMAKE_CURRENT_LIST_DIR}/picture_properties_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/encoded_values_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_statistics_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picture_conversion_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/package_cases_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/graphic_verify_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/graphic_fixup_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/attachment_icon_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/structure_repair_test.cpp
  LIBS vorta_engine PkgConfig::GDLIB)
