# Tests of the element vocabulary.
set(_dir ${CMAKE_CURRENT_SOURCE_DIR})
vorta_test(foundation_element_kinds_test SOURCES ${_dir}/element_kinds_test.cpp LIBS vorta_foundation_elements)
vorta_test(foundation_colors_test SOURCES ${_dir}/colors_test.cpp LIBS vorta_foundation_elements)
vorta_test(foundation_fontspec_test SOURCES ${_dir}/fontspec_test.cpp LIBS vorta_foundation_elements)
vorta_test(foundation_keyword_choices_test SOURCES ${_dir}/keyword_choices_test.cpp LIBS vorta_foundation_elements)
vorta_test(foundation_property_strings_test
  SOURCES ${_dir}/property_writers_test.cpp ${_dir}/option_readers_test.cpp ${_dir}/property_roundtrip_test.cpp
  LIBS vorta_foundation_elements)
vorta_test(foundation_mail_names_test SOURCES ${_dir}/mail_names_test.cpp LIBS vorta_foundation_elements)
vorta_test(foundation_element_notes_test SOURCES ${_dir}/element_notes_test.cpp LIBS vorta_foundation_elements)
