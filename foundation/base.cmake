# Base foundation services: tracked memory, logging and sinks, option
# strings, text utilities, sort keys, character sets and date texts.
vorta_module(vorta_foundation_base
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/session.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/memory.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/pool_index.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/logging.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sinks.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/options.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/text.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/textlist.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/mimeword.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/numberlist.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/filecopy.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sortkeys.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/charset_table.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/charset_convert.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/datetext.cpp
  DEPS vortaplatform vorta_files_base)
