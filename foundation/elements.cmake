# Element vocabulary: element kinds and lookup tables, keyword-field text,
# colours, font specifications, names and mail addresses, element property
# writers and option readers.
set(_dir ${CMAKE_CURRENT_SOURCE_DIR})
vorta_module(vorta_foundation_elements
  SOURCES
    ${_dir}/element_kinds.cpp
    ${_dir}/lookups.cpp
    ${_dir}/default_form.cpp
    ${_dir}/rgb_text.cpp
    ${_dir}/colors.cpp
    ${_dir}/form_background.cpp
    ${_dir}/css_length.cpp
    ${_dir}/font_table.cpp
    ${_dir}/fontspec_parse.cpp
    ${_dir}/fontspec_apply.cpp
    ${_dir}/fontspec_describe.cpp
    ${_dir}/popup_text.cpp
    ${_dir}/pending_builders.cpp
    ${_dir}/keyword_choices.cpp
    ${_dir}/mail_names.cpp
    ${_dir}/name_expand.cpp
    ${_dir}/property_text.cpp
    ${_dir}/property_writers_graphic.cpp
    ${_dir}/property_writers_table.cpp
    ${_dir}/option_readers_table.cpp
    ${_dir}/option_readers_border.cpp
  DEPS vorta_foundation_data vorta_foundation_base vortaplatform)
