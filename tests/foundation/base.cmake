# Tests of the base foundation services.
set(_fb ${CMAKE_CURRENT_SOURCE_DIR})
vorta_test(foundation_memory_test SOURCES ${_fb}/memory_test.cpp LIBS vorta_foundation_base)
vorta_test(foundation_options_test SOURCES ${_fb}/options_test.cpp LIBS vorta_foundation_base)
vorta_test(foundation_logging_sinks_test SOURCES ${_fb}/logging_sinks_test.cpp LIBS vorta_foundation_base)
vorta_test(foundation_text_test SOURCES ${_fb}/text_test.cpp LIBS vorta_foundation_base)
vorta_test(foundation_sortkeys_test SOURCES ${_fb}/sortkeys_test.cpp LIBS vorta_foundation_base)
vorta_test(foundation_charsets_test SOURCES ${_fb}/charsets_test.cpp LIBS vorta_foundation_base)
vorta_test(foundation_datetext_test SOURCES ${_fb}/datetext_test.cpp LIBS vorta_foundation_base)
