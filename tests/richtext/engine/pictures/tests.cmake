# Pictures and attachments: sizes, formats, identity, storage, digests,
# attachment properties and package images (encoded values are listed in
# properties/, text statistics in text/).
vorta_test(engine_pictures_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../picture_fixture.h
    ${CMAKE_CURRENT_LIST_DIR}/picture_properties_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picture_conversion_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/package_cases_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/graphic_verify_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/graphic_fixup_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/attachment_icon_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/structure_repair_test.cpp
  LIBS vorta_engine PkgConfig::GDLIB)
