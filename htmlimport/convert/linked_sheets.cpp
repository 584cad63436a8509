/*
 * Finds the sheet a link element names, reads it whole from the package archive or a file, and
 * streams the cleaned text to the CSS driver. LoadLinkedStyleSheet picks the source, and both
 * loaders end in FeedStyleSheetText, which cuts the text into chunks or lines for a SheetFeeder.
 * The feeder carries pending bytes and flags from one Clean call to the next, so a rule may span
 * several lines. A closing Feed must follow the last Clean, or pending text without a final brace
 * is lost.
 */
#include "htmlimport/convert/linked_sheets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "files/zip/zipstor.h"
#include "foundation/base/logging.h"
#include "foundation/base/memory.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/convert/import_drivers.h"
#include "htmlimport/css/node_queries.h"
#include "platform/core/log.h"
#include "platform/os/os_file.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

constexpr std::size_t kPendingSize = 2048;   // the accumulation buffer
// Past this count a blank is a good place to cut, because it does not split a word. The margin up
// to the buffer's end gives such a blank room to turn up.
constexpr std::size_t kFeedAtBlank = 2000;   // pending count that feeds at the next blank
constexpr std::size_t kChunkSize = 2048;     // package chunks, file lines and reads
constexpr std::size_t kShortChunk = 100;

// The pending cleaned text and the cleaning flags; all reset at each feed.
class SheetFeeder {
 public:
  SheetFeeder(ImportHtmlContext* context, SheetSource source) : context_(context), source_(source) {}

  // One chunk or line, up to its end or a zero byte.
  void Clean(std::string_view text) {
    char previous = '\0';  // the chunk's previous byte, for the end of a comment
    for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
      const char c = text[i];
      if (inComment_) {
        if (c == '/' && previous == '*') inComment_ = false;
      } else if (c == '\t' || c == '\n' || (c == '\r' && source_ == SheetSource::Package)) {
        // A run of white space shrinks to one blank: "a", newline, tab, space, "b" comes out as "a
        // b".
        if (!lastBlank_) {
          Keep(' ');
          if (source_ == SheetSource::Package && DebugLevel > 2)
            LogMessage(0, "Added space at #2 (k=%d) '%.*s'", static_cast<int>(count_), static_cast<int>(count_),
                       pending_);
        }
      } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
        inComment_ = true;
        previous = '\0';
        ++i;  // the opener's "*" does not end the comment
        continue;
      } else if (!(c == ' ' && lastBlank_)) {
        Keep(c);
      }
      previous = c;
      // The last test keeps a byte free for the terminator: at 2,047 pending bytes Feed writes the
      // zero at index 2,047, the last in the buffer.
      if (c == '}' || (count_ > kFeedAtBlank && c == ' ') || count_ == kPendingSize - 1) Feed();
    }
  }

  void Feed() {
    if (count_ != 0) {
      pending_[count_] = '\0';
      // The driver's status is not kept, so a piece that fails to parse does not stop the pieces
      // after it.
      CurrentImportDrivers().parseCss(context_, nullptr, pending_, static_cast<std::uint32_t>(count_));
    }
    count_ = 0;
    inComment_ = false;
    lastBlank_ = false;
  }

 private:
  void Keep(char c) {
    pending_[count_++] = c;
    lastBlank_ = c == ' ';
  }

  ImportHtmlContext* context_;
  SheetSource source_;
  char pending_[kPendingSize] = {};
  std::size_t count_ = 0;
  bool inComment_ = false;
  bool lastBlank_ = false;
};

// The package entry's data in chunks that end at a '}' within 2,048 bytes;
// the last chunk ends at its last '}', and what follows it is dropped.
void FeedPackageData(SheetFeeder& feeder, std::string_view data) {
  while (!data.empty()) {
    while (!data.empty() && data.front() == ' ') data.remove_prefix(1);
    const std::size_t left = data.size();
    std::size_t chunk = left;
    if (left > kShortChunk) {
      chunk = kShortChunk;
      // Searches backwards so that the chunk takes in as many whole rules as fit. With 5,000 bytes
      // left and the last brace in reach at index 1,990, the chunk is 1,991 bytes and 3,009
      // remain. Without a brace above index 100 it stays at 100 bytes.
      for (std::size_t p = std::min(kChunkSize - 1, left - 1); p > kShortChunk; --p)
        if (data[p] == '}') {
          chunk = p + 1;
          break;
        }
    }
    feeder.Clean(data.substr(0, chunk));
    if (left <= kChunkSize) break;
    data.remove_prefix(chunk);
  }
  feeder.Feed();
}

bool IsWebAddress(std::string_view link) {
  return AsciiStartsWithNoCase(link, "http:") || AsciiStartsWithNoCase(link, "https:");
}

// A drive letter's colon or a leading backslash makes a path absolute; a leading forward slash
// does not.
bool IsAbsolute(std::string_view path) { return (path.size() > 1 && path[1] == ':') || path.starts_with('\\'); }

Status LoadFromPackage(ImportHtmlContext* context, ZipStorage* archive, const char* href) {
  std::string path(href);
  ZipStorageEntry* entry = ZipFindEntry(archive, path.data());
  if (entry == nullptr || ZipReadEntryByName(archive, entry, true) != 0) return 0;
  const std::uint8_t* data = ZipEntryData(entry);
  if (data == nullptr) return 0;
  FeedStyleSheetText(context, std::string_view(reinterpret_cast<const char*>(data), entry->size),
                     SheetSource::Package);
  return 0;
}

// The sheet's path: the link itself when absolute, else the base path
// followed by it. Web addresses, and relative links under a relative base,
// have none.
Status FilePath(const ImportHtmlContext* context, std::string_view link, char** path) {
  *path = nullptr;
  // Only one prefix is cut. In the editor case five characters go and the second slash stays, so
  // "../../css/a.css" becomes "/css/a.css"; otherwise "../css/a.css" becomes "css/a.css".
  if ((context->importFlags & import_html::kEditorFlag) != 0 && link.starts_with("../../")) link.remove_prefix(5);
  else if (link.starts_with("../")) link.remove_prefix(3);
  // The bounded length keeps the read inside the array even when the base path fills it without a
  // terminator.
  const std::string_view base(context->basePath, strnlen(context->basePath, sizeof context->basePath));
  if (AsciiStartsWithNoCase(link, "http") || (!IsAbsolute(link) && !IsAbsolute(base))) return lib::kBadTarget;
  const bool own = IsAbsolute(link);
  const std::size_t length = own ? link.size() : base.size() + link.size();
  // The caller owns this block and must free it against the same session, as LoadFromFile does.
  char* block = static_cast<char*>(
      KeldoAllocate(context->session, __LINE__, "html", static_cast<std::uint32_t>(length + 1), 1));
  if (block == nullptr) return lib::kNoMemory;
  // No separator is put between the two parts, so one must already end the base or begin the link.
  if (!own) std::memcpy(block, base.data(), base.size());
  std::memcpy(block + (own ? 0 : base.size()), link.data(), link.size());
  block[length] = '\0';
  *path = block;
  return 0;
}

Status LoadFromFile(ImportHtmlContext* context, const char* href) {
  char* path = nullptr;
  const Status status = FilePath(context, href, &path);
  if (status != 0) return status;
  std::FILE* raw = nullptr;
  const Status opened = OsOpenFile(path, "r", &raw);
  // Freed before the open's result is looked at, so neither outcome leaks the path.
  KeldoFree(context->session, __LINE__, "html", path);
  if (opened != 0 || raw == nullptr) return lib::kBadTarget;
  const OsFilePtr file(raw);
  std::string text;
  char piece[kChunkSize];
  // Pieces are joined before lines are sought, so a read that ends in mid-line does no harm.
  for (std::size_t n; (n = std::fread(piece, 1, sizeof piece, file.get())) > 0;) text.append(piece, n);
  FeedStyleSheetText(context, text, SheetSource::File);
  return 0;
}

}  // namespace

void FeedStyleSheetText(ImportHtmlContext* context, std::string_view text, SheetSource source) {
  SheetFeeder feeder(context, source);
  if (source == SheetSource::Package) {
    FeedPackageData(feeder, text);
    return;
  }
  while (!text.empty()) {
    const std::size_t feed = text.find('\n');
    // The newline stays with its line and becomes the blank that separates it from the next. npos
    // is tested first because npos + 1 wraps to 0 and the loop would never advance. Lines over
    // 2,047 bytes go in several pieces.
    const std::size_t line = std::min(feed == std::string_view::npos ? text.size() : feed + 1, kChunkSize - 1);
    feeder.Clean(text.substr(0, line));
    text.remove_prefix(line);
  }
  feeder.Feed();
}

Status LoadLinkedStyleSheet(ImportHtmlContext* context, HtmlNode* link) {
  if (context == nullptr || link == nullptr) return lib::kMissing;
  const char* rel = GetNodeAttributeValue(link, "rel");
  // A link without rel is treated as a style sheet. The whole value is compared, so a list of
  // several words loads nothing.
  if (rel != nullptr && !AsciiEqualNoCase(rel, "stylesheet")) return 0;
  const char* href = GetNodeAttributeValue(link, "href");
  if (href == nullptr) return lib::kBadTarget;
  KeldoSession* session = context->session;
  ZipStorage* archive = session != nullptr && session->state != nullptr ? session->state->packageArchive : nullptr;
  // With an archive open, a link that is no web address is looked up there only; a missing entry
  // does not fall back to a file.
  if (archive != nullptr && !IsWebAddress(href)) return LoadFromPackage(context, archive, href);
  return LoadFromFile(context, href);
}

}  // namespace vorta
