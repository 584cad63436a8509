// Between the header block and the body: the native-MIME shortcuts, the
// note's "MIME_Version" and "$MessageID" items, the target item and the
// prepared files.
#include "export/mime/mime_identity.h"

#include <cstring>
#include <string>
#include <vector>

#include "export/mime/mime_header_block.h"
#include "export/mime/mime_setup.h"
#include "export/mimeread/mime_part_view.h"
#include "export/mimeread/mime_write.h"
#include "files/attach/attach_names.h"
#include "files/attach/attachments.h"
#include "foundation/base/status.h"
#include "platform/core/settings.h"
#include "platform/ods/ods.h"
#include "platform/store/content/mime_part.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"
#include "platform/text/charset_ids.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/record_chain.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

constexpr std::uint16_t kRfc822Text = 1282;
constexpr std::uint16_t kText = 1280;
constexpr std::uint16_t kSummary = 4;
// The right-hand sides of generated ids: the journal report generator,
// and the word when no domain is known.
constexpr char kJournalHost[] = "journal.report.generator";
constexpr char kFallbackHost[] = "localhost";

std::uint16_t ItemType(const MimeState& s) {
  BlockId item, value;
  std::uint16_t type = 0;
  std::uint32_t length = 0;
  const char* name = s.item->fieldName != nullptr ? s.item->fieldName : "";
  if (ItemInfo(s.item->noteHandle, name, static_cast<std::uint16_t>(std::strlen(name)), &item, &type, &value,
               &length) != 0)
    return IsMimeTarget(s) ? item_type::kMimePart : item_type::kComposite;
  return type;
}

void Keep(MimeState& s, Status status) {
  if (status != 0 && s.keptStatus == 0) s.keptStatus = status;
}

// The RFC 822 text descriptor in memory form (structure 675).
struct Rfc822TextFields {
  std::uint16_t version = 0;
  std::uint32_t flags = 0;
  std::uint16_t textLength = 0;
  std::uint16_t nameLength = 0;
  std::uint16_t delimiterLength = 0;
  std::uint16_t bodyLength = 0;
};

// The descriptor in stored form, then the native text and the header.
void WriteMimeVersionItem(MimeState& s) {
  constexpr std::string_view kVersionText = "1.0MIME-Version: 1.0\r\n";
  const std::uint16_t storedLength = OdsLength(ods::kRfc822Text);
  Rfc822TextFields fields;
  fields.version = storedLength;
  fields.flags = 10;
  fields.textLength = 3;
  fields.nameLength = 12;
  fields.delimiterLength = 2;
  fields.bodyLength = 5;
  std::vector<std::uint8_t> value(storedLength + kVersionText.size());
  std::uint8_t* at = value.data();
  if (const Status st = OdsWrite(ods::kRfc822Text, &at, &fields, 1); st != 0) return Keep(s, st);
  std::memcpy(value.data() + storedLength, kVersionText.data(), kVersionText.size());
  NoteHandle note = s.item->noteHandle;
  ItemDelete(note, "MIME_Version", 12);
  Keep(s, ItemAppend(note, kSummary, "MIME_Version", 12, kRfc822Text, value.data(),
                     static_cast<std::uint32_t>(value.size())));
}

void WriteMessageIdItem(MimeState& s) {
  NoteHandle note = s.item->noteHandle;
  if (s.envelope == 0 && ItemExists(note, "$MessageID") && !s.fullExport) return;
  const std::string& u = s.unid;
  std::string host;
  std::string id;
  if (s.envelope > 0) {
    id = "<OF" + u.substr(0, 8) + "." + u.substr(16, 8) + "-ON" + u.substr(24, 8) + "@" + kJournalHost + ">";
  } else {
    host = InternetDomain(s.session);
    if (host.empty()) host = EnvString("Domain");
    if (host.size() > 64) host.resize(64);
    if (host.empty()) host = kFallbackHost;
    id = "<OF" + u.substr(0, 8) + "." + u.substr(8, 8) + "-ON" + u.substr(24, 8) + "@" + host + ">";
  }
  ItemDelete(note, "$MessageID", 10);
  Keep(s, ItemAppend(note, kSummary, "$MessageID", 10, kText, id.data(), static_cast<std::uint32_t>(id.size())));
}

void ReadPreparedFiles(MimeState& s) {
  const bool fileOutput = s.output != MimeOutput::kBuffer || s.envelope > 0;
  std::string value;
  if (MimeOption(s, "UseAttachedFile=", &value)) {
    if (!fileOutput) return;
    s.attachedMessageFile = value;
    AttachmentNameNode* list = s.attachmentList.release();
    RemoveNamedListEntry(&list, value);
    if (s.envelope == 2 && MimeOption(s, "UseHeaderFile=", &value)) {
      s.headerFile = value;
      RemoveNamedListEntry(&list, value);
    }
    s.attachmentList.reset(list);
    return;
  }
  if (MimeOption(s, "UseCachedFile=", &value)) {
    if (fileOutput) s.cachedFile = true;
    return;
  }
  if (MimeOption(s, "AttachedFile=", &value) && s.output != MimeOutput::kBuffer && !value.empty()) {
    const std::size_t slash = value.find_last_of('\\');
    s.attachedMessageFile = slash == std::string::npos ? value : value.substr(slash + 1);
    Keep(s, AttachFile(s.item->noteHandle, "$FILE", 5, value.c_str(), s.attachedMessageFile.c_str(), 0x0900));
  }
}

// The files that old parts of the target kept their bodies in go with
// them; left behind they would be taken for the document's attachments.
void DropPartFiles(MimeState& s) {
  DetachPartBodyFiles(s.item->noteHandle, PartBodyFiles(s.item->noteHandle, s.outputName.c_str()));
}

}  // namespace

MimeStep WriteNativeMime(MimeState& s) {
  const std::uint16_t type = ItemType(s);
  // A body that is MIME parts (an imported mail) is written as it is, with
  // the mail fields or without: rendered as rich text it holds nothing,
  // and its HTML part would be empty.
  if (!s.readMailItems && type != item_type::kMimePart) return MimeStep::kGoOn;
  const char* name = s.item->fieldName != nullptr ? s.item->fieldName : "";
  if (type == item_type::kMimePart && s.output == MimeOutput::kStream) {
    s.status = WriteMimeItemsToFile(s.session, s.item->noteHandle, name, s.stream, 0);
  } else if (type == item_type::kMimePart && s.output == MimeOutput::kBuffer && s.bufferTag == 0) {
    HandOver(s);
    s.status = WriteMimeItemsToBuffer(s.session, s.item->noteHandle, name, 0);
  } else if (type != item_type::kComposite && type != item_type::kMimePart && s.output == MimeOutput::kStream) {
    std::string text(65342, '\0');
    text.resize(ItemGetTextJoined(s.item->noteHandle, name, text.data(), 65342, ';'));
    PutText(s, text);
  } else {
    return MimeStep::kGoOn;
  }
  if (s.request->callerLength != nullptr) *s.request->callerLength = 0;
  s.offset = 0;
  return MimeStep::kStop;
}

MimeStep WriteMessageIdentity(MimeState& s) {
  if (s.output == MimeOutput::kItem) {
    WriteMimeVersionItem(s);
    EnsureInternetDomain(s.session);
    WriteMessageIdItem(s);
    if (ItemExists(s.item->noteHandle, s.outputName) && !MimeOptionYes(s, "Overwrite=")) {
      s.item->lastStatus = lib::kTargetExists;
      s.item->errorToRaise = script_error::kApiError;
      return MimeStep::kStop;
    }
    // The item holds MIME once the body is written (the finish marks it).
    if (s.cacheJournalHeader == 0) {
      DropPartFiles(s);
      ItemDelete(s.item->noteHandle, s.outputName.c_str(), static_cast<std::uint16_t>(s.outputName.size()));
      s.markMime = true;
    }
  }
  // The note's attachments, once the files of the target's old parts are gone.
  AttachmentNameNode* list = nullptr;
  CollectAttachmentNames(s.session, s.item->noteHandle, kCharsetUtf8, &list, false);
  s.attachmentList.reset(list);
  ReadPreparedFiles(s);
  HandOver(s);
  return MimeStep::kGoOn;
}

}  // namespace vorta
