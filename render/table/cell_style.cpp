// Cell backgrounds (palette colour, the table's style colours, a colour
// record or a two-colour gradient), background images and borders.
#include <cstdio>

#include "files/disk/disk_dirs.h"
#include "foundation/base/logging.h"
#include "foundation/elements/colors/palette_table.h"
#include "platform/core/log.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "richtext/item/services/image_resource_io.h"
#include "render/frame/page_look.h"
#include "render/images/resource_reference.h"
#include "render/base/records.h"
#include "render/para/prescan.h"
#include "render/base/render_work.h"
#include "render/base/output_text.h"
#include "render/styles/colour_contrast.h"
#include "render/table/table_call.h"
#include "render/base/table_nav.h"

namespace vorta {
namespace {

constexpr std::uint16_t kSigBackgroundColour = 211;
constexpr std::uint16_t kSigRepeat = 0xFFEE;
// Applied before the name is escaped and before SaveBackgroundImage adds a suffix, so the text
// written can be longer.
constexpr std::size_t kImageNameLimit = 200;

// The first record of `signature` among the cell's own records.
const RecordNode* InCell(const RecordNode* cell, std::uint16_t signature) {
  // Counts the tables nested in the cell, so that their records are not taken for the cell's own.
  // A table end at depth 0 closes the cell's own table and ends the search.
  std::uint32_t depth = 0;
  for (const RecordNode* r = cell->next; r != nullptr; r = r->next) {
    if (IsTableBegin(r)) ++depth;
    else if (IsTableEnd(r)) {
      if (depth == 0) return nullptr;
      --depth;
    } else if (depth == 0 && IsCell(r)) {
      return nullptr;
    } else if (depth == 0 && r->signature == signature) {
      return r;
    }
  }
  return nullptr;
}

ColourRecord ColourAt(const RecordNode* r, std::uint32_t offset) {
  // The offset test comes before the subtraction, which would wrap for an offset past the end.
  if (r == nullptr || r->data == nullptr || offset >= r->length) return ReadColourRecord(nullptr, 0);
  return ReadColourRecord(r->data + offset, r->length - offset);
}

// Red comes first in the text but sits in the low byte of the value: 0xC08040 gives "#4080c0".
std::string CellHex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", value & 0xFF, value >> 8 & 0xFF, value >> 16 & 0xFF);
  return text;
}

// The colour behind a cell: the page's, or the enclosing cell's.
std::uint32_t PaperColour(TableCall* call) {
  TableRunState* t = call->t;
  // Level 1 has no enclosing cell. Deeper levels read the colour that WriteCellBackground left at
  // the level directly outside; it is empty when that cell wrote none, and the page colour then
  // applies.
  if (t->level > 1) {
    const std::string& outer = TableAt(t, static_cast<std::uint16_t>(t->level - 1)).cellColour;
    unsigned r, g, b;
    // Back to a value with red in the low byte, the reverse of CellHex: "#4080c0" gives 0xC08040.
    if (outer.size() == 7 && std::sscanf(outer.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3) return r | g << 8 | b << 16;
  }
  return GetPaperColorRgb(call->c->run.currentNote);
}

// Colour 1 or 2 of the table's style bits.
bool StyleColour(TableCall* call, const RecordNode* cell, std::uint32_t* value) {
  const TableLevel& L = call->level();
  const std::uint16_t bits = RecordWord(L.begin, 12) & 0x6F80;
  // No pattern bit set: the table has no style colours and the cell stays without one.
  if (bits == 0) return false;
  const int row = CellRow(cell), column = CellColumn(cell);
  // Stays -1 when the table begin carries no extra data; no column then counts as the last one.
  int columns = -1;
  if (L.begin != nullptr && L.begin->extra != nullptr) columns = static_cast<const TableExtra*>(L.begin->extra)->columns;
  const bool last = columns > 0 && column == columns - 1;
  bool first = true;
  // The full mask gives every cell colour 1 and has to be tested first, since it contains the bits
  // tested below. After it the first bit that matches wins. Rows and columns count from 0, so with
  // 0x0400 column 0 takes colour 2 (offset 32 of the layout record) and column 1 takes colour 1
  // (offset 28).
  if (bits == 0x6F80) first = true;
  else if (bits & 0x0400) first = column % 2 == 1;
  else if (bits & 0x0800) first = row % 2 == 1;
  else if (bits & 0x0080) first = row == 0 || column == 0;
  else if (bits & 0x0200) first = column == 0;
  else if (bits & 0x0100) first = row == 0;
  else if (bits & 0x2000) first = row == 0 || last;
  else if (bits & 0x4000) first = last;
  *value = RecordLong(L.layout, first ? 28 : 32) & 0xFFFFFF;
  return true;
}

// The fallback attribute of a colour record.
std::string RecordHex(const ColourRecord& colour, std::uint32_t paper) {
  // The attribute has no way to say "transparent", so a record without a colour is given the
  // colour behind the cell.
  if ((colour.flags & colour_flag::kNone) != 0) return CellHex(paper);
  if ((colour.flags & colour_flag::kSystem) != 0) return "#f0f0f0";
  return CellHex(ResolveColour(colour, paper));
}

// Paints the gradient in the style text and picks one of its two ends as the plain colour beside
// it: the end that contrasts more with the cell's text. A tie keeps the start colour. The plain
// colour also goes back to the caller, which stores it for tables nested in this cell.
void Gradient(TableCall* call, const RecordNode* cell, const RecordNode* record, std::uint32_t paper,
              std::string* written) {
  RenderContext* c = call->c;
  const ColourRecord start = ColourAt(record, 2), end = ColourAt(record, 8);
  bool preferEnd = false;
  const RecordNode* lastRun = nullptr;
  bool stopped = false;
  for (const RecordNode* r = cell->next; r != nullptr && !IsCell(r) && !IsTableBegin(r) && !IsTableEnd(r); r = r->next) {
    // Remembers the last run met before a colour record; its palette index serves as the text
    // colour further down.
    if (r->signature == 0xFF85 || r->signature == 0xFFE4) lastRun = r;
    // The first colour record gives the text colour for the comparison, and the scan ends there.
    if (r->signature == SigColor) {
      const ColourRecord text = ColourAt(r, 2);
      preferEnd = ContrastOfColorRecords(text, end, paper) > ContrastOfColorRecords(text, start, paper);
      stopped = true;
      break;
    }
  }
  (void)stopped;
  if (!preferEnd && lastRun != nullptr && lastRun->length > 6) {
    const std::uint8_t index = lastRun->data[6];
    // An index outside the palette counts as black.
    const std::uint32_t text = index < kPaletteSize ? kColorPalette[index] : 0;
    preferEnd = ContrastOfColorAndRecord(text, end, paper) > ContrastOfColorAndRecord(text, start, paper);
  }
  const bool rtl = call->w->block.rightToLeft != 0;
  // Across means along the reading direction, so the gradient turns round in a right-to-left
  // block.
  const char* direction = (CellFlags(cell) & cell_flag::kGradientAcross) != 0 ? (rtl ? "to left" : "to right") : "to bottom";
  const bool alpha = (c->css3Features & render_css3::kRgba) != 0;
  const ColourRecord& preferred = preferEnd ? end : start;
  call->style += "background:linear-gradient(";
  call->style += direction;
  // The background-color has to follow the background shorthand, which would otherwise reset it.
  call->style += ", " + FormatCssColor(start, alpha, paper) + ", " + FormatCssColor(end, alpha, paper) +
                 "); background-color:";
  call->style += (preferred.flags & colour_flag::kNone) != 0 ? "transparent" : FormatCssColor(preferred, false, paper);
  call->style += ";";
  *written = RecordHex(preferred, paper);
  EmitFormat(c, " bgcolor=\"%s\"", written->c_str());
  call->improve();
}

// The resource saved as a file of the image directory; false (logged)
// when it cannot be, and the cell then shows no image. `name` holds no
// separator and no "..", so the file stays in the directory.
bool SaveBackgroundImage(TableCall* call, const std::string& resource, std::string* name) {
  RenderContext* c = call->c;
  const char* directory = c->imageDirectory;
  if (directory == nullptr || directory[0] == '\0') return false;
  // The flag is set only after a call that returned nonzero; until then each further image tries
  // to make the directory again.
  if (!call->t->imageDirectoryMade && CreateDirectoryPath(directory) != 0) call->t->imageDirectoryMade = true;
  // The suffix is added to the caller's name as well, so the address written in the page matches
  // the file on disk.
  if (name->find('.') == std::string::npos) *name += ".gif";
  const std::string file = std::string(directory) + "\\" + *name;
  if (GetDebugLevel(c->run.session) > 0)
    LogMessage(0, "DBG: Saving image resource '%s' to '%s'", resource.c_str(), file.c_str());
  Status status = lib::kMissing;
  char path[1024];
  DbHandle db = 0;
  // Tries the current note's database first and the context's image resource database second,
  // stopping at the first success. A database without a handle or a path is passed over and leaves
  // the status as it was, so with neither usable the result is kMissing.
  for (int attempt = 0; attempt < 2 && status != 0; ++attempt) {
    if (attempt == 0 && NoteGetHeader(c->run.currentNote, NoteMember::Db, &db) != 0) continue;
    if (attempt == 1) db = c->imageResourceDb;
    if (db == 0 || DbPath(db, path, sizeof path) != 0) continue;
    status = SaveImageResourceToFile(c->run.session, "", path, resource.c_str(), file.c_str());
  }
  if (status != 0) {
    // The failure is handed on through the run's work, because the caller only learns that there
    // is no image.
    call->w->handlerStatus = status;
    LogMessage(status, "Renderer: background image '%s' not saved", resource.c_str());
    return false;
  }
  return true;
}

}  // namespace

void WriteCellBackground(TableCall* call, const RecordNode* cell, bool) {
  RenderContext* c = call->c;
  TableLevel& L = call->level();
  const bool xhtml = call->xhtmlPage();
  std::string written;
  // The cell's own colour record comes before its palette index, and the index before the table's
  // style colours. On an XHTML page the colour joins the style text that CellStartTag writes
  // later; elsewhere it goes straight into the open tag as bgcolor.
  const RecordNode* record = InCell(cell, kSigBackgroundColour);
  if (record == nullptr) {
    const std::uint16_t index = RecordWord(cell, 16);
    std::uint32_t value = 0;
    // Index 0 and those above 239 are not taken as a cell colour, and the table's style gets its
    // turn.
    if (index >= 1 && index <= 239) {
      // Palette entries hold red in the low byte: written as #rrggbb.
      written = CellHex(kColorPalette[index]);
      if (xhtml) call->style += "background:" + written + ";";
      else EmitFormat(c, " bgcolor='%s'", written.c_str());
    } else if (StyleColour(call, cell, &value)) {
      written = CellHex(value);
      if (xhtml) {
        char text[48];
        std::snprintf(text, sizeof text, "background:rgb(%u,%u,%u);", value & 0xFF, value >> 8 & 0xFF, value >> 16 & 0xFF);
        call->style += text;
      } else {
        EmitFormat(c, " bgcolor=\"%s\"", written.c_str());
      }
    }
  } else {
    const std::uint32_t paper = PaperColour(call);
    // Needs both the cell's flag and gradient support in the output. Without the support the cell
    // is filled with the gradient's start colour, which lies at the same offset 2 as a plain
    // colour.
    if ((CellFlags(cell) & cell_flag::kGradient) != 0 && (c->css3Features & render_css3::kGradient) != 0) {
      Gradient(call, cell, record, paper, &written);
    } else {
      const ColourRecord colour = ColourAt(record, 2);
      written = RecordHex(colour, paper);
      if (xhtml) call->style += "background:" + FormatCssColor(colour, false, paper) + ";";
      else EmitFormat(c, " bgcolor=\"%s\"", written.c_str());
    }
  }
  // Read by PaperColour for a table nested in this cell. It is stored even when empty, so the
  // colour of the cell before does not linger.
  L.cellColour = written.substr(0, 19);
}

// Leaves both texts untouched when the cell has no usable image, so the caller can pass them on
// unchecked.
void PrepareBackgroundImage(TableCall* call, const RecordNode* cell, std::string* style, std::string* attribute) {
  RenderContext* c = call->c;
  const RecordNode* ref = nullptr;
  for (std::uint16_t sig : {std::uint16_t{0xFF78}, std::uint16_t{0xFF5A}}) {
    // Either signature may hold the reference; when both do, the one with the lower record number
    // is used.
    const RecordNode* r = InCell(cell, sig);
    if (r != nullptr && RecordWord(r, 8) == 3 && RecordWord(r, 10) == 19 && RecordWord(r, 12) != 0 &&
        (ref == nullptr || r->recordNumber < ref->recordNumber))
      ref = r;
  }
  if (ref == nullptr) return;
  // A name given by a formula is not used as a name: no image.
  if ((RecordLong(ref, 4) & 1) != 0) return;
  // The name lies behind 36 fixed bytes and two parts whose lengths stand at 14 and 16: with
  // lengths 10 and 6 it starts at 52. The sums are of 16-bit values held in 32 bits, so the end
  // test cannot overflow.
  const std::uint32_t at = 36u + RecordWord(ref, 14) + RecordWord(ref, 16);
  const std::uint32_t length = RecordWord(ref, 12);
  if (at + length > ref->length) return;
  std::string name;
  const char* text = reinterpret_cast<const char*>(ref->data) + at;
  // A NUL or a bar ends the name. With the replacements here and below, "icons/a..b.gif" becomes
  // "icons_a__b.gif".
  for (std::uint32_t i = 0; i < length && text[i] != '\0' && text[i] != '|'; ++i) {
    const char ch = text[i];
    name += ch == '\\' || ch == '/' || ch == ':' ? '_' : ch;
  }
  // No climbing out of the image directory, and a bounded name.
  for (std::size_t p = name.find(".."); p != std::string::npos; p = name.find("..")) name.replace(p, 2, "__");
  if (name.size() > kImageNameLimit) name.resize(kImageNameLimit);
  if (name.empty()) return;
  if (c->imageHandling == image_handling::kDisk && call->flag7(rf7::kImageResourceToDisk) && !call->xhtmlPage()) {
    // The resource is looked up by its own name, with separators and dots intact; only the file
    // gets the altered one.
    std::string resource;
    for (std::uint32_t i = 0; i < length && text[i] != '\0' && text[i] != '|'; ++i) resource += text[i];
    if (!SaveBackgroundImage(call, resource, &name)) return;
  }
  const std::string safe = AttributeValue(name);
  char buffer[1024];
  // An XHTML page takes the image in the style alone; the other two cases fill both the style and
  // the background attribute.
  if (call->xhtmlPage()) {
    std::snprintf(buffer, sizeof buffer, "background-image: url(%s%s);", PackageResourcePlace(c).c_str(), safe.c_str());
    *style = buffer;
  } else if (c->imageUrlDirectory != nullptr && c->imageUrlDirectory[0] != '\0') {
    const std::string dir = AttributeValue(c->imageUrlDirectory);
    std::snprintf(buffer, sizeof buffer, "background-image: url(%s/%s);", dir.c_str(), safe.c_str());
    *style = buffer;
    std::snprintf(buffer, sizeof buffer, " background=\"%s/%s\"", dir.c_str(), safe.c_str());
    *attribute = buffer;
  } else {
    std::snprintf(buffer, sizeof buffer, "background-image: url(%s);", safe.c_str());
    *style = buffer;
    std::snprintf(buffer, sizeof buffer, " background=\"%s\"", safe.c_str());
    *attribute = buffer;
  }
  // The tiling record counts only when it directly follows the reference. Without one the image
  // repeats and no position is written.
  const RecordNode* repeat = ref->next;
  if (repeat == nullptr || repeat->signature != kSigRepeat) {
    *style += "background-repeat:repeat;";
    return;
  }
  // A record too short to hold the mode gives 0, which shows the image once at the left top.
  const std::uint8_t mode = repeat->length > 4 ? repeat->data[4] : 0;
  *style += mode == 2   ? "background-repeat:repeat-y;"
            : mode == 3 ? "background-repeat:repeat-x;"
            : mode == 4 || mode == 5 ? "background-repeat:repeat;"
                                     : "background-repeat:no-repeat;";
  *style += mode == 6 ? "background-position:center;" : "background-position:left top;";
  // Mode 5 repeats too, but at this size a single copy fills the cell.
  if (mode == 5) *style += "background-size:100% 100%;";
}

void WriteCellBorders(TableCall* call, const RecordNode* cell, const std::string& imageStyle,
                      const std::string& imageAttribute, const std::string& other) {
  RenderContext* c = call->c;
  const TableLevel& L = call->level();
  auto w = CellBorders(cell);  // left, right, top, bottom
  std::uint16_t n = 0;
  // The neighbour's answer replaces the cell's own left width only when the call returns 0.
  if (GetNeighbourCellBorder(c, cell, border_side::kLeft, w[0], &n, true) == 0) w[0] = n;
  const bool normal = L.borderMode == border_mode::kNormal;
  const bool css = call->flag1(rf1::kCssBorders);
  // The bottom width is adjusted only for a cell of one column, and only where CSS draws the sides
  // one by one.
  if (normal && css && CellColumnSpan(cell) == 1 &&
      GetNeighbourCellBorder(c, cell, border_side::kBottom, w[3], &n, true) == 0)
    w[3] = n;
  const std::uint16_t tableFlags = RecordWord(L.begin, 12);
  const bool inner = (RecordWord(L.layout, 36) & 1) != 0;
  const bool threeD = (tableFlags & 0x000C) != 0;
  // Ridge wins when both style bits are set.
  const char* word = (tableFlags & 0x0008) != 0 ? "ridge" : (tableFlags & 0x0004) != 0 ? "groove" : "solid";
  std::string colour = "black";
  // The colour bytes stand at 38 to 40, so a shorter layout record keeps black.
  if (inner && L.layout != nullptr && L.layout->length > 40) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", L.layout->data[38], L.layout->data[39], L.layout->data[40]);
    colour = text;
  }
  std::string padding;
  if (L.spaces[0] != 0 || L.spaces[1] != 0) {
    char text[64];
    // The spaces are in twips, 1440 to the inch, and CSS takes the vertical value first: spaces of
    // 144 and 72 give "padding: 0.0500in 0.1000in; ".
    std::snprintf(text, sizeof text, "padding: %6.4fin %6.4fin; ", static_cast<double>(L.spaces[1] / 1440.0f),
                  static_cast<double>(L.spaces[0] / 1440.0f));
    padding = text;
  }
  char text[96];
  std::string& s = call->style;
  // The normal case draws four separate sides. It adds no border of its own without CSS borders,
  // in a sparse table, with cell borders switched off, or when the author gave a class.
  if (normal && !L.tabbed) {
    // The background image shows in every border case.
    if (!css || call->flag4(rf4::kSparseTable) || L.noCellBorders || HasOptionKey(other, "class=")) {
      s += imageStyle;
      return;
    }
    const std::uint16_t top = w[2], right = w[1], bottom = w[3], left = w[0];
    // Plain black borders are shared through classes keyed by the widths in the order top, right,
    // bottom, left.
    if (!threeD && !inner) {
      const std::string key = BorderClassKey({top, right, bottom, left});
      s += imageStyle;
      if (!call->flag2(rf2::kStylesInline)) {
        EmitFormat(c, " class='brdr%s'", key.c_str());
        return;
      }
      // With inline styles the class body itself is copied into the cell. An unknown key falls
      // back to the first class, and to nothing when there are no classes.
      const char* classText = FindBorderClass(c, key);
      const auto& classes = call->w->para.borderClasses;
      std::string body = classText != nullptr ? classText : classes.empty() ? "" : classes.front().text;
      const std::size_t open = body.find('{'), close = body.rfind('}');
      if (open != std::string::npos && close != std::string::npos && close > open) s += body.substr(open + 1, close - open - 1);
      return;
    }
    // Padding is added here only for 3D or coloured borders; CellStartTag adds it for the others,
    // so it is not written twice.
    s += imageStyle + padding;
    if (top == 0 && right == 0 && bottom == 0 && left == 0) {
      s += "border: none; ";
    } else if (top == right && right == bottom && bottom == left) {
      std::snprintf(text, sizeof text, "border: %dpx %s %s; ", top, word, colour.c_str());
      s += text;
    } else {
      const struct {
        const char* name;
        std::uint16_t width;
      } sides[] = {{"border-top", top}, {"border-left", left}, {"border-right", right}, {"border-bottom", bottom}};
      for (const auto& side : sides) {
        if (side.width == 0) std::snprintf(text, sizeof text, "%s: none; ", side.name);
        else std::snprintf(text, sizeof text, "%s: %dpx %s %s; ", side.name, side.width, word, colour.c_str());
        s += text;
      }
    }
    if (!s.empty() && s.back() == ' ') s.pop_back();
    return;
  }
  // From here on the left width stands for all four sides.
  if (threeD || inner) {
    Emit(c, imageAttribute);
    s += imageStyle + padding;
    if (w[0] == 0) s += "border:none;";
    else if (L.tabbed && (c->css3Features & render_css3::kRgba) != 0)
      s += "border:2px groove rgba(0,0,0,0.8);border-left:2px groove rgba(240,240,240,0.6);border-top:2px groove "
           "rgba(240,240,240,0.6);";
    else if (L.tabbed) s += "border:2px groove black;";
    else {
      std::snprintf(text, sizeof text, "border:%dpx %s %s;", w[0], word, colour.c_str());
      s += text;
    }
    return;
  }
  if (call->flag1(rf1::kStandardFontTags)) {
    EmitFormat(c, " border=\"%d\"", w[0]);
  } else if (w[0] == 0) {
    s += imageStyle + "border:none;";
  } else {
    std::snprintf(text, sizeof text, "%sborder:%dpx solid black;", imageStyle.c_str(), w[0]);
    s += text;
  }
}

}  // namespace vorta
