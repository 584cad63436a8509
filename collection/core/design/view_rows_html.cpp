// A view's rows as HTML table rows, written while the view is read. Each
// row is built whole and then written, so a row that ends the output (a
// category's end, the memory capacity) leaves nothing of itself behind.
#include "collection/core/design/view_rows_html.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "collection/core/object/coll.h"
#include "files/disk/disk_dirs.h"
#include "foundation/base/filecopy.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/status.h"
#include "foundation/base/textlist.h"
#include "foundation/data/design_lookup.h"
#include "foundation/elements/colors/colors.h"
#include "platform/core/memory.h"
#include "platform/core/settings.h"
#include "platform/os/os_file.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/store/lookup/design.h"
#include "platform/text/ascii_case.h"
#include "platform/time/number_text.h"
#include "platform/time/timedate.h"
#include "platform/view/view_index.h"
#include "render/text/text_convert.h"
#include "richtext/records/para/unid_text.h"

namespace vorta {

namespace {

constexpr std::uint32_t kReadMask = view_read::kNoteId | view_read::kUnid | view_read::kIndent | view_read::kSummary;
constexpr std::size_t kEntryFixed = 4 + 16 + 2;  // note id, UNID, indent
constexpr std::uint16_t kRowsJoinedMax = 65342;
constexpr std::uint32_t kIconWrapped = 9999;
constexpr std::uint32_t kIconWrappedTo = 1000;
constexpr std::size_t kTimeTextMax = 80;
constexpr const char* kIndentStep = "&nbsp;&nbsp;&nbsp;";
constexpr const char* kNoValue = "&nbsp;";
constexpr const char* kAlignments[] = {"", "text-align: right;", "text-align: center;", "text-align: justify;"};

// One call's state.
struct Rows {
  KeldoSession* session = nullptr;
  ViewCursor* cursor = nullptr;
  const ViewFormatInfo* info = nullptr;
  const ViewColumn* columns = nullptr;
  std::uint32_t columnCount = 0;
  std::string_view key;
  std::uint16_t charset = 0;
  std::string extension;
  std::string outputDirectory;  // empty: none
  std::string iconSource;       // the server's icon folder
  std::FILE* file = nullptr;
  char* memory = nullptr;       // memory output: the next byte
  std::uint32_t room = 0;       // memory output: bytes left, the NUL included
  std::uint32_t written = 0;    // bytes written by this call
  std::uint32_t rowsWritten = 0;
  std::uint32_t documentRows = 0;
  bool alternate = true;        // flips with every row written
  bool done = false;
  bool full = false;            // memory output had no room for a row
  std::string background;
  std::string alternateColor;
  std::string row;              // the row being built
};

// The pieces of a row entry in the read buffer.
struct Entry {
  NoteId noteId = 0;
  Unid unid;
  std::uint16_t indent = 0;
  const std::uint8_t* summary = nullptr;
  std::uint32_t summaryLength = 0;
  bool category() const { return (noteId & kCategoryRow) != 0; }
};

std::string Hex(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", r, g, b);
  return text;
}

// The row goes out whole, or not at all when memory has no room for it.
bool Commit(Rows& r) {
  if (r.file != nullptr) {
    std::fwrite(r.row.data(), 1, r.row.size(), r.file);
    std::fflush(r.file);
  } else {
    if (r.row.size() >= r.room) return false;
    std::memcpy(r.memory, r.row.data(), r.row.size());
    r.memory += r.row.size();
    r.room -= static_cast<std::uint32_t>(r.row.size());
    *r.memory = '\0';
  }
  r.written += static_cast<std::uint32_t>(r.row.size());
  return true;
}

std::string Html(Rows& r, std::string_view text) {
  std::string out(text.size() * 10 + 16, '\0');
  if (!TextToHtmlEntities(r.session, r.charset, text, out.data(), out.size(), false, false, false)) return {};
  out.resize(std::strlen(out.c_str()));
  return out;
}

// A text list value (entry count first) joined with ";", once its entry
// lengths are known to lie inside the value.
bool JoinedList(const std::uint8_t* data, std::uint32_t length, std::string* out) {
  if (length < 2) return false;
  const std::uint32_t count = GetU16(data, 0);
  std::uint64_t total = 2 + 2ull * count;
  if (total > length) return false;
  for (std::uint32_t i = 0; i < count; ++i) total += GetU16(data, 2 + 2 * i);
  if (total > length) return false;
  std::string joined(kRowsJoinedMax + 1, '\0');
  const std::uint16_t n = JoinTextList(data, joined.data(), ";", kRowsJoinedMax + 1);
  joined.resize(n);
  *out = std::move(joined);
  return true;
}

// Copies the view icon into the output directory's "icons" folder when it
// is missing there and the server has it.
void ProvideIcon(Rows& r, std::uint32_t icon) {
  if (r.file == nullptr || r.outputDirectory.empty()) return;
  const std::string folder = r.outputDirectory + "icons";
  if (!OsDirectoryExists(folder) && CreateDirectoryPath(folder.c_str()) == 0) return;
  char name[32];
  std::snprintf(name, sizeof name, "vwicn%03u.gif", icon);
  const std::string target = folder + "/" + name;
  if (OsFileExists(target)) return;
  const std::string source = r.iconSource + name;
  if (OsFileExists(source)) CopyFileContents(source.c_str(), target.c_str());
}

std::string CellNumberText(Rows& r, const ViewColumn& c, double value) {
  if ((c.format.flags1 & view_column1::kIcon) != 0) {
    std::uint32_t icon = value > 0 && value < 4294967295.0 ? static_cast<std::uint32_t>(value) : 0;
    if (icon == kIconWrapped) icon = kIconWrappedTo;
    if (icon == 0) return kNoValue;
    ProvideIcon(r, icon);
    char img[64];
    std::snprintf(img, sizeof img, "<img src=\"icons/vwicn%03u.gif\" border=\"0\">", icon);
    return img;
  }
  NumberFormat format{c.format.numberFormat[0], c.format.numberFormat[1], c.format.numberFormat[2],
                      c.format.numberFormat[3]};
  char text[128];
  std::uint16_t length = 0;
  if (NumberToText(nullptr, &format, value, text, sizeof text, &length) != 0) std::snprintf(text, sizeof text, "%g", value);
  return Html(r, text);
}

// What a cell shows of one summary value (type word first).
struct CellValue {
  std::string html;
  std::string plain;  // a text value as it is, for the category test
};

CellValue ValueText(Rows& r, const ViewColumn& c, const std::uint8_t* value, std::uint32_t length) {
  const std::uint16_t type = GetU16(value, 0);
  const std::uint8_t* data = value + 2;
  const std::uint32_t size = length - 2;
  switch (type) {
    case item_type::kText: {
      const std::string_view text(reinterpret_cast<const char*>(data), size);
      return {Html(r, text), std::string(text)};
    }
    case item_type::kTextList: {
      std::string joined;
      if (!JoinedList(data, size, &joined)) return {kNoValue, {}};
      if (joined.find(r.cursor->matchKey) == std::string::npos) return {};
      return {Html(r, joined), {}};
    }
    case item_type::kNumber:
      if (size < 8) break;
      return {CellNumberText(r, c, GetF64(data, 0)), {}};
    case item_type::kTime: {
      if (size < 8) break;
      const TimeDate td{{GetU32(data, 0), GetU32(data, 4)}};
      const TimeFormat format = TimeFormatFromField(c.format.timeFormat);
      char text[kTimeTextMax + 1];
      std::uint16_t n = 0;
      if (TimeToText(&format, td, text, sizeof text, &n) != 0) break;
      return {Html(r, text), {}};
    }
    default:
      break;
  }
  return {kNoValue, {}};
}

// The cell's id names its row too: ids are unique in the page.
std::string HtmlCellStart(std::uint32_t row, std::uint32_t cell, const ViewColumn& c) {
  const std::uint32_t rgb = PaletteRgb(c.format.font.color);
  const std::uint8_t attributes = c.format.font.attributes;
  char text[320];
  std::snprintf(text, sizeof text,
                "<td id=\"r%u_c%u_wc%d\" style=\"width: %4.2fin;%sfont-size:%dpt;color:rgb(%u,%u,%u);%s%s\"", row, cell,
                c.columnNumber, c.width * 8.0 / 1440.0, kAlignments[c.format.flags2 & view_column2::kAlignment],
                c.format.font.pointSize, rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF,
                (attributes & 0x01) != 0 ? "font-weight:bold;" : "", (attributes & 0x02) != 0 ? "font-style: italic;" : "");
  return text;
}

std::string LinkStart(const Rows& r, const char* unidText) {
  return "<a href=\"" + std::string(unidText) + "." + r.extension + "\">";
}

bool IsResponse(const ViewColumn& c) { return (c.format.flags1 & view_column1::kResponse) != 0; }

// The cells of one entry into the row; false when a category's end was
// reached (the row is then dropped).
bool WriteCells(Rows& r, const Entry& e, const char* unidText, bool skipped) {
  if (e.summary == nullptr || e.summaryLength < 4) return true;
  const std::uint32_t count = GetU16(e.summary, 2);
  std::uint32_t at = 4 + 2 * count;
  if (at > e.summaryLength) return true;
  std::uint32_t cell = 0;
  bool pendingSpan = false;
  const ViewColumn* c = r.columns;
  for (std::uint32_t i = 0; i < count && c != nullptr; ++i, c = c->next) {
    const std::uint32_t length = GetU16(e.summary, 4 + 2 * i);
    if (length > e.summaryLength - at) return true;
    const std::uint8_t* value = e.summary + at;
    at += length;
    if (c->shown == 0 || skipped) continue;
    ++cell;
    if (IsResponse(*c) && e.indent == 0 && c->next != nullptr && c->next->shown != 0) {
      pendingSpan = true;
      continue;
    }
    r.row += HtmlCellStart(r.rowsWritten + 1, cell, *c);
    const bool last = i + 1 == count;
    const bool spansRest = !((!last || cell >= r.columnCount) && !(IsResponse(*c) && e.indent > 0));
    if (!spansRest) {
      r.row += pendingSpan ? " colspan=2>" : ">";
    } else {
      char span[32];
      std::snprintf(span, sizeof span, " colspan=%u>", r.columnCount + (pendingSpan ? 2 : 1) - cell);
      r.row += span;
    }
    pendingSpan = false;
    const bool show = length > 2 && IsResponse(*c) == (e.indent > 0) && (c->categorized != 0) == e.category();
    CellValue text;
    bool link = false;
    if (show) {
      if (e.indent > 0) {
        for (std::uint16_t k = 0; k < e.indent; ++k) r.row += kIndentStep;
        link = true;
      } else if (!e.category() && c->showAsLink != 0) {
        link = true;
      }
      if (link) r.row += LinkStart(r, unidText);
      text = ValueText(r, *c, value, length);
      if (e.category() && !r.key.empty() && r.file == nullptr && c->columnNumber == 1 && !text.plain.empty() &&
          !AsciiEqualNoCase(text.plain, r.key))
        return false;
    }
    r.row += text.html;
    if (link) r.row += "</a>";
    r.row += "</td>";
    if (spansRest) break;
  }
  return true;
}

// One entry: its row built and written unless it is skipped.
void WriteEntry(Rows& r, const Entry& e) {
  char unidText[kUnidTextSize];
  FormatUnid(&e.unid, unidText);
  if (!e.category()) ++r.documentRows;
  bool skipped = false;
  if (!e.category() && !r.outputDirectory.empty())
    skipped = !OsFileExists(r.outputDirectory + unidText + "." + r.extension);
  r.row.clear();
  if (!skipped) {
    const bool alternating = (r.info->tableFlags & kViewAlternateRows) != 0 && r.alternate;
    r.row += "<tr bgcolor=\"" + (alternating ? r.alternateColor : r.background) + "\">";
  }
  if (!WriteCells(r, e, unidText, skipped)) {
    r.done = true;
    return;
  }
  if (skipped) return;
  r.row += "</tr>";
  if (!Commit(r)) {
    r.done = r.full = true;
    return;
  }
  ++r.rowsWritten;
  r.alternate = !r.alternate;
  if (r.file == nullptr && r.written > kViewRowsMemoryStop) r.done = true;
}

// The entries of one read; false when the buffer does not hold them whole.
void WriteEntries(Rows& r, const std::uint8_t* bytes, std::uint32_t size, std::uint32_t returned) {
  std::uint32_t at = 0;
  for (std::uint32_t i = 0; i < returned && !r.done; ++i) {
    if (r.documentRows >= kViewRowsMaximum) {
      r.done = true;
      return;
    }
    if (size - at < kEntryFixed + 2) return;
    Entry e;
    e.noteId = GetU32(bytes, at);
    std::memcpy(&e.unid, bytes + at + 4, sizeof e.unid);
    e.indent = GetU16(bytes, at + 20);
    e.summary = bytes + at + kEntryFixed;
    e.summaryLength = GetU16(e.summary, 0);
    if (e.summaryLength < 4 || e.summaryLength > size - at - kEntryFixed) return;
    at += kEntryFixed + e.summaryLength;
    WriteEntry(r, e);
  }
}

void ReadHtmlRows(Rows& r) {
  ViewCursor* c = r.cursor;
  bool first = true;
  c->signal = kSignalMore;
  while ((c->signal & kSignalMore) != 0 && !r.done && r.documentRows < kViewRowsMaximum) {
    MemHandle buffer = 0;
    std::uint32_t returned = 0;
    const Status s = ViewIndexReadEntries(c->index, &c->position, first ? view_nav::kCurrent : view_nav::kNext,
                                          first ? 0 : 1, view_nav::kNext, 0xFFFFFFFFu, kReadMask, &buffer, &returned,
                                          &c->signal);
    first = false;
    if (s != 0 || buffer == 0) {
      if (buffer != 0) MemFree(buffer);
      return;
    }
    {
      MemLockGuard lock(buffer);
      WriteEntries(r, lock.as<const std::uint8_t>(), MemSize(buffer), returned);
    }
    MemFree(buffer);
    if (returned == 0) return;
  }
}

// Opens the cursor's index on the view and positions it. A key that finds
// nothing is dropped: the whole view is written.
Status OpenRows(ViewCursor* cursor, DbHandle db, const char* viewName, std::string_view* key) {
  if (cursor->index != 0) ViewIndexClose(cursor->index);
  cursor->index = 0;
  if (Status s = LookupViewByTitle(db, viewName, kViewNotePattern, &cursor->viewNoteId); s != 0) return s;
  if (Status s = ViewIndexOpen(db, db, cursor->viewNoteId, 0, &cursor->index); s != 0) {
    cursor->index = 0;
    return s;
  }
  cursor->position = ViewFirstPosition();
  if (key->empty()) return 0;
  ViewPosition found;
  std::uint32_t matches = 0;
  // The rows start at the top category of the first match.
  if (ViewIndexFindByName(cursor->index, *key, 0, &found, &matches) != 0 || matches == 0) {
    *key = {};
    return 0;
  }
  if (found.level > 0) found.level = 0;
  cursor->position = found;
  return 0;
}

}  // namespace

std::string ViewRowColour(const ViewFormatInfo& info, const ViewColor& color, std::uint16_t index) {
  if (info.hasExtendedColors != 0 && (color.flags & kColorRgb) != 0 && (color.flags & (kColorNone | kColorSystem)) == 0)
    return Hex(color.red, color.green, color.blue);
  const std::uint32_t rgb = PaletteRgb(index);
  return Hex(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

Status RenderViewAsHtml(KeldoCollection* collection, ViewCursor* cursor, DbHandle db, const char* viewName,
                        const char* categoryKey, const ViewRowsStyle& style, const ViewRowsOutput& output) {
  const ViewFormatInfo* info = style.info;
  const ViewColumn* columns = style.columns;
  const char* linkExtension = style.linkExtension;
  std::FILE* file = output.file;
  char** memory = output.memory;
  const std::uint32_t capacity = output.capacity;
  const bool toMemory = file == nullptr && memory != nullptr && *memory != nullptr && capacity > 0;
  if (collection == nullptr || cursor == nullptr || db == 0 || viewName == nullptr || viewName[0] == '\0' ||
      info == nullptr || (file == nullptr && !toMemory))
    return lib::kInvalid;
  Rows r;
  r.session = collection->session();
  r.cursor = cursor;
  r.info = info;
  r.columns = columns;
  for (const ViewColumn* c = columns; c != nullptr; c = c->next) ++r.columnCount;
  r.key = categoryKey != nullptr ? categoryKey : "";
  r.charset = style.charset;
  r.extension = linkExtension != nullptr && linkExtension[0] != '\0' ? linkExtension : "html";
  if (output.directory != nullptr) r.outputDirectory = output.directory;
  r.iconSource = DataDirectory() + "/zuzudu/icons/";
  r.file = file;
  if (toMemory) {
    r.memory = *memory;
    r.room = capacity;
    *r.memory = '\0';
  }
  r.background = ViewRowColour(*info, info->backgroundColor, info->backgroundColorIndex);
  r.alternateColor = ViewRowColour(*info, info->alternateColor, info->alternateColorIndex);
  if (Status s = OpenRows(cursor, db, viewName, &r.key); s != 0) return s;
  ReadHtmlRows(r);
  const char* emptyText = style.emptyText;
  if (r.rowsWritten == 0 && !r.full && emptyText != nullptr && emptyText[0] != '\0') {
    r.row = "<tr><td width='100%'><i>" + std::string(emptyText) + "</i></td></tr>";
    Commit(r);
  }
  if (toMemory) *memory = r.memory;
  return 0;
}

}  // namespace vorta
