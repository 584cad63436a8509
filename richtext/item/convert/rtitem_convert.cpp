// The item's conversions from MIME and HTML: the script methods
// ConvertFromMime, ConvertFromMimeBackend and ConvertFromHTML.
#include "richtext/item/convert/rtitem_convert.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "foundation/base/logging.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/data/database.h"
#include "platform/core/memory.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/item/connect/rtitem_text.h"
#include "richtext/item/object/item_args.h"
#include "richtext/item/object/item_hooks.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/fonts/note_fonts.h"
#include "script/classes/error_table.h"
#include "script/session/arg_slots.h"

namespace vorta {

namespace {

constexpr std::size_t kSourceFieldChars = 32;
constexpr std::uint32_t kMimeOpenFlags = 0x2000000;
constexpr std::uint32_t kAllowRemote = 1;
constexpr std::uint32_t kHtmlFromPlain = 1;

// The first 32 characters of a source field name.
std::string SourceField(const char* name) { return std::string(name).substr(0, kSourceFieldChars); }

// The source note of ConvertFromMime, closed with the object.
class SourceNote {
 public:
  ~SourceNote() {
    if (note_ != 0 || db_ != 0) CloseNoteAndDatabase(db_, note_);
  }
  Status Open(KeldoRTItem* item, const char* server, const char* path, NoteId id, const Unid* unid) {
    KeldoSession* session = item->ItemBase::session;
    if (unid != nullptr)
      return OpenDatabaseAndNoteByUnid(session, server, path, unid, &db_, &note_, 0, item->autoDecrypt,
                                       item->decryptState);
    return OpenDatabaseAndDesignElement(session, server, path, id, nullptr, nullptr, nullptr, &db_, &note_,
                                        kMimeOpenFlags, item->autoDecrypt, item->decryptState);
  }
  NoteHandle note() const { return note_; }

 private:
  DbHandle db_ = 0;
  NoteHandle note_ = 0;
};

// The HTML text of the MIME item into the item's rich text: a blank
// item, then the HTML imported through the default chunk.
void ImportMimeHtml(KeldoRTItem* item, NoteHandle source, const std::string& field, const char* options) {
  KeldoSession* session = item->ItemBase::session;
  char* partType = session->WorkText;
  if (NoItemText(options) || GetOption(options, "MimePart=", partType) == 0 || partType[0] == '\0')
    std::strcpy(partType, "text/html");
  const std::string type = partType;
  char* text = nullptr;
  std::uint32_t length = 0;
  // Remote images allowed, plain text read as HTML; the text is the reader's heap block.
  if (CurrentItemHooks().readMimeTextPart(source, field.c_str(), type.c_str(), kAllowRemote, kHtmlFromPlain, &text,
                                          &length) != 0) {
    std::free(text);
    LogMessage("Vorta: Unable to convert from named MIME field");
    return;
  }
  const std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
  // The item gets its new content only once there is content to give it.
  if (const Status blank = CreateBlankRichTextItem(item); blank != 0) {
    item->lastStatus = blank;
    item->errorToRaise = script_error::kApiError;
    return;
  }
  item->isConnected = 1;
  (void)LoadFontTable(item);
  EnsureDefaultChunk(item);
  ReaimDefaultChunk(item);
  if (text == nullptr) return;
  char* end = std::remove(text, text + length, '\0');
  *end = '\0';
  if (end != text && item->defaultChunk != nullptr)
    CurrentItemHooks().appendHtmlAtChunk(item->defaultChunk, "IN", text,
                                         CurrentItemHooks().mimeImportKeywords(options).c_str());
}

}  // namespace

// ConvertFromMime(Server, FilePath, IdStr, Fieldname, CreateFlag?, Properties?).
void ConvertFromMimeMethod(KeldoRTItem* item, RsxMethodCall* call) {
  const char* serverText = FillArgSlot(item, 1, ItemMethodArg(call, 0));
  const std::string server = serverText != nullptr ? serverText : "";
  const char* path = FillArgSlot(item, 2, ItemMethodArg(call, 1));
  const char* idText = FillArgSlot(item, 3, ItemMethodArg(call, 2));
  const char* field = FillArgSlot(item, 4, ItemMethodArg(call, 3));
  NoteId id = 0;
  Unid unid;
  const IdTextKind kind = idText != nullptr ? ReadIdText(idText, &id, &unid) : IdTextKind::Refused;
  if (NoItemText(path) || kind == IdTextKind::Refused || NoItemText(field)) {
    item->errorToRaise = script_error::kNotRichText;
    ReleaseArgStrings(item, 1, 4);
    return;
  }
  const char* options = call->count > 5 ? FillArgSlot(item, 5, ItemMethodArg(call, 5)) : nullptr;
  const std::string source = SourceField(field);
  SourceNote note;
  if (note.Open(item, server.c_str(), path, id, kind == IdTextKind::Unid ? &unid : nullptr) == 0 &&
      ItemExists(note.note(), source)) {
    ImportMimeHtml(item, note.note(), source, options);
  }
  ReleaseArgStrings(item, 1, 5);
}

// ConvertFromMimeBackend(Handle, Fieldname, CreateFlag?, Properties?): the
// item attached to an item of the note as it is stored.
void ConvertFromMimeBackendMethod(KeldoRTItem* item, RsxMethodCall* call) {
  if (item->state != nullptr) item->state->emptyRunAppended = 0;
  ConnectBackendMethod(item, call);
  // Rich text and MIME connect; another kind of item is no rich text.
  if (item->isConnected == 0 && item->errorToRaise == 0 && item->fieldName != nullptr && item->noteHandle != 0 &&
      ItemExists(item->noteHandle, item->fieldName))
    item->errorToRaise = script_error::kItemNotRichText;
}

// ConvertFromHTML(Fieldname, HTMLProperties): the field's text as HTML
// becomes the item's content.
void ConvertFromHtmlMethod(KeldoRTItem* item, RsxMethodCall* call) {
  const char* field = FillArgSlot(item, 1, ItemMethodArg(call, 0));
  const std::string source = SourceField(!NoItemText(field) ? field : (item->fieldName != nullptr ? item->fieldName : ""));
  const char* optionText = FillArgSlot(item, 2, ItemMethodArg(call, 1));
  const std::string options = optionText != nullptr ? optionText : "";
  ReleaseArgStrings(item, 1, 2);
  const Status status =
      CurrentItemHooks().convertFromHtml(item, item->noteHandle, source.c_str(), options.c_str(), 0, nullptr, 0);
  if (status != 0) {
    item->lastStatus = status;
    item->errorToRaise = status == lib::kNotBuilt ? script_error::kFeatureNotAvailable : script_error::kApiError;
  }
}

}  // namespace vorta
