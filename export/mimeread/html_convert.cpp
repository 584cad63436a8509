// The HTML of a field of the note imported in place of an item's content.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "export/mimeread/mime_convert.h"
#include "export/mimeread/mime_text.h"
#include "foundation/base/logging.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/data/database.h"
#include "foundation/data/design_lookup.h"
#include "platform/core/log.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/xlate.h"
#include "richtext/item/object/item_hooks.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/reader/content_walk.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/fonts/note_fonts.h"

namespace vorta {

namespace {

using HeapText = std::unique_ptr<char, decltype(&std::free)>;

void TraceStep(const char* step) {
  if (DebugLevel > 2) LogMessage(0, "DBG CvtFromHtmlBckEnd: %s", step);
}

// The "$FileData" of the file resource (or style sheet) the option names,
// whatever its length; empty without one.
std::string ReadStyleSheet(KeldoRTItem* item, const char* options) {
  char name[kOptionValueMax + 1] = {};
  if (GetOption(options, "UseStyleSheet=", name) == 0 || name[0] == '\0') return {};
  KeldoSession* session = item->ItemBase::session;
  DbHandle db = item->dbHandle;
  if (db == 0 && NoteGetHeader(item->noteHandle, NoteMember::Db, &db) != 0) return {};
  NoteId id = 0;
  if (FindFileResourceNote(session, db, name, &id) == 0 && FindStyleSheetNote(session, db, name, &id) == 0) return {};
  NoteHandle note = 0;
  if (NoteOpen(db, id, 0, &note) != 0) return {};
  char* buffer = nullptr;
  std::uint32_t length = 0;
  const Status read = ReadCompositeItemContent(note, "$FileData", &buffer, &length, 0, 1, 1, 1);
  NoteClose(note);
  const HeapText owned(buffer, &std::free);
  if (read != 0 || buffer == nullptr) return {};
  return std::string(buffer, strnlen(buffer, length));
}

// Text read in the platform's set, made UTF-8 and read by the import as
// such: read in any other set, every letter beyond ASCII came out garbled.
void AsUtf8Source(std::string* html, std::string* keywords) {
  *html = FromPlatform(*html);
  char value[kOptionValueMax + 1] = {};
  if (GetOption(keywords->c_str(), "CharEncoding=", value) != 0 || GetOption(keywords->c_str(), "Charset=", value) != 0)
    return;
  if (!keywords->empty()) *keywords += ' ';
  *keywords += "Charset='UTF-8'";
}

// The source field's HTML: the text of rich text, of a text item, or the
// HTML part of a MIME item, whose charset joins the import's keywords.
// False when the field cannot be read (the reason noted).
bool ReadSourceHtml(KeldoRTItem* item, const char* field, std::string* html, std::string* keywords) {
  const NoteHandle note = item->noteHandle;
  if (note == 0 || field == nullptr || !ItemExists(note, field)) {
    NoteFailure(item->ItemBase::session, field != nullptr ? field : "",
                "the document has no field of that name to read the HTML from");
    return false;
  }
  const std::uint16_t type = GetItemType(note, field);
  char* buffer = nullptr;
  std::uint32_t length = 0;
  Status status = 0;
  if (type == kItemTypeRichText) {
    status = ReadCompositeItemContent(note, field, &buffer, &length, 0, 0, 0, 0);
    if (buffer != nullptr) length = static_cast<std::uint32_t>(strnlen(buffer, length));
  } else if (type == kItemTypeMimePart) {
    status = ReadMimeTextPart(note, field, "text/html", 1, 1, &buffer, &length);
    if (status == 0) *keywords = MimeImportKeywords(keywords->c_str());
  } else {
    std::string text(0xFFFF, '\0');
    const std::uint16_t n = ItemGetTextJoined(note, field, text.data(), static_cast<std::uint16_t>(text.size()), ',');
    text.resize(n);
    *html = std::move(text);
    AsUtf8Source(html, keywords);
    return true;
  }
  const HeapText owned(buffer, &std::free);
  if (status != 0) {
    NoteFileError(item->ItemBase::session, field, status);
    return false;
  }
  html->assign(buffer != nullptr ? buffer : "", length);
  if (type == kItemTypeRichText) AsUtf8Source(html, keywords);
  return true;
}

// The options, extended by the local resource prefix when there is one.
std::string ImportOptions(const char* options, std::uint32_t optionsLength, const char* prefix,
                          std::uint32_t prefixLength) {
  std::string text = options == nullptr ? std::string()
                     : optionsLength != 0 ? std::string(options, strnlen(options, optionsLength))
                                          : std::string(options);
  if (prefix == nullptr || prefix[0] == '\0') return text;
  const std::string value(prefix, prefixLength != 0 ? strnlen(prefix, prefixLength) : std::strlen(prefix));
  if (!text.empty()) text += ' ';
  text += "LocalResourcePrefix=" + QuoteOptionValue(value);
  return text;
}

// The item as it was before it is emptied, for the import's picture reuse:
// a picture the HTML names by its element address in this item is copied
// from here rather than linked.
class FormerRecords {
 public:
  explicit FormerRecords(KeldoRTItem* item)
      : item_(item), records_(CreateParsedItem(item, 0, 0, nullptr, 0, 0, item->noteHandle, item->fieldName)) {
    item_->state->importRecords[1] = records_;
  }
  ~FormerRecords() {
    item_->state->importRecords[1] = nullptr;
    if (records_ == nullptr) return;
    FreeParsedItem(item_->ItemBase::session, records_);
    KeldoFree(item_->ItemBase::session, __LINE__, "rtproc2", records_);
  }
  FormerRecords(const FormerRecords&) = delete;
  FormerRecords& operator=(const FormerRecords&) = delete;

 private:
  KeldoRTItem* item_;
  ParsedItem* records_;
};

}  // namespace

Status ConvertFromHTMLBackend(KeldoRTItem* item, NoteHandle, const char* fieldName, const char* options,
                              std::uint32_t optionsLength, const char* prefix, std::uint32_t prefixLength) {
  if (item == nullptr || item->state == nullptr) return lib::kInvalid;
  DebugLevel = GetDebugLevel(item->ItemBase::session);
  std::string importOptions = ImportOptions(options, optionsLength, prefix, prefixLength);
  const std::string styleSheet = ReadStyleSheet(item, importOptions.c_str());
  DeleteDefaultChunk(item);
  std::string html;
  if (!ReadSourceHtml(item, fieldName, &html, &importOptions)) return lib::kInvalid;
  // The style sheet goes with the HTML, ahead of it, whatever its length.
  if (!styleSheet.empty()) html.insert(0, "<style>" + styleSheet + "</style>");
  const FormerRecords former(item);
  TraceStep("#4 Before CreateBlankRichTextItem");
  if (const Status blank = CreateBlankRichTextItem(item); blank != 0) return lib::kInvalid;
  TraceStep("#5 After CreateBlankRichTextItem");
  item->isConnected = 1;
  (void)LoadFontTable(item);
  EnsureDefaultChunk(item);
  ReaimDefaultChunk(item);
  if (item->defaultChunk == nullptr) return lib::kInvalid;
  TraceStep("#6 Before AppendHTML(BodyContext)");
  const Status status = html.empty() ? 0
                                     : CurrentItemHooks().appendHtmlAtChunk(item->defaultChunk, "IN", html.c_str(),
                                                                            importOptions.c_str());
  TraceStep("#7 Before ReleaseItems");
  return status;
}

}  // namespace vorta
