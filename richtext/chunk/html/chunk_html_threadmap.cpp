// The thread map of a mail document: the documents of its thread around
// the current one, as links, with an optional table-of-contents link.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/codecs/base64.h"
#include "files/disk/disk_dirs.h"
#include "files/disk/image_file.h"
#include "foundation/base/options.h"
#include "foundation/elements/fonts/font_table.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/html/chunk_html_out.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/chunk/object/rtchunk.h"

namespace vorta {

namespace {

// The table-of-contents icon: a 30 x 30 PNG image.
constexpr char kTocIcon[] =
    "iVBORw0KGgoAAAANSUhEUgAAAB4AAAAeCAYAAAA7MK6iAAAATElEQVR42mNgQAIabj3/GWgE8JpNV4tBAgOBMRzx69cvmmCCQT1q"
    "8cixmFqpdzSoR+N4NKhH43g0jkfjeDSORy0eRBYPmgb9sO87AQCBunF9SX9ajgAAAABJRU5ErkJggg==";

// Turns the option value into the number of entries the map may write. "Full" gives 100, which is
// above the cap of 30 on numeric values. "2" is raised to 3, "12" stays 12 and "50" drops to 30;
// text without leading digits, zero and negative numbers all give 15.
std::uint32_t MaximumEntries(const char* value) {
  if (AsciiEqualNoCase(value, "Full")) return 100;
  char digits[16] = {};
  std::snprintf(digits, sizeof digits, "%s", value);
  const long n = std::strtol(digits, nullptr, 10);
  if (n <= 0) return 15;
  if (n < 3) return 3;
  return n > 30 ? 30 : static_cast<std::uint32_t>(n);
}

// The item's default text face, a symbol face replaced when asked.
std::string DefaultFace(const RenderContext* c, const KeldoRTItem* item) {
  // The zeroed buffer doubles as the "no face" answer: without an item or its state it stays empty
  // and Arial is used.
  char face[kFontFaceNameSize] = {};
  if (item != nullptr && item->state != nullptr)
    FontNameForId(&item->state->fontTable, item->state->defaultText[4], face);
  std::string name = face[0] != '\0' ? face : "Arial";
  const bool symbol = AsciiStartsWithNoCase(face, "Wingding") || AsciiEqualNoCase(face, "Webdings") ||
                      AsciiEqualNoCase(face, "Symbol");
  // The substitute needs all three conditions, so a symbol face is kept when the flag is off or
  // slot 5 holds no name. The prefix test above also catches longer names such as "Wingdings 2".
  if (symbol && (c->flags6 & rf6::kReplaceWingdings) != 0 && c->substituteFonts[5][0] != '\0')
    name = c->substituteFonts[5];
  return name;
}

void SaveTocIcon(RenderContext* c) {
  if (c->imageDirectory != nullptr) CreateDirectoryPath(c->imageDirectory);
  const std::string dir = std::string(c->basePath) + "/icons";
  // A zero result counts as failure here, and no icon is written.
  if (CreateDirectoryPath(dir.c_str()) == 0) return;
  std::uint8_t bytes[sizeof kTocIcon];
  // The length leaves out the literal's closing NUL. The target is as long as the base64 text,
  // which is ample because four characters decode to at most three bytes.
  const std::uint32_t n = Base64Decode(kTocIcon, bytes, sizeof kTocIcon - 1, sizeof bytes);
  WriteBytesToFile((dir + "/tocicon.gif").c_str(), bytes, n);
}

}  // namespace

// Writes nothing without an export state or a thread list. Otherwise it opens a div and a span,
// finds the current document in the list and writes the links; both exits after that point must
// close the span and the div.
void WriteThreadMap(DocumentOut& out, const char*, const char* threadmapValue) {
  RenderContext* c = out.c;
  const RenderExportState* state = c->run.document.exportState;
  if (state == nullptr || state->threads == nullptr) return;
  const std::uint32_t maximum = MaximumEntries(threadmapValue);
  auto* chunk = static_cast<KeldoRTChunk*>(c->run.document.chunk);
  const KeldoRTItem* item = chunk != nullptr ? chunk->item : nullptr;
  const std::uint8_t size = item != nullptr && item->state != nullptr ? item->state->defaultText[7] : 10;
  // The size becomes a percentage, ten for each unit: 12 gives 120%, and the fallback of 10 gives
  // 100%.
  out.putf("<div><br /><hr style='width:100%%' /><span style='font-size: %ld%%; font-family: ",
           static_cast<long>(size) * 10);
  out.putEscaped(DefaultFace(c, item));
  out.put(", sans-serif;'>");

  const bool mime = c->mimeMode != 0;
  const bool toc = c->includeToc != 0;
  // The icon file is only needed where the page refers to it by path; a mime document uses a cid
  // reference instead.
  if (!mime && (c->flags5 & rf5::kEpubPage) == 0 && toc) SaveTocIcon(c);

  // The top entry and the current one, with the steps between them.
  const ThreadMapEntry* top = nullptr;
  const ThreadMapEntry* current = nullptr;
  std::uint32_t steps = 0;
  for (const ThreadMapEntry* e = state->threads; e != nullptr; e = e->next) {
    // An entry at or above the top's level starts a new thread, so the count restarts. With levels
    // 0, 1, 2, 0, 1 and the last entry current, top is the fourth entry and steps is 1.
    if (top == nullptr || e->level <= top->level) {
      top = e;
      steps = 0;
    } else {
      ++steps;
    }
    // Tested after the top is updated, so an entry that opens a thread can be both top and
    // current.
    if ((e->flags & kThreadEntryUsable) != 0 && c->run.document.hasOriginatorId != 0 &&
        std::memcmp(e->unid, c->run.document.originatorId, 16) == 0) {
      current = e;
      break;
    }
  }
  // The current document is not in the list: the block is closed with no links in it.
  if (current == nullptr) {
    out.put("</span></div>");
    return;
  }
  const ThreadMapEntry* start = top;
  if (steps > maximum / 2)
    for (std::uint32_t i = 0; i < maximum / 2 && start != current; ++i) start = start->next;

  const char* extension = c->extension[0] != '\0' ? c->extension : ".html";
  const char* prefix = c->documentOwn.linkPrefix != nullptr ? c->documentOwn.linkPrefix : "";
  if (toc) {
    const char* icon = mime ? "cid:_a_tocicon" : "icons/tocicon.gif";
    out.put("<a href=\"");
    if (prefix[0] == '\0') {
      out.put("toc");
    } else {
      // The prefix loses its last character before the extension is added, so "a/b/" yields
      // "a/b.html". It is not empty in this branch, so the subtraction cannot wrap.
      out.putEscaped(std::string_view(prefix, std::strlen(prefix) - 1));
    }
    out.putEscaped(extension);
    out.putf("\"><img src=\"%s\" height=\"16\" width=\"16\" alt=\"Table of Contents\" style=\"border:none;\" />"
             "Table of Contents</a><br /><br />",
             icon);
  }
  // XML predefines no nbsp entity, so XML output needs the numeric form. Both strings already hold
  // entities and must go through put, since putEscaped would escape their ampersands again.
  const char* indent = (c->flags3 & rf3::kXmlEntities) != 0 ? "&#160;&#160;&#160;" : "&nbsp;&nbsp;&nbsp;";
  const char* mark = (c->flags3 & rf3::kXmlEntities) != 0 ? "&#160;&lt;&lt;&lt;" : "&nbsp;&lt;&lt;&lt;";
  std::uint32_t written = 0;
  for (const ThreadMapEntry* e = start; e != nullptr && written < maximum; e = e->next) {
    // The map ends where the next thread begins. The comparison is with top, not start, as start
    // may lie deeper; start itself is exempt because it can be top, whose own level would end the
    // loop at once.
    if (e != start && e->level <= top->level) break;
    for (std::uint16_t i = 0; i < e->level; ++i) out.put(indent);
    out.put("<a href=\"");
    out.putEscaped(prefix);
    // The id's words are printed as 1, 0, 3, 2, each as eight hex digits, giving a 32-digit name.
    out.putf("%08X%08X%08X%08X", e->unid[1], e->unid[0], e->unid[3], e->unid[2]);
    out.putEscaped(extension);
    out.put("\">");
    // An unusable or untitled entry still gets its link and counts towards the maximum.
    const bool titled = (e->flags & kThreadEntryUsable) != 0 && e->title != nullptr && e->title[0] != '\0';
    out.putEscaped(titled ? e->title : "No Title");
    if (e == current) out.put(mark);
    out.put("</a><br />");
    ++written;
  }
  // put copies bytes without formatting, so the percent sign stands single here, unlike in the
  // putf call that opens the block.
  out.put("</span><hr style='width:100%' /><br /></div>");
}

}  // namespace vorta
