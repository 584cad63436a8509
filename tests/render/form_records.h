// Records of form content for the renderer's tests, in memory form: fields
// and their companions, keyword fields, buttons, embedded controls and
// views, layers and layout regions. Offsets in the comments count from the
// record's start, header included.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render_fixture.h"

namespace vorta::form_records {

inline std::string Bytes(std::size_t n) { return std::string(n, '\0'); }
inline void Put32(std::string& b, std::size_t at, std::uint32_t v) {
  PutWord(b, at, static_cast<std::uint16_t>(v));
  PutWord(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

// A field (0xFF8A): flags at 4, data type at 6, the name after the
// formulas at 40, then the choice list (count, lengths, texts).
inline RecordNode* Field(RecordList& r, std::uint16_t flags, std::uint16_t type, const std::string& name,
                         const std::vector<std::string>& choices = {}) {
  std::string b = Bytes(36);
  PutWord(b, 0, flags);
  PutWord(b, 2, type);
  PutWord(b, 28, static_cast<std::uint16_t>(name.size()));
  b += name;
  if (!choices.empty()) {
    std::string list = Bytes(2 + 2 * choices.size());
    PutWord(list, 0, static_cast<std::uint16_t>(choices.size()));
    for (std::size_t i = 0; i < choices.size(); ++i) PutWord(list, 2 + 2 * i, static_cast<std::uint16_t>(choices[i].size()));
    for (const std::string& c : choices) list += c;
    b += list;
  }
  return r.add(0xFF8A, b);
}
// A field extension (0xFFB0): columns and multiple selection at 4.
inline RecordNode* FieldExtension(RecordList& r, std::uint32_t columns, bool multiple) {
  std::string b = Bytes(12);
  Put32(b, 0, ((columns - 1) << 25) | (multiple ? 0x80000000u : 0));
  return r.add(0xFFB0, b);
}
// A field hint (0xFFE9): its length at 4, the text at 16.
inline RecordNode* Hint(RecordList& r, const std::string& text) {
  std::string b = Bytes(12);
  PutWord(b, 0, static_cast<std::uint16_t>(text.size()));
  return r.add(0xFFE9, b + text);
}
// An embedded control (0xFFF7): style at 4, width and height at 10 and 12,
// control type at 16.
inline RecordNode* Control(RecordList& r, std::uint16_t type, std::uint32_t style = 0, std::uint16_t width = 0,
                           std::uint16_t height = 0) {
  std::string b = Bytes(28);
  Put32(b, 0, style);
  PutWord(b, 6, width);
  PutWord(b, 8, height);
  PutWord(b, 12, type);
  return r.add(0xFFF7, b);
}
// A control size (0xFFEA): flags at 8, width and height at 12 and 14, the
// background colour at 38 and the text colour at 44 (flags word, r, g, b).
inline RecordNode* ControlSize(RecordList& r, std::uint32_t flags, std::uint16_t width, std::uint16_t height,
                               const std::vector<std::uint8_t>& background = {},
                               const std::vector<std::uint8_t>& text = {}) {
  std::string b = Bytes(52);
  Put32(b, 4, flags);
  PutWord(b, 8, width);
  PutWord(b, 10, height);
  auto colour = [&](std::size_t at, const std::vector<std::uint8_t>& rgb) {
    if (rgb.size() != 3) return;
    PutWord(b, at, 0x0001);
    for (int i = 0; i < 3; ++i) b[at + 2 + i] = static_cast<char>(rgb[i]);
  };
  colour(34, background);
  colour(40, text);
  return r.add(0xFFEA, b);
}
// A keyword (0xFF8F): font at 4, state bytes, then the choice list.
inline RecordNode* Keyword(RecordList& r, const std::vector<std::string>& choices, const std::string& states,
                           std::uint16_t flags, std::uint16_t listCount = 0xFFFF) {
  std::string b{1, 0, 0, 10};
  b += Bytes(4);
  PutWord(b, 4, static_cast<std::uint16_t>(states.size()));
  PutWord(b, 6, flags);
  b += states;
  std::string list = Bytes(2 + 2 * choices.size());
  PutWord(list, 0, listCount == 0xFFFF ? static_cast<std::uint16_t>(choices.size()) : listCount);
  for (std::size_t i = 0; i < choices.size(); ++i) PutWord(list, 2 + 2 * i, static_cast<std::uint16_t>(choices[i].size()));
  for (const std::string& c : choices) list += c;
  return r.add(0xFF8F, b + list);
}
// A button (0xFFAB): flags at 4, font at 12, the label from 16.
inline RecordNode* Button(RecordList& r, const std::string& label, std::uint8_t attrs = 0, std::uint16_t flags = 0) {
  std::string b = Bytes(12);
  PutWord(b, 0, flags);
  b[8] = 1;
  b[9] = static_cast<char>(attrs);
  b[11] = 10;
  return r.add(0xFFAB, b + label);
}
// A short colour record (210 text colour, 114 face colour): flags, r, g, b.
inline RecordNode* Colour(RecordList& r, std::uint8_t signature, std::uint8_t red, std::uint8_t green,
                          std::uint8_t blue) {
  return r.addShort(signature, std::string{1, 0, static_cast<char>(red), static_cast<char>(green),
                                           static_cast<char>(blue), 0});
}
// A hotspot begin (0xFFAD): type at 4, flags at 8, its data from 16.
inline RecordNode* HotspotBegin(RecordList& r, std::uint16_t type, std::uint32_t flags = 0,
                                const std::string& data = {}) {
  std::string b = Bytes(12);
  PutWord(b, 0, type);
  Put32(b, 4, flags);
  PutWord(b, 8, static_cast<std::uint16_t>(data.size()));
  return r.add(0xFFAD, b + data);
}
inline RecordNode* HotspotEnd(RecordList& r) { return r.addShort(0xAE, std::string(2, '\0')); }
// An embedded view (0xFFED): its category formula's length at 12, the
// formula at 32.
inline RecordNode* EmbeddedView(RecordList& r, const std::string& formula = {}) {
  std::string b = Bytes(28);
  PutWord(b, 8, static_cast<std::uint16_t>(formula.size()));
  return r.add(0xFFED, b + formula);
}

}  // namespace vorta::form_records
