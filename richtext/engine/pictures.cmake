# Pictures and attachments: sizes, formats, identity, storage and digests
# of pictures, attachment properties, package images and text statistics.
list(APPEND VORTA_ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/picture_records.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_digest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_sizes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_identity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/attachment_properties.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_statistics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_conversion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/package_cases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/graphic_repair.cpp
  ${CMAKE_CURRENT_LIST_DIR}/graphic_repair_records.cpp
  ${CMAKE_CURRENT_LIST_DIR}/graphic_fix_steps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/graphic_cases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/attachment_icon_cases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/structure_repair.cpp)
