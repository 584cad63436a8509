// Builders of the records of pictures and their attributes for the
// renderer's tests (body offsets are record offsets minus 4).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/render/attribute_records.h"
#include "tests/render/render_fixture.h"

namespace vorta {

inline void PutLong(std::string& b, std::size_t at, std::uint32_t v) {
  PutWord(b, at, static_cast<std::uint16_t>(v));
  PutWord(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

// The picture record 153: destination size, resize word, flags byte.
inline RecordNode* AddGraphic(RecordList& r, std::uint16_t width = 0, std::uint16_t height = 0,
                              std::uint16_t resize = 0, std::uint8_t flags = 0) {
  std::string b(36, '\0');
  PutWord(b, 4, width);
  PutWord(b, 6, height);
  PutWord(b, 20, resize);
  b[23] = static_cast<char>(flags);
  PutLong(b, 0, static_cast<std::uint32_t>(b.size() + 4));  // the memory form's own length
  return r.add(153, b);
}

// The image header 125 and the segments 124 of 10,240 bytes at most.
inline RecordNode* AddImage(RecordList& r, std::uint16_t type, std::uint16_t width, std::uint16_t height,
                            const std::vector<std::uint8_t>& bytes) {
  std::string h(20, '\0');
  PutWord(h, 4, type);
  PutWord(h, 6, width);
  PutWord(h, 8, height);
  PutLong(h, 12, static_cast<std::uint32_t>(bytes.size()));
  PutLong(h, 0, static_cast<std::uint32_t>(h.size() + 4));
  RecordNode* header = r.add(125, h);
  for (std::size_t at = 0; at < bytes.size(); at += 10240) {
    const std::size_t n = bytes.size() - at < 10240 ? bytes.size() - at : 10240;
    std::string s(8, '\0');
    PutWord(s, 4, static_cast<std::uint16_t>(n));
    PutWord(s, 6, static_cast<std::uint16_t>(n + (n & 1)));
    s.append(reinterpret_cast<const char*>(bytes.data()) + at, n);
    if ((n & 1) != 0) s += '\0';
    PutLong(s, 0, static_cast<std::uint32_t>(s.size() + 4));
    r.add(124, s);
  }
  return header;
}

inline RecordNode* AddAltText(RecordList& r, const std::string& text) {
  std::string b(8, '\0');
  PutWord(b, 0, static_cast<std::uint16_t>(text.size()));
  return r.add(0xFFCA, b + text);
}

// A resource reference 0xFFF6 of `type`: server and file hints, then the
// replica id (images) and the name or URL.
inline RecordNode* AddReference(RecordList& r, std::uint16_t type, std::uint16_t cls, const std::string& name,
                                std::uint32_t replica0 = 0, std::uint32_t flags = 0, const std::string& file = "") {
  std::string b(24, '\0');
  PutLong(b, 0, flags);
  PutWord(b, 4, type);
  PutWord(b, 6, cls);
  PutWord(b, 8, static_cast<std::uint16_t>(name.size()));
  PutWord(b, 12, static_cast<std::uint16_t>(file.size()));
  b += file;
  if (cls == 19) {
    std::string replica(8, '\0');
    PutLong(replica, 0, replica0);
    b += replica;
  }
  return r.add(0xFFF6, b + name);
}

}  // namespace vorta
