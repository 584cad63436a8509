# Rich-text record layer: universal and replica id texts, tokens, paragraph
# definitions with their option vocabulary, paragraph lookup, cell spans,
# OLE removal, graphic record passes, image-resource names and checksums.
vorta_module(vorta_recpara
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/unid_text.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tokens.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/pab_definition.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/pab_apply.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/pab_options.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/pab_describe.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/pab_lookup.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/record_passes.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/item_checksum.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/cell_spans.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ole_removal.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/image_resources.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/image_resource_size.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/graphic_storage.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/pending_para.cpp
  DEPS vorta_records vorta_foundation_elements vorta_foundation_base vortaplatform PkgConfig::CJSON)
