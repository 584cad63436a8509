// The evaluator's view of an open note of the store.
#include "platform/formula/note_access.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/platform_set.h"
#include "platform/text/xlate.h"

namespace vorta {
namespace {

constexpr std::size_t kFormulaMaxItemName = 0xFFFF;

// A formula names items in its own text's set, the platform's; the store
// keeps item names as scripts write them, in the host set. A plain name is
// the same in both.
std::string_view ItemName(std::string_view name, std::string* converted) {
  if (PlainPrefixLength(name) == name.size()) return name;
  *converted = FromPlatform(name);
  return *converted;
}

class FormulaNoteOfStore final : public FormulaNoteAccess {
 public:
  explicit FormulaNoteOfStore(NoteHandle note) : note_(note) {}

  Status ReadItem(std::string_view formulaName, std::uint16_t* type, std::string* data) override {
    std::string converted;
    const std::string_view name = ItemName(formulaName, &converted);
    if (name.size() > kFormulaMaxItemName) return st::kItemNotFound;
    const auto len = static_cast<std::uint16_t>(name.size());
    BlockId item, value;
    std::uint32_t valueLen = 0;
    if (Status s = ItemInfo(note_, name.data(), len, &item, type, &value, &valueLen); s != st::kOk) {
      return s;
    }
    data->clear();
    if (Status s = Append(value, valueLen, data); s != st::kOk) return s;
    // Rich text spans several items of the name; other types use the first.
    if (*type != item_type::kComposite) return st::kOk;
    while (true) {
      std::uint16_t nextType = 0;
      const Status s = ItemInfoNext(note_, item, name.data(), len, &item, &nextType, &value, &valueLen);
      if (s == st::kItemNotFound) return st::kOk;
      if (s != st::kOk) return s;
      if (nextType != item_type::kComposite) continue;
      if (Status a = Append(value, valueLen, data); a != st::kOk) return a;
    }
  }

  bool HasItem(std::string_view formulaName) override {
    std::string converted;
    const std::string_view name = ItemName(formulaName, &converted);
    return name.size() <= kFormulaMaxItemName && ItemInfo(note_, name.data(), static_cast<std::uint16_t>(name.size()),
                                               nullptr, nullptr, nullptr, nullptr) == st::kOk;
  }

  NoteId Id() override { return NoteGetId(note_); }

  Status Originator(OriginatorId* out) override {
    return NoteGetHeader(note_, NoteMember::Originator, out);
  }
  Status Created(TimeDate* out) override { return NoteGetHeader(note_, NoteMember::Created, out); }
  Status Modified(TimeDate* out) override { return NoteGetHeader(note_, NoteMember::Modified, out); }

  Status DbName(std::string* server, std::string* path) override {
    char full[1024], srv[512], file[1024];
    if (Status s = DbPath(NoteGetDb(note_), full, sizeof full); s != st::kOk) return s;
    if (Status s = DbParseNetPath(full, srv, sizeof srv, file, sizeof file); s != st::kOk) return s;
    *server = srv;
    *path = file;
    return st::kOk;
  }

 private:
  static Status Append(BlockId value, std::uint32_t valueLen, std::string* data) {
    if (valueLen < 2) return st::kOk;
    const auto* p = static_cast<const char*>(ValueLock(value));
    if (p == nullptr) return st::kBadHandle;
    data->append(p + 2, valueLen - 2);
    ValueUnlock(value);
    return st::kOk;
  }

  NoteHandle note_;
};

}  // namespace

std::unique_ptr<FormulaNoteAccess> FormulaStoreNote(NoteHandle note) {
  return std::make_unique<FormulaNoteOfStore>(note);
}

}  // namespace vorta
