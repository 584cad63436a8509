# Access to databases, notes, design elements and views; design-note
# finders, formula text preparation, link references and field removal.
set(_dd ${CMAKE_CURRENT_SOURCE_DIR})
vorta_module(vorta_foundation_data
  SOURCES
    ${_dd}/database.cpp
    ${_dd}/design_copy.cpp
    ${_dd}/view_open.cpp
    ${_dd}/design_lookup.cpp
    ${_dd}/formula_text.cpp
    ${_dd}/link_refs.cpp
    ${_dd}/field_removal.cpp
  DEPS vorta_foundation_base vortaplatform)
