#include "richtext/item/services/image_resource_io.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "files/disk/files_status.h"
#include "foundation/base/memory.h"
#include "foundation/base/status.h"
#include "foundation/data/database.h"
#include "platform/store/core/db.h"
#include "platform/store/lookup/design.h"
#include "platform/store/core/note.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/para/image_base64.h"
#include "richtext/records/para/image_digest.h"
#include "richtext/records/para/image_export.h"
#include "richtext/records/para/image_resource_note.h"
#include "richtext/records/para/image_segments.h"
#include "script/session/rsxsess.h"
#include "script/session/rsx_base.h"

namespace vorta {

namespace {

constexpr char kResourceIoModule[] = "image_resource_io";
constexpr std::uint32_t kHeapAbove = 64894;
constexpr std::uint32_t kTextRoom = 512;

// The records of a resource's "$ImageData", held for one call: the note,
// the temporary item over it and the chain; all freed at the end.
class ResourceRecords {
 public:
  explicit ResourceRecords(KeldoSession* session) : session_(session) {}
  ~ResourceRecords() {
    if (records_ != nullptr) {
      FreeParsedItem(session_, records_);
      KeldoFree(session_, __LINE__, kResourceIoModule, records_);
    }
    if (item_ != nullptr) item_->Destroy(1);
    if (note_ != 0) NoteClose(note_);
  }
  ResourceRecords(const ResourceRecords&) = delete;
  ResourceRecords& operator=(const ResourceRecords&) = delete;

  // 0; the lookup's or opening's status; lib::kNoMemory; lib::kNoItem when
  // the records cannot be read.
  Status Open(DbHandle db, const char* name) {
    NoteId id = 0;
    if (Status s = DesignLookup(db, name, kImageResourceClass, "+i", &id); s != 0) return s;
    if (Status s = NoteOpen(db, id, 0, &note_); s != 0) return s;
    void* memory = RsxNewWithSession(SessionContext(session_), sizeof(KeldoRTItem));
    if (memory == nullptr) return lib::kNoMemory;
    item_ = new (memory) KeldoRTItem(session_, nullptr);
    if (item_->constructionStatus() != 0) return lib::kNoMemory;
    if (ConnectItemToNote(item_, note_, "$ImageData", 0) != 0) return lib::kNoItem;
    records_ = CreateParsedItem(item_, 0, 0, nullptr, 0, 0, note_, "$ImageData");
    if (records_ == nullptr) return lib::kNoItem;
    return 0;
  }
  // The first image header of the records, or null.
  const RecordNode* Header() const {
    for (const RecordNode* n = records_ != nullptr ? records_->firstRecord : nullptr; n != nullptr; n = n->next)
      if (n->signature == SigImageHeaderRecord && FirstImageSegment(n) != nullptr) return n;
    return nullptr;
  }
  const RecordNode* First() const { return records_ != nullptr ? records_->firstRecord : nullptr; }

 private:
  static constexpr std::uint16_t SigImageHeaderRecord = 125;
  KeldoSession* session_;
  NoteHandle note_ = 0;
  KeldoRTItem* item_ = nullptr;
  ParsedItem* records_ = nullptr;
};

}  // namespace

Status SaveImageResourceToFile(KeldoSession* session, const char* server, const char* path, const char* name,
                               const char* file) {
  if (session == nullptr || name == nullptr || file == nullptr) return files_status::kNotFound;
  DbHandle db = 0;
  if (OpenDatabaseByName(session, server, path, &db) != 0) return files_status::kNotFound;
  Status status = files_status::kNotFound;
  {
    ResourceRecords records(session);
    const Status opened = records.Open(db, name);
    if (opened == lib::kNoMemory) {
      status = lib::kNoMemory;
    } else if (opened == 0 && records.Header() != nullptr) {
      status = SaveImageRecordsToFile(session, file, records.Header());
      if (status != 0) status = files_status::kNotFound;
    }
  }
  DbClose(db);
  return status;
}

char* ImageResourceToBase64(KeldoSession* session, DbHandle db, const char* name, std::FILE* file,
                            std::uint32_t* size, std::uint32_t* heapFlag, const char* prefix, std::uint16_t mode,
                            std::uint32_t lineBreaks) {
  if (heapFlag != nullptr) *heapFlag = 0;
  if (session == nullptr || name == nullptr) return nullptr;
  ResourceRecords records(session);
  if (records.Open(db, name) != 0) return nullptr;
  const RecordNode* header = records.Header();
  if (header == nullptr) return nullptr;
  const char* lead = prefix != nullptr ? prefix : "";
  const auto leadLength = static_cast<std::uint32_t>(std::strlen(lead));
  std::uint32_t count = 0;
  if (file != nullptr) {
    if (leadLength > 0 && std::fwrite(lead, 1, leadLength, file) != leadLength) return nullptr;
    if (Base64EncodeImageRecords(nullptr, 0, header, file, mode, lineBreaks, nullptr, &count) != 0) return nullptr;
    if (size != nullptr) *size = ImageBase64Length(header, mode, lineBreaks);
    return nullptr;
  }
  const std::uint32_t length = ImageBase64Length(header, mode, lineBreaks);
  if (length == 0) return nullptr;
  const std::uint32_t room = length + kTextRoom + leadLength;
  const bool heap = heapFlag != nullptr && room >= kHeapAbove;
  char* buffer = heap ? static_cast<char*>(std::calloc(room, 1))
                      : static_cast<char*>(KeldoAllocate(session, __LINE__, kResourceIoModule, room, 1));
  if (buffer == nullptr) return nullptr;
  std::memcpy(buffer, lead, leadLength);
  if (Base64EncodeImageRecords(buffer + leadLength, room - leadLength, header, nullptr, mode, lineBreaks, nullptr,
                               &count) != 0) {
    if (heap) std::free(buffer);
    else KeldoFree(session, __LINE__, kResourceIoModule, buffer);
    return nullptr;
  }
  if (heapFlag != nullptr) *heapFlag = heap ? 1 : 0;
  if (size != nullptr) *size = count;
  return buffer;
}

std::uint32_t ImageResourceBase64Length(KeldoSession* session, DbHandle db, const char* name, std::uint16_t mode,
                                        std::uint32_t lineBreaks) {
  if (session == nullptr || name == nullptr) return 0;
  ResourceRecords records(session);
  if (records.Open(db, name) != 0) return 0;
  return ImageBase64Length(records.Header(), mode, lineBreaks);
}

Status Md5OfImageResource(KeldoSession* session, DbHandle db, const char* name, char* out) {
  if (session == nullptr || name == nullptr || out == nullptr) return files_status::kBadArgument;
  ResourceRecords records(session);
  const Status opened = records.Open(db, name);
  if (opened == lib::kNoItem) return st::kItemNotFound;
  if (opened != 0) return opened;
  if (records.Header() == nullptr) return st::kItemNotFound;
  return Md5OfImageRecords(records.Header(), out);
}

}  // namespace vorta
