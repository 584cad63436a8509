/*
 * Writes the address of a linked database, view or document from the ten words of a link.
 * BuildLinkFileName appends database, view and document parts in that order and returns as soon as
 * the last one present is done. Render flags, the extension and the presence of an output file
 * decide whether the result is a web path with open commands or a file name. The output text is
 * only appended to, so a prefix the caller has put there survives.
 */
#include "render/links/link_file_name.h"

#include <cstdio>
#include <string_view>

#include "foundation/base/le_bytes.h"
#include "platform/text/ascii_case.h"
#include "render/images/picture_group.h"

namespace vorta {

namespace {

// Eight digits and the NUL fill the buffer. Zero padding gives each id a fixed width, 16 digits
// for a replica and 32 for a view or document, which the event route relies on when it cuts ids at
// 32.
void AppendHexWords(std::string* out, std::initializer_list<std::uint32_t> words) {
  char text[9];
  for (const std::uint32_t w : words) {
    std::snprintf(text, sizeof text, "%08X", w);
    *out += text;
  }
}
// Within each pair the second word is written first: w[0] = 1 and w[1] = 2 give
// "0000000200000001". View and document ids swap each of their two pairs the same way.
void Replica(std::string* out, const LinkWords& l) { AppendHexWords(out, {l.w[1], l.w[0]}); }
void View(std::string* out, const LinkWords& l) { AppendHexWords(out, {l.w[3], l.w[2], l.w[5], l.w[4]}); }
void Note(std::string* out, const LinkWords& l) { AppendHexWords(out, {l.w[7], l.w[6], l.w[9], l.w[8]}); }

// The index is 0 for a database, 1 for a view and 2 for a document.
const char* Command(const RenderContext* c, int which, const char* standard) {
  const char* given = c->openCommands[which];
  return given != nullptr ? given : standard;
}

}  // namespace

bool LinkViewPresent(const LinkWords& l) { return (l.w[2] | l.w[3] | l.w[4] | l.w[5]) != 0; }
bool LinkNotePresent(const LinkWords& l) { return (l.w[6] | l.w[7] | l.w[8] | l.w[9]) != 0; }

// Reads 40 bytes. A null link gives zero words, which count as no view and no document.
LinkWords ReadLinkWords(const std::uint8_t* link) {
  LinkWords l;
  if (link != nullptr)
    for (int i = 0; i < 10; ++i) l.w[i] = GetU32(link, static_cast<std::size_t>(4 * i));
  return l;
}

Status BuildLinkFileName(const LinkWords& l, std::string* out, std::uint16_t, std::uint16_t, const RenderContext* c,
                         std::uint32_t* fileLink, std::uint32_t plainIds) {
  const bool plim = (c->flags5 & rf5::kPlimLinksPreset) != 0;
  if (fileLink != nullptr) *fileLink = !plim && c->run.outputFile != nullptr ? 1 : 0;
  // With a null fileLink both this and fileClear are false, so neither the file rules nor the web
  // path's slash before the view apply.
  const bool fileSet = fileLink != nullptr && *fileLink != 0;
  const bool fileClear = fileLink != nullptr && *fileLink == 0;
  const std::string_view ext(c->extension);
  const bool exportName = fileSet && (AsciiStartsWithNoCase(ext, ".htm") || AsciiStartsWithNoCase(ext, ".eml") ||
                                      AsciiStartsWithNoCase(ext, ".mht"));
  const bool epub = (c->flags5 & rf5::kEpubPage) != 0;
  const bool collection = c->run.exportCollection != nullptr;
  const bool documentEvents = (c->flags1 & rf1::kLinkEventDoc) != 0;
  const bool relative = (c->flags2 & rf2::kRelativeDoclinks) != 0;
  const bool viewPresent = LinkViewPresent(l), notePresent = LinkNotePresent(l);
  // Database part.
  if (relative && (fileLink == nullptr || fileSet)) {
    // A relative address names the database only when nothing else is linked; a view or document
    // goes without it.
    if (!viewPresent && !notePresent) {
      Replica(out, l);
      if (!collection && !ext.empty()) {
        *out += ext;
        return 0;
      }
    }
  } else if (c->basePath[0] != '\0' && RenderReplicaId(c) == ReplicaId{{l.w[0], l.w[1]}} && !documentEvents &&
             !collection) {
    *out += '/';
    *out += c->basePath;
  } else if (!epub && !collection) {
    if (plainIds != 0) {
      Replica(out, l);
    } else {
      *out += "__";
      Replica(out, l);
      *out += ".rzd";
    }
  }
  // The database alone.
  if (!viewPresent && !notePresent) {
    if (!exportName) *out += plainIds == 0 ? std::string(Command(c, 0, "?OpenDatabase")) : std::string(ext);
    return 0;
  }
  // View part.
  if (!epub && !collection && fileClear) *out += '/';
  // A collection's package names the page of a document by the document
  // alone, as an exported file is named.
  const bool byDocument = (epub && collection) || (!epub && exportName);
  // A missing view is written as '0' to keep the document in third place, as in
  // "__ID.rzd/0/N?OpenDocument". Where the document alone names the page, the view is left out.
  if (!(byDocument && notePresent)) {
    if (!viewPresent) *out += '0';
    else View(out, l);
  }
  if (exportName && !notePresent) {
    *out += ext;
    return 0;
  }
  if (notePresent) {
    if (!epub && !collection && (fileLink == nullptr || fileClear)) *out += '/';
    Note(out, l);
    if (!epub && !collection && !exportName) {
      if (plainIds == 0) *out += Command(c, 2, "?OpenDocument");
      return 0;
    }
    // An empty extension falls back to ".html", while the word "none" leaves the name without any.
    if (ext.empty()) *out += ".html";
    else if (!AsciiEqualNoCase(ext, "none")) *out += ext;
    return 0;
  }
  if (plainIds == 0) *out += Command(c, 1, "?OpenView");
  else *out += ext;
  return 0;
}

}  // namespace vorta
