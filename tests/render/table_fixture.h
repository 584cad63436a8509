// Table records for render tests, and a check of the rendered tables with
// html5lib: every row's cells and spans cover the table's columns, and no
// id occurs twice.
#pragma once

#include <string>
#include <vector>

#include "render_fixture.h"

namespace vorta {

struct CellSpec {
  std::uint8_t row = 0, column = 0;
  std::uint16_t left = 0, right = 1440;
  std::uint8_t borders = 0, flags = 0;
  std::uint16_t wideBorders = 0;
  std::uint8_t rowSpan = 1, columnSpan = 1;
  std::uint16_t background = 0;
};

inline RecordNode* AddTableBegin(RecordList& r, std::uint16_t flags = 0, std::uint16_t hSpace = 0,
                                 std::uint16_t vSpace = 0) {
  std::string b(12, '\0');
  PutWord(b, 6, hSpace);  // record offsets 8 and 10
  PutWord(b, 8, vSpace);
  PutWord(b, 10, flags);
  return r.addShort(163, b);
}
inline RecordNode* AddCell(RecordList& r, const CellSpec& s) {
  std::string b(16, '\0');
  b[0] = static_cast<char>(s.row), b[1] = static_cast<char>(s.column);
  PutWord(b, 2, s.left), PutWord(b, 4, s.right);
  b[8] = static_cast<char>(s.borders), b[9] = static_cast<char>(s.flags);
  PutWord(b, 10, s.wideBorders);
  b[12] = static_cast<char>(s.rowSpan), b[13] = static_cast<char>(s.columnSpan);
  PutWord(b, 14, s.background);
  return r.addShort(164, b);
}
// The layout record before a table: kind (1 click, 4 tabs, 8 captions),
// flags, minimum row height and the two style colours.
struct LayoutSpec {
  std::uint32_t flags = 0;
  std::uint8_t rows = 0, columns = 0, kind = 0;
  std::uint16_t minHeight = 0;
  std::uint32_t colour1 = 0, colour2 = 0;
};
inline RecordNode* AddLayout(RecordList& r, const LayoutSpec& s) {
  std::string b(44, '\0');
  auto l = [&](std::size_t at, std::uint32_t v) {
    PutWord(b, at - 4, static_cast<std::uint16_t>(v));
    PutWord(b, at - 2, static_cast<std::uint16_t>(v >> 16));
  };
  l(4, s.flags);
  b[4] = static_cast<char>(s.rows), b[5] = static_cast<char>(s.columns), b[16] = static_cast<char>(s.kind);
  PutWord(b, 18, s.minHeight);
  l(28, s.colour1), l(32, s.colour2);
  return r.add(0xFFFB, b);
}
// An HTML attribute record (0xFF7A before a table, 0xFF7B in a cell).
inline RecordNode* AddAttributes(RecordList& r, std::uint16_t signature, const std::string& id,
                                 const std::string& other, const std::string& style = "") {
  std::string b(22, '\0');
  PutWord(b, 0, static_cast<std::uint16_t>(id.size()));
  PutWord(b, 4, static_cast<std::uint16_t>(style.size()));
  PutWord(b, 8, static_cast<std::uint16_t>(other.size()));
  b += id + style + other;
  return r.add(signature, b);
}
// A tab or row label.
inline RecordNode* AddLabel(RecordList& r, const std::string& text) {
  std::string b(136, '\0');
  b.replace(0, text.size(), text);
  PutWord(b, 134, 0x0002);
  return r.add(0xFFE3, b);
}
// A background colour record with its gradient end colour.
inline RecordNode* AddBackground(RecordList& r, std::uint32_t from, std::uint32_t to) {
  std::string b(12, '\0');
  for (int i = 0; i < 3; ++i) b[2 + i] = static_cast<char>(from >> (8 * i)), b[8 + i] = static_cast<char>(to >> (8 * i));
  return r.addShort(211, b);
}
// An image resource reference naming a background image.
inline RecordNode* AddImageRef(RecordList& r, const std::string& name) {
  std::string b(32, '\0');
  PutWord(b, 4, 3), PutWord(b, 6, 19), PutWord(b, 8, static_cast<std::uint16_t>(name.size()));
  return r.add(0xFF78, b + name);
}

inline RecordNode* AddTableEnd(RecordList& r) { return r.addShort(165, std::string(6, '\0')); }

// A rows x columns grid of single cells 1440 twips wide, each holding its
// "r,c" text; `merge` cells are given as they stand in the chain.
inline void AddGrid(RecordList& r, int rows, int columns, std::uint8_t borders = 0) {
  AddTableBegin(r);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) {
      CellSpec s;
      s.row = static_cast<std::uint8_t>(i), s.column = static_cast<std::uint8_t>(j);
      s.left = static_cast<std::uint16_t>(1440 * j), s.right = static_cast<std::uint16_t>(1440 * (j + 1));
      s.borders = borders;
      AddCell(r, s);
      r.text(std::to_string(i) + "," + std::to_string(j));
    }
  AddTableEnd(r);
}

// Prints "ok", or what is wrong. Column counts are given outermost table
// first, in document order of the tables' start tags.
inline constexpr char kTableCheck[] = R"(import sys, html5lib
data = open(sys.argv[1], 'rb').read().decode('latin-1')
doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(data)
want = [int(x) for x in sys.argv[2].split(',')] if len(sys.argv) > 2 and sys.argv[2] else []
tables = list(doc.iter('table'))
def rows(t):
    for child in t:
        if child.tag == 'tr': yield child
        elif child.tag in ('thead', 'tbody', 'tfoot'):
            for tr in child:
                if tr.tag == 'tr': yield tr
problems = []
for n, t in enumerate(tables):
    if t.get('class') == 'RTTabTR' or n >= len(want): continue
    carried = {}
    for i, tr in enumerate(r for r in rows(t) if r.get('class') not in ('RTTabTR', 'RTCapTblH')):
        col = 0; used = set(k for k, v in carried.items() if v > 0)
        for cell in tr:
            if cell.tag not in ('td', 'th'): continue
            while col in used: col += 1
            span = int(cell.get('colspan', 1)); down = int(cell.get('rowspan', 1))
            for k in range(col, col + span):
                used.add(k)
                if down > 1: carried[k] = down
            col += span
        width = len(used)
        carried = {k: v - 1 for k, v in carried.items() if v - 1 > 0}
        if width != want[n]: problems.append('table %d row %d covers %d of %d' % (n, i, width, want[n]))
ids = [e.get('id') for e in doc.iter() if e.get('id')]
dup = set(i for i in ids if ids.count(i) > 1)
if dup: problems.append('ids twice: ' + ','.join(sorted(dup)))
print('ok' if not problems else '; '.join(problems))
)";

}  // namespace vorta
