# Pictures and attachments: sizes, formats, identity, storage, digests,
# attachment properties, package images and text statistics.
vorta_test(engine_pictures_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/picture_fixture.h
    ${CMAKE_CURRENT_LIST_DIR}/pictures/picture_properties_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/properties/encoded_values_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text/text_statistics_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pictures/picture_conversion_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pictures/package_cases_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pictures/graphic_verify_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pictures/graphic_fixup_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pictures/attachment_icon_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pictures/structure_repair_test.cpp
  LIBS vorta_engine PkgConfig::GDLIB)
