// Hotspot, target, event and link records as the builders write them, and
// a check of the rendered page: html5lib parses it strictly, then each
// expected element of a tag is compared, in document order, with that
// tag's elements (attribute values after unescaping; "!name" for an
// attribute that must be absent, a tag "!tag" for no element of it).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "render_fixture.h"
#include "tests/render/attribute_records.h"

namespace vorta {

inline std::string Long(std::uint32_t v) {
  return RecordList::Word(static_cast<std::uint16_t>(v)) + RecordList::Word(static_cast<std::uint16_t>(v >> 16));
}

// A hotspot begin record: type, flags and data.
inline RecordNode* AddHotspot(RecordList& r, std::uint16_t signature, std::uint16_t type, std::uint32_t flags,
                              const std::string& data) {
  std::string body = RecordList::Word(type) + RecordList::Word(0) + Long(flags) +
                     RecordList::Word(static_cast<std::uint16_t>(data.size())) + RecordList::Word(0) + data;
  return r.add(signature, body);
}
inline RecordNode* AddEnd(RecordList& r, std::uint8_t signature = 0xAA) { return r.addShort(signature, ""); }

inline RecordNode* AddFrame(RecordList& r, const std::string& name) {
  return r.add(0xFFF2, RecordList::Word(static_cast<std::uint16_t>(name.size())) + std::string(6, '\0') + name);
}

// A target record of a kind with its text (flags 0x1: a formula).
inline RecordNode* AddTarget(RecordList& r, std::uint16_t kind, const std::string& text, std::uint32_t flags = 0) {
  std::string b = Long(flags) + RecordList::Word(kind) + RecordList::Word(0) +
                  RecordList::Word(static_cast<std::uint16_t>(text.size())) + RecordList::Word(0) +
                  RecordList::Word(0) + std::string(10, '\0') + text;
  return r.add(0xFFF6, b);
}

// An event record and the script after it, in pieces of at most `piece`.
inline void AddEvent(RecordList& r, std::uint16_t kind, std::uint16_t language, const std::string& script,
                     std::size_t piece = 1000) {
  r.add(0xFFF9, Long(0) + RecordList::Word(kind) + RecordList::Word(language) +
                    Long(static_cast<std::uint32_t>(script.size())));
  for (std::size_t at = 0; at < script.size(); at += piece) {
    const std::string part = script.substr(at, piece);
    r.add(0xFFDC, RecordList::Word(0) + RecordList::Word(static_cast<std::uint16_t>(part.size())) +
                      std::string(10, '\0') + part);
  }
}

// The compiled form of a formula text.
inline std::string Compiled(const std::string& text) {
  MemHandle h = 0;
  std::uint16_t n = 0;
  if (FormulaCompile(text.data(), static_cast<std::uint16_t>(text.size()), nullptr, &h, &n, nullptr) != 0) return {};
  std::string out(static_cast<const char*>(MemLock(h)), n);
  MemUnlock(h);
  MemFree(h);
  return out;
}

// A 40-byte link: replica id, view and note universal ids by word.
inline std::string LinkBytes(std::uint32_t replicaLow, std::uint32_t view, std::uint32_t note) {
  return Long(replicaLow) + Long(0x11110000) + Long(view) + Long(view ? 0x22220000 : 0) + Long(view ? 0x33330001 : 0) +
         Long(view ? 0x44440000 : 0) + Long(note) + Long(note ? 0x55550000 : 0) + Long(note ? 0x66660001 : 0) +
         Long(note ? 0x77770000 : 0);
}

inline std::string JsonText(const std::string& s) {
  std::string out = "\"";
  for (const char ch : s) {
    const auto b = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (b < 0x20 || b >= 0x80) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\u%04x", b);
      out += hex;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

struct Expected {
  std::string tag;
  std::vector<std::pair<std::string, std::string>> attrs;  // "!name": absent
};

inline std::string ExpectationsJson(const std::vector<Expected>& list) {
  std::string j = "[";
  for (const Expected& e : list) {
    if (j.size() > 1) j += ",";
    j += "{\"tag\":" + JsonText(e.tag) + ",\"attrs\":{";
    bool first = true;
    for (const auto& [k, v] : e.attrs) {
      if (!first) j += ",";
      first = false;
      j += JsonText(k) + ":" + JsonText(v);
    }
    j += "}}";
  }
  return j + "]";
}

// Fails on a parse error, an id given twice or an element that differs;
// prints the body's text.
inline constexpr char kElementCheck[] = R"(import sys, json, html5lib
data = open(sys.argv[1], 'rb').read().decode('latin-1')
doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(data)
want = json.load(open(sys.argv[2]))
ids = [e.get('id') for e in doc.iter() if e.get('id')]
if len(ids) != len(set(ids)):
    sys.exit('duplicate id: ' + ' '.join(ids))
errors = []
for tag in sorted(set(w['tag'] for w in want)):
    if tag.startswith('!'):
        if any(e.tag == tag[1:] for e in doc.iter()): errors.append('a %s element is there' % tag[1:])
        continue
    got = [e for e in doc.iter() if e.tag == tag]
    exp = [w for w in want if w['tag'] == tag]
    if len(got) != len(exp):
        errors.append('%d %s elements, %d expected: %r' % (len(got), tag, len(exp), [dict(g.attrib) for g in got]))
        continue
    for g, w in zip(got, exp):
        for k, v in w['attrs'].items():
            if k.startswith('!'):
                if k[1:] in g.attrib: errors.append('%s has %s=%r' % (tag, k[1:], g.get(k[1:])))
            elif g.get(k) != v:
                errors.append('%s %s=%r, expected %r' % (tag, k, g.get(k), v))
if errors:
    sys.exit('\n'.join(errors))
sys.stdout.write(''.join(doc.find('body').itertext()).replace('\xa0', ' '))
)";

class HotspotFixture : public RenderFixture {
 protected:
  // Renders the records into a page and checks it; answers the body text.
  std::string RenderPage(RecordList& r, const std::vector<Expected>& expected, std::string* html = nullptr) {
    WriteHead(kHtmlHead);
    EXPECT_EQ(Render(r), 0);
    const std::string page = Pending();
    if (html != nullptr) *html = page;
    return CheckPage(page, expected);
  }
  std::string CheckPage(const std::string& page, const std::vector<Expected>& expected) {
    const std::string path = TempPath("hotspot.html"), want = TempPath("want.json");
    WriteFile(path, page);
    WriteFile(want, ExpectationsJson(expected));
    std::string out;
    EXPECT_EQ(Python(kElementCheck, path + " " + want, &out), 0) << out << "\n" << page;
    return out;
  }
};

}  // namespace vorta
