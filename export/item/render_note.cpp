#include "export/item/render_note.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "export/item/item_ready.h"
#include "foundation/base/logging.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/data/design_lookup.h"
#include "foundation/elements/colors/colors.h"
#include "foundation/elements/colors/form_background.h"
#include "foundation/elements/names/default_form.h"
#include "platform/compose/compose.h"
#include "platform/core/log.h"
#include "platform/formula/compute_form.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/object/chunk_executor.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/item/convert/rtitem_copy.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

constexpr std::uint32_t kFormOpenFlags = 0x100;
constexpr std::uint16_t kFixupSubforms = 10;
constexpr std::uint8_t kSigColorRecord = 0xD2;

// A temporary item of the item's session; destroyed with its scope.
class TempItem {
 public:
  explicit TempItem(KeldoRTItem* owner) {
    void* memory = RsxNewWithSession(owner->context(), sizeof(KeldoRTItem));
    if (memory == nullptr) return;
    item_ = new (memory) KeldoRTItem(owner->ItemBase::session, nullptr);
    if (item_->constructionStatus() != 0) Reset();
  }
  ~TempItem() { Reset(); }
  TempItem(const TempItem&) = delete;
  TempItem& operator=(const TempItem&) = delete;
  KeldoRTItem* get() const { return item_; }
  void Reset() {
    if (item_ != nullptr) item_->Destroy(1);
    item_ = nullptr;
  }

 private:
  KeldoRTItem* item_ = nullptr;
};

// A chunk made here; destroyed with its scope.
class OwnedChunk {
 public:
  explicit OwnedChunk(KeldoRTChunk* chunk) : chunk_(chunk) {}
  ~OwnedChunk() {
    if (chunk_ != nullptr) chunk_->Destroy(1);
  }
  OwnedChunk(const OwnedChunk&) = delete;
  OwnedChunk& operator=(const OwnedChunk&) = delete;
  KeldoRTChunk* get() const { return chunk_; }

 private:
  KeldoRTChunk* chunk_;
};

// The form when none is given: the document's "Form", else the database's
// default form, opened here.
Status OpenDocumentForm(KeldoRTItem* item, NoteHandle note, NoteHandle* form, std::string* formName) {
  const DbHandle db = NoteGetDb(note);
  char name[kDefaultFormNameSize] = {};
  if (ItemGetText(note, "Form", name, kDefaultFormNameSize - 1) == 0) {
    if (const Status s = GetDefaultFormName(db, name); s != 0)
      return FailItemCall(item, s, script_error::kApiError);
  }
  *formName = name;
  NoteId id = 0;
  if (FindFormNote(item->ItemBase::session, db, name, &id) == 0 || id == 0)
    return FailItemCall(item, st::kItemNotFound, script_error::kApiError);
  if (const Status s = NoteOpen(db, id, kFormOpenFlags, form); s != 0)
    return FailItemCall(item, s, script_error::kApiError);
  return 0;
}

bool Computed(std::string_view name) {
  return AsciiStartsWithNoCase(name, "Formula:") || AsciiEqualNoCase(name, "[Formula]");
}

std::int32_t SubformCount(KeldoRTItem* item) {
  EnsureDefaultChunk(item);
  return item->defaultChunk != nullptr ? KeldoRTChunk::GetCount(item->defaultChunk, "Subform") : 0;
}

// The subforms whose bodies hold the reference being looked at, innermost
// last, with the references of each body still to come.
struct Expansion {
  std::string name;
  std::int32_t remaining;
};

bool Inside(const std::vector<Expansion>& open, std::string_view name) {
  for (const Expansion& e : open)
    if (AsciiEqualNoCase(e.name, name)) return true;
  return false;
}

// The next reference is the first of the body expanded last: references
// are met in order, and a body sits where its reference was.
void Consume(std::vector<Expansion>& open) {
  while (!open.empty() && open.back().remaining <= 0) open.pop_back();
  if (!open.empty()) --open.back().remaining;
}

// The NativeRender= path: the platform renders the document into the item.
void RenderNatively(KeldoRTItem* item, NoteHandle note, NoteHandle form) {
  KeldoSession* session = item->ItemBase::session;
  RenderWorkHandle work = 0;
  if (const Status s = RenderWorkCreate(item->noteHandle, item->fieldName, &work); s != 0) {
    LogMessage(s, "%s: Failed to create context to render note.", session->productName);
    FailItemCall(item, s, script_error::kRenderWithFormFailed);
  } else {
    if (const Status s = RenderWorkRenderNote(work, note, form); s != 0) {
      LogMessage(s, "%s: Failed to render note.", session->productName);
      item->lastStatus = s;
    }
    if (const Status s = RenderWorkFinish(work); s != 0 && item->lastStatus == 0) item->lastStatus = s;
    RenderWorkFree(work);
  }
  DropCachedRecords(item);
  if (item->lastStatus != 0) CreateBlankRichTextItem(item);
  ReconnectItem(item);
}

// Each rich-text field of the form body takes the document's item of its
// name in its place.
void FillRichTextFields(KeldoRTItem* item, NoteHandle note) {
  OwnedChunk paragraph(CreateItemChunk(item, "PreRTFieldParagraph 1"));
  KeldoRTChunk* chunk = paragraph.get();
  while (chunk != nullptr && ChunkExists(chunk)) {
    char name[kSubformNameLimit + 1] = {};
    const char* property = KeldoRTChunk::GetTargetProperties(chunk, "FIELD", "FieldName");
    if (property != nullptr) std::strncpy(name, property, kSubformNameLimit);
    OwnedChunk field(NewChunkFromDefinition(chunk, "RTField 1"));
    if (name[0] == '\0' && field.get() != nullptr) {
      property = KeldoRTChunk::GetTargetProperties(field.get(), "FIELD", "FieldName");
      if (property != nullptr) std::strncpy(name, property, kSubformNameLimit);
    }
    bool inserted = false;
    if (name[0] != '\0' && field.get() != nullptr) {
      TempItem value(item);
      if (value.get() != nullptr) (void)ConnectItemToNote(value.get(), note, name, 0);
      if (value.get() != nullptr && value.get()->isConnected != 0) {
        EnsureDefaultChunk(value.get());
        field.get()->status = 0;
        KeldoRTChunk::AppendOrInsertRTItem(field.get(), value.get(), 1, 0);
        OwnedChunk ends(NewChunkFromDefinition(chunk, "EndsWith RTField 1"));
        KeldoRTChunk* remove = ends.get() != nullptr && ChunkExists(ends.get()) ? ends.get() : field.get();
        inserted = KeldoRTChunk::Remove(remove) == 0;
      }
    }
    if (!inserted && !KeldoRTChunk::GetNextTarget(chunk, 0)) break;
  }
}

// The form body copied in, its rich-text fields filled, its fields rendered.
void RenderThroughForm(KeldoRTItem* item, NoteHandle note, NoteHandle form, const std::string& formName,
                       std::uint32_t formulaTrue) {
  if (const Status s = CopyItemFromOtherNote(item, form, "$Body", 1); s != 0) item->lastStatus = s;
  ReconnectItem(item);
  FillRichTextFields(item, note);
  EnsureDefaultChunk(item);
  if (const Status s = KeldoRTItem::Commit(item); s != 0 && item->lastStatus == 0) item->lastStatus = s;
  KeldoRTChunk* chunk = item->defaultChunk;
  ChunkSessionState* cs = ChunkSessionOf(item->ItemBase::session);
  if (chunk == nullptr || cs == nullptr) {
    if (item->lastStatus == 0) item->lastStatus = lib::kNoMemory;
    return;
  }
  cs->sourceNote = note;
  chunk->status = 0;
  item->renderNoteHandle = note;
  ExecuteChunkOperation(chunk, op::kRenderNote, op::kAppendRenderedNote, note, formulaTrue, 0,
                        formName.empty() ? nullptr : formName.c_str(), nullptr, nullptr, nullptr);
  if (chunk->status != 0 && chunk->status != walk::kNothingMatched && item->lastStatus == 0)
    item->lastStatus = chunk->status;
  if (const Status s = KeldoRTItem::Commit(item); s != 0 && item->lastStatus == 0) item->lastStatus = s;
}

// Every item of the name in `from` copied into the note, each keeping its
// type and value.
void CopyItems(NoteHandle from, NoteHandle note, const char* name) {
  const auto length = static_cast<std::uint16_t>(std::strlen(name));
  BlockId item;
  Status s = ItemInfo(from, name, length, &item, nullptr, nullptr, nullptr);
  while (s == 0) {
    (void)ItemCopy(from, item, note);
    s = ItemInfoNext(from, item, name, length, &item, nullptr, nullptr, nullptr);
  }
}

// The form's paper colour, written once into the note.
void WritePaperColor(NoteHandle note, NoteHandle form) {
  std::uint16_t index = 1;
  ColorValue color{kColorNone, 0, 0, 0, 0};
  (void)GetFormBackgroundColorValue(form, &index, &color);
  if (index != 1 && !ItemExists(note, "$PaperColor")) (void)ItemSetNumber(note, "$PaperColor", index);
  if ((color.flags & kColorRgb) != 0 && !ItemExists(note, "$PaperColorEx")) {
    std::uint8_t record[2 + kColorValueSize] = {kSigColorRecord, 2 + kColorValueSize};
    WriteColorValue(record + 2, color);
    (void)ItemAppend(note, 0, "$PaperColorEx", 13, item_type::kComposite, record, sizeof record);
  }
}

void WriteFormItems(KeldoRTItem* item, NoteHandle note, NoteHandle form) {
  const NoteHandle target = item->noteHandle;
  WritePaperColor(target, form);
  for (const char* name : {"$BackgroundR5", "$Background"})
    if (ItemExists(form, name) && !ItemExists(target, name)) CopyItems(form, target, name);
  if (item->isConnected == 0 || item->lastStatus != 0) return;
  const bool hadLinks = ItemExists(target, "$Links");
  if (!hadLinks && ItemExists(note, "$Links")) CopyItems(note, target, "$Links");
  if (form != 0 && !ItemExists(target, "$FormLinks")) CopyItems(form, target, "$FormLinks");
}

}  // namespace

std::uint32_t FormulaTrueFlags(const char* options) {
  char value[kOptionValueMax + 1] = {};
  if (options == nullptr || GetOptionValue(options, "FormulaTrue=", value, kOptionValueMax) == 0) return 0;
  std::uint32_t flags = 1;
  if (AsciiEqualNoCase(value, "all")) return 0x17F;
  if (AsciiEqualNoCase(value, "none")) return flags;
  struct Word {
    const char* text;
    std::uint32_t bit;
  };
  static constexpr Word kWords[] = {{"new", 2},  {"load", 4},  {"calc", 8},  {"comput", 8},
                                    {"mail", 16}, {"save", 32}, {"edit", 64}, {"this", 256}};
  for (const Word& w : kWords)
    if (strcasestr(value, w.text) != nullptr) flags |= w.bit;
  return flags;
}

Status ExpandSubforms(KeldoRTItem* item, NoteHandle note, NoteHandle formNote) {
  item->renderNoteHandle = note;
  if (item->defaultChunk != nullptr) KeldoRTChunk::Fixup(item->defaultChunk, kFixupSubforms, nullptr);
  OwnedChunk reference(CreateItemChunk(item, "Subform 1"));
  KeldoRTChunk* chunk = reference.get();
  std::vector<Expansion> open;
  while (chunk != nullptr && ChunkExists(chunk)) {
    if (formNote != 0) (void)FormulaComputeWithForm(note, formNote, kComputeDefaults);
    char name[kSubformNameLimit + 1] = {};
    KeldoRTChunk::GetPropertyText(chunk, "SubformName", name, sizeof name);
    Consume(open);
    const std::string_view subform(name);
    // A subform met again inside its own body would be inlined forever.
    if (!subform.empty() && !Computed(subform) && !Inside(open, subform)) {
      const std::int32_t before = SubformCount(item);
      KeldoRTChunk::AppendSubformBody(chunk, name, 1, 1);
      const std::int32_t brought = SubformCount(item) - before;
      if (brought > 0) open.push_back({std::string(subform), brought});
    }
    if (KeldoRTChunk::Remove(chunk) != 0) break;
  }
  item->renderNoteHandle = item->noteHandle;
  return 0;
}

Status ExpandSubformsOfNote(KeldoRTItem* item, NoteHandle note) { return ExpandSubforms(item, note, 0); }

Status RenderNote(KeldoRTItem* item, NoteHandle note, NoteHandle formNote, const char* optionArg) {
  if (item == nullptr) return lib::kInvalid;
  // The caller's options may sit in a shared argument slot, which the
  // subform expansion's own chunks release when they end.
  const std::string optionText = optionArg != nullptr ? optionArg : "";
  const char* options = optionText.c_str();
  if (note == 0) return FailItemCall(item, st::kItemNotFound, script_error::kApiError);
  item->lastStatus = 0;
  NoteHandle form = formNote;
  std::string formName;
  if (form == 0) {
    if (const Status s = OpenDocumentForm(item, note, &form, &formName); s != 0) return s;
  }
  {
    TempItem body(item);
    if (body.get() != nullptr && ConnectItemToNote(body.get(), form, "$Body", 1) == 0) {
      ExpandSubforms(body.get(), note, form);
      (void)KeldoRTItem::Commit(body.get());
    }
  }
  char yes[kOptionShortMax + 1] = {};
  if (GetOptionYesNo(options, "NativeRender=", yes, 0) != 0) {
    RenderNatively(item, note, form);
  } else {
    RenderThroughForm(item, note, form, formName, FormulaTrueFlags(options));
  }
  WriteFormItems(item, note, form);
  if (formNote == 0) NoteClose(form);
  return item->lastStatus;
}

}  // namespace vorta
