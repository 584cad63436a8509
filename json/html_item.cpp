#include "json/html_item.h"

#include <cstring>
#include <new>

#include "foundation/base/status.h"
#include "platform/store/core/item.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "script/session/rsx_base.h"
#include "script/session/rsxsess.h"

namespace vorta {

namespace {
constexpr const char* kHtmlOptions = "Charset='utf8'";
}  // namespace

ItemValuesBackup::ItemValuesBackup(NoteHandle note, std::string_view name) : note_(note), name_(name) {
  const auto nameLength = static_cast<std::uint16_t>(name.size());
  BlockId item;
  BlockId value;
  std::uint32_t length = 0;
  Status s = ItemInfo(note, name.data(), nameLength, &item, nullptr, &value, &length);
  while (s == 0) {
    std::uint16_t flags = 0;
    (void)ItemQuery(note, item, nullptr, 0, nullptr, &flags, nullptr, nullptr, nullptr);
    const auto* bytes = static_cast<const std::uint8_t*>(ValueLock(value));
    if (bytes != nullptr && length >= 2) kept_.push_back(Kept{flags, std::vector<std::uint8_t>(bytes, bytes + length)});
    if (bytes != nullptr) ValueUnlock(value);
    s = ItemInfoNext(note, item, name.data(), nameLength, &item, nullptr, &value, &length);
  }
}

void ItemValuesBackup::Restore() const {
  const auto nameLength = static_cast<std::uint16_t>(name_.size());
  (void)ItemDelete(note_, name_.data(), nameLength);
  for (const Kept& k : kept_) {
    const std::uint16_t type = static_cast<std::uint16_t>(k.value[0] | (k.value[1] << 8));
    (void)ItemAppend(note_, k.flags, name_.data(), nameLength, type, k.value.data() + 2, k.value.size() - 2);
  }
}

JsonRichTextItem::JsonRichTextItem(KeldoSession* session, NoteHandle note, const char* name) {
  void* memory = RsxNewWithSession(SessionContext(session), sizeof(KeldoRTItem));
  if (memory == nullptr) {
    status_ = lib::kNoMemory;
    return;
  }
  item_ = new (memory) KeldoRTItem(session, nullptr);
  if (item_->constructionStatus() != 0) {
    status_ = lib::kNoMemory;
    return;
  }
  status_ = ConnectOrCreateRichTextItem(item_, note, name, 1);
  if (status_ == 0 && item_->isConnected == 0) status_ = lib::kInvalid;
  if (status_ == 0) EnsureDefaultChunk(item_);
}

JsonRichTextItem::~JsonRichTextItem() {
  if (item_ != nullptr) item_->Destroy(1);
}

KeldoRTChunk* JsonRichTextItem::chunk() const { return status_ == 0 ? item_->defaultChunk : nullptr; }

Status JsonRichTextItem::Import(const char* html) {
  if (status_ != 0) return status_;
  if (chunk() == nullptr) return lib::kInvalid;
  return KeldoRTChunk::AppendHTML(chunk(), "INLINE", html, kHtmlOptions);
}

Status JsonRichTextItem::Commit() { return status_ != 0 ? status_ : KeldoRTItem::Commit(item_); }

Status WriteHtmlItem(KeldoSession* session, NoteHandle note, const char* name, const char* html) {
  const ItemValuesBackup backup(note, name);
  Status s;
  {
    JsonRichTextItem richText(session, note, name);
    s = richText.Import(html);
    if (s == 0) s = richText.Commit();
  }
  if (s != 0) backup.Restore();
  return s;
}

}  // namespace vorta
