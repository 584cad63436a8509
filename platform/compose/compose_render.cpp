// A note rendered through a form: the form's body with its fields filled.
#include <string>
#include <vector>

#include "platform/compose/compose_records.h"
#include "platform/ods/cd_file.h"
#include "platform/store/base/bytes.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/item_text.h"
#include "platform/store/core/note.h"
#include "platform/store/lookup/design.h"

namespace vorta::compose {

namespace {

constexpr std::uint16_t kClassForm = 4;
constexpr std::uint16_t kSigField = 0xFF8A;
// Records that belong to a field record and go with it.
constexpr std::uint16_t kFieldCompanions[] = {0xFFB0, 0xFFFE, 0xFFE9};
constexpr std::size_t kFieldFixed = 40;

// The values of every item of a name, type word first, in note order.
std::vector<std::vector<std::uint8_t>> ItemValues(NoteHandle note, std::string_view name) {
  std::vector<std::vector<std::uint8_t>> out;
  const std::string n(name);
  BlockId item{};
  BlockId value{};
  std::uint32_t length = 0;
  Status s = ItemInfo(note, n.c_str(), static_cast<std::uint16_t>(n.size()), &item, nullptr, &value, &length);
  while (s == 0) {
    const auto* p = static_cast<const std::uint8_t*>(ValueLock(value));
    if (p != nullptr) out.emplace_back(p, p + length);
    ValueUnlock(value);
    s = ItemInfoNext(note, item, n.c_str(), static_cast<std::uint16_t>(n.size()), &item, nullptr, &value, &length);
  }
  return out;
}

bool IsRichText(const std::vector<std::uint8_t>& v) { return v.size() >= 2 && store::GetU16(v.data()) == item_type::kComposite; }

// Every record of the rich-text values must parse before any is used.
Status CheckRecords(const std::vector<std::vector<std::uint8_t>>& values) {
  for (const auto& v : values) {
    if (!IsRichText(v)) continue;
    if (EnumerateCdRecords(v, [](const std::uint8_t*, std::uint16_t, std::uint32_t, void*) { return Status{0}; },
                           nullptr) != 0)
      return st::kComposeBadRecords;
  }
  return 0;
}

struct Fill {
  NoteHandle document;
  Records* out;
};

// A field's name, and its font, from its record.
bool FieldName(const std::uint8_t* r, std::uint32_t length, std::string_view* name, ComposeFont* font) {
  if (length < kFieldFixed) return false;
  const std::size_t at = kFieldFixed + std::size_t{store::GetU16(r + 24)} + store::GetU16(r + 26) + store::GetU16(r + 30);
  const std::size_t n = store::GetU16(r + 32);
  if (at + n > length) return false;
  *name = std::string_view(reinterpret_cast<const char*>(r + at), n);
  *font = ComposeFont{r[20], r[21], r[22], r[23]};
  return true;
}

Status FillField(Fill& f, std::string_view name, const ComposeFont& font) {
  const auto values = ItemValues(f.document, name);
  if (Status s = CheckRecords(values); s != 0) return s;
  for (const auto& v : values) {
    if (IsRichText(v)) {
      f.out->AddRecords({v.data() + 2, v.size() - 2});
      continue;
    }
    std::vector<std::string> entries;
    if (store::ValueEntries(v, &entries)) {
      std::string text;
      for (std::size_t i = 0; i < entries.size(); ++i) text += (i == 0 ? "" : ", ") + entries[i];
      if (Status s = f.out->AddText(text, font); s != 0) return s;
    }
    break;  // a value that is no rich text comes once
  }
  return 0;
}

Status CopyFormRecord(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length, void* state) {
  auto& f = *static_cast<Fill*>(state);
  for (std::uint16_t companion : kFieldCompanions)
    if (signature == companion) return 0;
  if (signature == kSigField) {
    std::string_view name;
    ComposeFont font;
    if (!FieldName(record, length, &name, &font)) return st::kComposeBadRecords;
    return FillField(f, name, font);
  }
  f.out->AddRecord({record, length});
  return 0;
}

// The form a document renders through when none is given.
NoteId OwnForm(NoteHandle document) {
  const DbHandle db = NoteGetDb(document);
  char name[256] = {};
  NoteId id = 0;
  if (ItemGetText(document, "Form", name, sizeof name - 1) > 0 && DesignLookupByClass(db, name, kClassForm, &id) == 0)
    return id;
  if (DbSpecialNote(db, kSpecialDefaultForm, &id) == 0) return id;
  return 0;
}

Status RenderBody(const std::vector<std::vector<std::uint8_t>>& body, Fill& fill) {
  if (Status s = CheckRecords(body); s != 0) return s;
  for (const auto& v : body) {
    if (!IsRichText(v)) continue;
    if (Status s = EnumerateCdRecords(v, &CopyFormRecord, &fill); s != 0) return s;
  }
  return 0;
}

}  // namespace

Status RenderThroughForm(NoteHandle document, NoteHandle form, Records* out) {
  if (document == 0) return st::kBadArgument;
  const Records::Mark mark = out->Here();  // a failure adds nothing
  out->EndParagraph();  // the note's records never run on into earlier text
  Fill fill{document, out};
  Status s = 0;
  if (form != 0) {
    s = RenderBody(ItemValues(form, "$Body"), fill);
  } else if (const NoteId id = OwnForm(document); id != 0) {
    NoteHandle own = 0;
    if (s = NoteOpen(NoteGetDb(document), id, 0, &own); s != 0) {
      out->Back(mark);
      return s;
    }
    s = RenderBody(ItemValues(own, "$Body"), fill);
    NoteClose(own);
  } else {
    const auto body = ItemValues(document, "Body");
    if (s = CheckRecords(body); s == 0)
      for (const auto& v : body)
        if (IsRichText(v)) out->AddRecords({v.data() + 2, v.size() - 2});
  }
  if (s != 0) {
    out->Back(mark);
    return s;
  }
  out->EndParagraph();
  return 0;
}

}  // namespace vorta::compose
