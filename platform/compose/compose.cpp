// Compound-text builders and rendering work handles.
#include "platform/compose/compose.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/compose/compose_records.h"
#include "platform/ods/cd_file.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"

namespace vorta {

namespace {

constexpr std::size_t kMaxItemName = 255;
// Rich text goes into items of at most this many bytes, cut between records.
constexpr std::size_t kItemChunk = 60000;

struct Builder {
  NoteHandle note = 0;
  std::string item;
  compose::Records records;
};

std::mutex gBuilderMutex;
std::map<CompoundTextHandle, std::unique_ptr<Builder>> gBuilders;
CompoundTextHandle gNextBuilder = 1;

Builder* FindBuilder(CompoundTextHandle h) {
  const auto it = gBuilders.find(h);
  return it == gBuilders.end() ? nullptr : it->second.get();
}

// The byte length of the stored record at `at`, padded; 0 when it does not fit.
std::size_t RecordSpan(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::uint32_t header = 0;
  std::uint16_t signature = 0;
  std::uint32_t length = 0;
  if (ReadStoredRecordHeader(std::span(b).subspan(at), &header, &signature, &length) != 0) return 0;
  return length + (length % 2);
}

// The item's values: type word 1, then whole records.
Status WriteItem(Builder& b) {
  const std::vector<std::uint8_t>& bytes = b.records.bytes();
  if (Status s = ItemDelete(b.note, b.item.c_str(), static_cast<std::uint16_t>(b.item.size()));
      s != 0 && s != st::kItemNotFound)
    return s;
  std::size_t at = 0;
  do {
    std::size_t end = at;
    while (end < bytes.size()) {
      const std::size_t n = RecordSpan(bytes, end);
      if (n == 0) return st::kComposeBadRecords;
      if (end > at && end + n - at > kItemChunk) break;
      end += n;
    }
    if (Status s = ItemAppend(b.note, 0, b.item.c_str(), static_cast<std::uint16_t>(b.item.size()),
                              item_type::kComposite, bytes.data() + at, static_cast<std::uint32_t>(end - at));
        s != 0)
      return s;
    at = std::min(end, bytes.size());
  } while (at < bytes.size());
  return 0;
}

}  // namespace

Status CompoundTextCreate(NoteHandle note, std::string_view itemName, CompoundTextHandle* out) {
  if (out == nullptr || note == 0) return st::kBadArgument;
  *out = 0;
  if (itemName.empty() || itemName.size() > kMaxItemName) return st::kComposeItemName;
  if (NoteGetDb(note) == 0) return st::kBadHandle;
  auto b = std::make_unique<Builder>();
  b->note = note;
  b->item = itemName;
  std::lock_guard<std::mutex> lock(gBuilderMutex);
  while (gNextBuilder == 0 || gBuilders.count(gNextBuilder) != 0) ++gNextBuilder;
  *out = gNextBuilder++;
  gBuilders.emplace(*out, std::move(b));
  return 0;
}

Status CompoundTextAddText(CompoundTextHandle handle, std::string_view text, const ComposeFont& font,
                           std::string_view lineDelimiter) {
  if (!lineDelimiter.empty() && lineDelimiter != "\r\n") return st::kBadArgument;
  std::lock_guard<std::mutex> lock(gBuilderMutex);
  Builder* b = FindBuilder(handle);
  if (b == nullptr) return st::kBadHandle;
  return b->records.AddText(text, font);
}

Status CompoundTextAddRenderedNote(CompoundTextHandle handle, NoteHandle document, NoteHandle form) {
  std::lock_guard<std::mutex> lock(gBuilderMutex);
  Builder* b = FindBuilder(handle);
  if (b == nullptr) return st::kBadHandle;
  return compose::RenderThroughForm(document, form, &b->records);
}

Status CompoundTextClose(CompoundTextHandle handle) {
  std::lock_guard<std::mutex> lock(gBuilderMutex);
  Builder* b = FindBuilder(handle);
  if (b == nullptr) return st::kBadHandle;
  if (Status s = WriteItem(*b); s != 0) return s;
  gBuilders.erase(handle);
  return 0;
}

Status CompoundTextDiscard(CompoundTextHandle handle) {
  std::lock_guard<std::mutex> lock(gBuilderMutex);
  return gBuilders.erase(handle) != 0 ? 0 : st::kBadHandle;
}

Status RenderWorkCreate(NoteHandle note, std::string_view itemName, RenderWorkHandle* out) {
  return CompoundTextCreate(note, itemName, out);
}

Status RenderWorkRenderNote(RenderWorkHandle handle, NoteHandle document, NoteHandle form) {
  return CompoundTextAddRenderedNote(handle, document, form);
}

Status RenderWorkFinish(RenderWorkHandle handle) {
  std::lock_guard<std::mutex> lock(gBuilderMutex);
  Builder* b = FindBuilder(handle);
  if (b == nullptr) return st::kBadHandle;
  return WriteItem(*b);
}

Status RenderWorkFree(RenderWorkHandle handle) { return CompoundTextDiscard(handle); }

}  // namespace vorta
