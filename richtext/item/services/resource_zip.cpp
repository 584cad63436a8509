// Image and file resources into archive entries.
#include "richtext/item/services/resource_zip.h"

#include <new>
#include <span>

#include "files/disk/files_status.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/memory.h"
#include "richtext/item/design/session_services.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/para/image_segments.h"
#include "script/session/rsxsess.h"

namespace vorta {

namespace {

constexpr char kZipModule[] = "resource_zip";
constexpr std::uint32_t kFileSegmentHeader = 20;  // memory form
constexpr std::uint32_t kFileSegmentDataSize = 8;

using ConnectFn = Status (*)(KeldoRTItem*, const char*, const char*, const char*, const char*);

// A temporary item connected to a resource, with its records; all freed
// at the end.
class ResourceItem {
 public:
  explicit ResourceItem(KeldoSession* session) : session_(session) {}
  ~ResourceItem() {
    if (records_ != nullptr) {
      FreeParsedItem(session_, records_);
      KeldoFree(session_, __LINE__, kZipModule, records_);
    }
    if (item_ != nullptr) item_->Destroy(1);
  }
  ResourceItem(const ResourceItem&) = delete;
  ResourceItem& operator=(const ResourceItem&) = delete;

  // 0; 263 without memory for the item; 1028 when it does not connect or
  // its records cannot be read.
  Status Open(ConnectFn connect, const char* server, const char* path, const char* name) {
    void* memory = RsxNewWithSession(SessionContext(session_), sizeof(KeldoRTItem));
    if (memory == nullptr) return files_status::kNoMemory;
    item_ = new (memory) KeldoRTItem(session_, nullptr);
    if (item_->constructionStatus() != 0) return files_status::kNoMemory;
    connect(item_, server, path, name, nullptr);
    if (item_->isConnected == 0) return files_status::kNotFound;
    records_ = CreateParsedItem(item_, 0, 0, nullptr, 0, 0, 0, nullptr);
    return records_ != nullptr ? st::kOk : files_status::kNotFound;
  }
  const RecordNode* First() const { return records_->firstRecord; }

 private:
  KeldoSession* session_;
  KeldoRTItem* item_ = nullptr;
  ParsedItem* records_ = nullptr;
};

// Writes the pieces `data(node)` of the segments from `first` on (`next`
// gives the one after) as one entry.
template <typename DataFn, typename NextFn>
ZipStatus WriteSegments(ZipStorage* storage, const char* entry, const RecordNode* first, DataFn data, NextFn next) {
  for (const RecordNode* segment = first; segment != nullptr;) {
    const RecordNode* following = next(segment);
    const std::span<const std::uint8_t> piece = data(segment);
    // An empty piece still passes a data pointer.
    const std::uint8_t* bytes = piece.data() != nullptr ? piece.data() : segment->data;
    const ZipStatus s = ZipAddFile(storage, entry, bytes, static_cast<std::uint32_t>(piece.size()), segment == first,
                                   following == nullptr, false);
    if (s != 0) return s;
    segment = following;
  }
  return 0;
}

bool IsFileSegment(const RecordNode* node) { return node != nullptr && node->signature == SigFileSegment; }

std::span<const std::uint8_t> FileSegmentData(const RecordNode* segment) {
  if (segment->length < kFileSegmentHeader) return {segment->data, 0};
  std::uint32_t size = GetU16(segment->data, kFileSegmentDataSize);
  if (size > segment->length - kFileSegmentHeader) size = segment->length - kFileSegmentHeader;
  return {segment->data + kFileSegmentHeader, size};
}

}  // namespace

ZipStatus ZipAddImageResource(KeldoSession* session, ZipStorage* storage, const char* entry, const char* server,
                              const char* path, const char* name) {
  if (session == nullptr || storage == nullptr || entry == nullptr || name == nullptr) return files_status::kBadArgument;
  ResourceItem resource(session);
  if (const Status s = resource.Open(ConnectImageResourceItem, server, path, name); s != st::kOk) return s;
  const RecordNode* header = resource.First();
  while (header != nullptr && header->signature != SigImageHeader) header = header->next;
  const RecordNode* first = FirstImageSegment(header);
  if (first == nullptr) return files_status::kNotFound;
  return WriteSegments(storage, entry, first, ImageSegmentData, NextImageSegment);
}

ZipStatus ZipAddFileResource(KeldoSession* session, ZipStorage* storage, const char* entry, const char* server,
                             const char* path, const char* name) {
  if (session == nullptr || storage == nullptr || entry == nullptr || name == nullptr) return files_status::kBadArgument;
  ResourceItem resource(session);
  if (const Status s = resource.Open(ConnectFileResourceItem, server, path, name); s != st::kOk) return s;
  const RecordNode* header = resource.First();
  while (header != nullptr && header->signature != SigFileHeader) header = header->next;
  if (header == nullptr || !IsFileSegment(header->next)) return files_status::kNotFound;
  return WriteSegments(storage, entry, header->next, FileSegmentData,
                       [](const RecordNode* s) { return IsFileSegment(s->next) ? s->next : nullptr; });
}

}  // namespace vorta
