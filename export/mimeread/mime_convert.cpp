#include "export/mimeread/mime_convert.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "export/item/export_args.h"
#include "export/mimeread/mime_part_view.h"
#include "export/mimeread/mime_read_parts.h"
#include "export/mimeread/mime_text.h"
#include "files/attach/attach_names.h"
#include "files/attach/attachments.h"
#include "foundation/base/charsets.h"
#include "foundation/base/logging.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "htmlimport/entries/import_entries.h"
#include "htmlimport/entries/import_setup.h"
#include "platform/store/content/mime_part.h"
#include "platform/store/core/item.h"
#include "platform/text/charset_ids.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/item/object/item_hooks.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/fonts/note_fonts.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"
#include "script/session/rsx_base.h"

namespace vorta {

namespace {

constexpr std::uint16_t kTrialParse = 1;
constexpr std::size_t kSynchEntryMax = 256;
constexpr char kSynchList[] = "$AFSynchAtt";
constexpr char kUtf8Text[] = "CharEncoding='utf8' ";

std::uint16_t NoteCharset(const char* options) {
  char value[kOptionValueMax + 1] = {};
  const std::int32_t csid = GetOptionLongClamped(options, "CSID=", value, 0, 0xFFFF, 0);
  if (csid != 0) return static_cast<std::uint16_t>(csid);
  if (GetOption(options, "charset=", value) != 0) return CharsetIdFromName(value, kCharsetUtf8);
  return kCharsetUtf8;
}

// The text of the message: its HTML part, else its plain text read as HTML.
Status ReadMessageText(KeldoRTItem* item, bool allowRemote, char** text, std::uint32_t* length) {
  Status status = ReadMimeTextPart(item->noteHandle, item->fieldName, "text/html", allowRemote ? 1 : 0, 1, text,
                                   length);
  if (status == lib::kRemoteImages || (status == 0 && *length == 0)) {
    std::free(*text);
    status = ReadMimeTextPart(item->noteHandle, item->fieldName, "text/plain", 1, 1, text, length);
  }
  return status == lib::kRemoteImages ? lib::kInvalid : status;
}

// The note's attachments that the new rich text does not refer to stay in
// the note (an ordinary mail attachment never is referred to); with
// tracing on, each is named, with whether the synchronised list keeps it.
void TraceUnreferenced(KeldoRTItem* item, std::uint16_t charsetId) {
  if (DebugLevel == 0) return;
  AttachmentNameNode* list = nullptr;
  if (CollectAttachmentNames(item->ItemBase::session, item->noteHandle, charsetId, &list, false) != 0) {
    FreeAttachmentNames(list);
    return;
  }
  const std::uint16_t entries = ItemEntryCount(item->noteHandle, kSynchList);
  for (const AttachmentNameNode* node = list; node != nullptr; node = node->next) {
    bool listed = false;
    for (std::uint16_t i = 0; i < entries && !listed; ++i) {
      char entry[kSynchEntryMax + 1] = {};
      const std::uint16_t n = ItemGetEntry(item->noteHandle, kSynchList, i, entry, sizeof entry);
      listed = n == std::strlen(node->displayName) && AttachmentNameEquals(entry, node->displayName);
    }
    LogMessage(0, listed ? "ConvertFromMIMEBackend [line %d] Found attachment '%s' in synch list"
                         : "ConvertFromMIMEBackend [line %d] Keeping attachment '%s', not referenced",
               __LINE__, node->displayName);
  }
  FreeAttachmentNames(list);
}

// The files of the message after its text, each as the hotspot of the
// attachment of the note that holds it, as a script finds them (File 1
// ...). The note's attachments are the message's: those that kept part
// bodies went with the parts.
Status AppendMessageFiles(KeldoRTItem* item) {
  AttachmentNameNode* list = nullptr;
  Status status = CollectAttachmentNames(item->ItemBase::session, item->noteHandle, kCharsetUtf8, &list, false);
  for (const AttachmentNameNode* node = list; status == 0 && node != nullptr; node = node->next)
    status = KeldoRTChunk::AppendFileAttachment(item->defaultChunk, node->storedName, node->storedName,
                                                "AlreadyAttached=Yes");
  FreeAttachmentNames(list);
  return status;
}

// The parse that tells whether the import takes the HTML; nothing is kept.
Status TrialParse(KeldoRTItem* item, const char* text, std::uint32_t length, const char* options) {
  KeldoSession* session = item->ItemBase::session;
  ImportContextPtr context = NewImportContext(session);
  auto state = std::make_unique<OperationState>();
  if (context == nullptr || state == nullptr) return lib::kNoMemory;
  state->session = session;
  state->item = item;
  return ImportHtmlTextToRichText(text, length, options, state.get(), context.get(), kTrialParse);
}

}  // namespace

Status ConvertFromMIMEBackend(KeldoRTItem* item, NoteHandle, const char*, const char* options, std::uint32_t,
                              const char*, std::uint32_t) {
  if (item == nullptr || item->state == nullptr || item->fieldName == nullptr) return lib::kInvalid;
  KeldoSession* session = item->ItemBase::session;
  DebugLevel = GetDebugLevel(session);
  DeleteDefaultChunk(item);
  item->state->containerType = kContainerRichText;
  const char* given = options != nullptr ? options : "";
  const std::uint16_t charsetId = NoteCharset(given);
  MimeCharsetOption().clear();
  char value[kOptionValueMax + 1] = {};
  const bool allowRemote = GetOptionYesNo(given, "AllowRemoteImages=", value, 1) != 0;
  char* raw = nullptr;
  std::uint32_t length = 0;
  Status status = ReadMessageText(item, allowRemote, &raw, &length);
  // A message without any text (only files or messages) is an empty text;
  // a value that is no message stays as it is.
  MimePart first;
  if ((status == lib::kMissing || status == walk::kEnd) && MimePartRead(item->noteHandle, item->fieldName, 0, &first) == 0)
    status = 0;
  const std::unique_ptr<char, decltype(&std::free)> text(raw, &std::free);
  bool importRefused = false;
  if (status == 0) {
    // Zero bytes carry nothing; the text ends at its length.
    if (raw != nullptr) length = static_cast<std::uint32_t>(std::remove(raw, raw + length, '\0') - raw);
    if (raw != nullptr) raw[length] = '\0';
    status = ReadMimeAttachmentParts(item->noteHandle, item->fieldName, nullptr, session);
    Status imageStatus = 0;
    // The import takes the message's pictures for its cid: references.
    const std::unique_ptr<MimeImageNode, decltype(&FreeMimeImageList)> images(
        ReadMimeImageParts(item->noteHandle, item->fieldName, nullptr, &imageStatus, session), &FreeMimeImageList);
    status = imageStatus;
    // The reader made the text UTF-8 from the part's own set: the import
    // reads it so when the caller gives no options.
    const std::string importOptions = EmptyText(options) ? std::string(kUtf8Text) : MimeImportKeywords(given);
    if (length != 0 && status != lib::kMimeRefused) {
      status = TrialParse(item, raw, length, importOptions.c_str());
      importRefused = status != 0;
    }
    if (status == lib::kMimeRefused) {
      item->isConnected = 0;
      return lib::kMimeRefused;
    }
    if (status == 0) {
      // The files the parts kept long bodies in go with the parts.
      const std::vector<std::string> bodyFiles = PartBodyFiles(item->noteHandle, item->fieldName);
      status = CreateBlankRichTextItem(item);
      if (status == 0) {
        DetachPartBodyFiles(item->noteHandle, bodyFiles);
        item->isConnected = 1;
        (void)LoadFontTable(item);
        char mimeBody[] = "mime.htm";
        (void)DetachFileByName(item->noteHandle, mimeBody, sizeof mimeBody, false);
        EnsureDefaultChunk(item);
        ReaimDefaultChunk(item);
        if (length != 0 && item->defaultChunk != nullptr) {
          item->defaultChunk->side->mimeImageParts = images.get();
          status = CurrentItemHooks().appendHtmlAtChunk(item->defaultChunk, "IN", raw, importOptions.c_str());
          item->defaultChunk->side->mimeImageParts = nullptr;
        }
        if (status == 0 && item->defaultChunk != nullptr) status = AppendMessageFiles(item);
        TraceUnreferenced(item, charsetId);
        if (status == 0) return 0;
        // A body the import could not convert is no empty body: the
        // failure goes to the caller, not only to the item.
        item->lastStatus = status;
        LogMessage("Vorta: Unable to convert from named MIME field");
        return lib::kMimeRefused;
      }
    }
  }
  LogMessage("Vorta: Unable to convert from named MIME field");
  item->lastStatus = status;
  // A text the import refuses is not dropped as if there were none: the
  // part stays as it is, and the caller learns that it was refused (the
  // import noted why).
  return importRefused ? lib::kMimeRefused : 0;
}

void DeleteDefaultChunk(KeldoRTItem* item) {
  KeldoRTChunk* chunk = item->defaultChunk;
  item->defaultChunk = nullptr;
  if (chunk == nullptr) return;
  if (RSXBase* object = ChunkObject(chunk); object != nullptr) object->Destroy(1);
}

const char* DefaultAttachmentIconUrl(KeldoRTItem*, const char*) { return "/icons/fileatt.gif"; }

Status NoAttachmentIconUrl(KeldoRTItem*, const char*) { return 0; }

}  // namespace vorta
