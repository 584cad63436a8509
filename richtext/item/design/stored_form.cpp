// StoreForm and UnstoreForm: a document that carries its own form.
#include "richtext/item/design/stored_form.h"

#include <cstring>
#include <string>

#include "foundation/base/options.h"
#include "foundation/data/database.h"
#include "platform/ods/ods.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/store/lookup/design.h"
#include "platform/text/ascii_case.h"
#include "richtext/item/object/item_args.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/reader/content_walk.h"
#include "script/session/arg_slots.h"

namespace vorta {

namespace {

constexpr std::uint16_t kFieldEntryMax = 4095;
constexpr std::uint8_t kDocumentSignature = 0x86;

// The stored-form items, in the order they are handled.
struct FormItem {
  const char* name;
  bool storeDeletes;
  bool unstoreDeletes;
};
constexpr FormItem kFormItems[] = {
    {"$Body", true, true},          {"$Body_StoredForm", true, true}, {"$StoredFormCRC", true, true},
    {"$Info", true, true},          {"$Flags", true, true},           {"$TITLE", true, true},
    {"$Fields", true, true},        {"$$FormScript", true, true},     {"$$FormScript_O", false, false},
    {"$Script", true, true},        {"$$Script_O", true, true},       {"$$FormAction", true, true},
    {"$ACTIONS", true, true},       {"$V5ACTIONS", true, true},       {"$$ScriptName", true, true},
    {"$AUTOLAUNCH", false, false},  {"Form", true, false},
};

// Copied from the design note after "$Body" and "$TITLE".
constexpr const char* kCopiedScripts[] = {"$Fields",   "$$FormScript", "$$FormScript_O", "$Script",
                                          "$$Script_O", "$$FormAction", "$ACTIONS",       "$V5ACTIONS"};

void Delete(NoteHandle note, const std::string& name) {
  ItemDelete(note, name.c_str(), static_cast<std::uint16_t>(name.size()));
}

bool StoredOptionYes(const char* options, const char* name) {
  char value[kOptionShortMax + 1] = {};
  return GetOptionValue(options, name, value, kOptionShortMax) != 0 && AsciiEqualNoCase(value, "Yes");
}

void SetStoredResult(RsxMethodCall* call, bool stored) {
  if (call->args == nullptr || call->count == 0) return;
  RsxValue* result = RsxTarget(call->args[0]);
  if (result != nullptr) RsxSetBoolean(*result, stored);
}

// Calls `visit` with each non-empty entry of the note's "$Fields".
template <typename Visit>
void ForEachField(NoteHandle note, Visit visit) {
  const std::uint16_t count = ItemEntryCount(note, "$Fields");
  char entry[kFieldEntryMax + 1];
  for (std::uint16_t i = 0; i < count; ++i) {
    entry[0] = '\0';
    ItemGetEntry(note, "$Fields", i, entry, sizeof entry);
    if (entry[0] != '\0') visit(std::string(entry));
  }
}

void DeleteStoredItems(NoteHandle note) {
  for (const FormItem& item : kFormItems) {
    if (item.storeDeletes) Delete(note, item.name);
  }
}

// The connected field itself becomes the form's body.
void StoreFieldAsForm(KeldoRTItem* item, const char* name) {
  const NoteHandle note = item->noteHandle;
  if (item->fieldName != nullptr) CopyItemsUnderName(note, note, item->fieldName, "$Body");
  ItemSetText(note, "$Flags", "");
  ItemSetTextSummary(note, "$TITLE", name, true);
  ItemSetTextSummary(note, "$Fields", "", true);
  ItemSetText(note, "$$ScriptName", name);
  std::uint8_t document[24] = {};
  document[0] = kDocumentSignature;
  document[1] = static_cast<std::uint8_t>(OdsLength(ods::kDocument));
  document[2] = 1;
  ItemAppend(note, item_flag::kSign, "$Info", 5, item_type::kComposite, document, OdsLength(ods::kDocument));
}

const char* FormPattern(const char* options) {
  char type[kOptionShortMax + 1] = {};
  if (GetOptionValue(options, "FormType=", type, kOptionShortMax) != 0) {
    if (AsciiEqualNoCase(type, "Page")) return "(+-*W";
    if (AsciiEqualNoCase(type, "Subform")) return "+U";
  }
  return "-U-W";
}

void CopyFromDesign(KeldoRTItem* item, NoteHandle design, const char* name) {
  const NoteHandle note = item->noteHandle;
  CopyItemsUnderName(design, note, "$Body", nullptr);
  ItemSetTextSummary(note, "$TITLE", name, true);
  for (const char* copied : kCopiedScripts) CopyItemsUnderName(design, note, copied, nullptr);
  ItemSetText(note, "$$ScriptName", name);
  CopyItemsUnderName(design, note, "$Info", nullptr);
  CopyItemsUnderName(design, note, "$AUTOLAUNCH", nullptr);
  ForEachField(note, [&](const std::string& field) {
    const std::string options = "$" + field + "_O";
    CopyItemsUnderName(design, note, options.c_str(), nullptr);
  });
}

}  // namespace

bool StoreForm(KeldoRTItem* item, const char* name, const char* options) {
  if (item == nullptr || item->noteHandle == 0 || name == nullptr) return false;
  if (StoredOptionYes(options, "UseFieldAsForm=")) {
    DeleteStoredItems(item->noteHandle);
    StoreFieldAsForm(item, name);
    return true;
  }
  // The form is found and opened before anything of the document goes.
  NoteId formId = 0;
  if (DesignLookup(item->dbHandle, name, note_class::kForm, FormPattern(options), &formId) != st::kOk) return false;
  NoteHandle design = 0;
  if (OpenDesignElement(item->ItemBase::session, item->dbHandle, formId, nullptr, nullptr, nullptr, &design, 0,
                        item->autoDecrypt, item->decryptState) != st::kOk) {
    return false;
  }
  DeleteStoredItems(item->noteHandle);
  CopyFromDesign(item, design, name);
  NoteClose(design);
  return true;
}

void UnstoreForm(KeldoRTItem* item, const char* options) {
  if (item == nullptr || item->noteHandle == 0) return;
  const NoteHandle note = item->noteHandle;
  if (StoredOptionYes(options, "RemoveFields=")) {
    ForEachField(note, [&](const std::string& field) {
      Delete(note, field);
      Delete(note, "$" + field + "_O");
    });
  }
  for (const FormItem& form : kFormItems) {
    if (form.unstoreDeletes) Delete(note, form.name);
  }
  char form[kOptionValueMax + 1] = {};
  if (!ItemExists(note, "Form") && GetOptionValue(options, "Form=", form, kOptionValueMax) != 0) {
    ItemSetText(note, "Form", form);
  }
}

void StoreFormMethod(KeldoRTItem* item, RsxMethodCall* call) {
  const char* name = FillArgSlot(item, 1, ItemMethodArg(call, 1));
  const char* options = FillArgSlot(item, 2, ItemMethodArg(call, 2));
  SetStoredResult(call, StoreForm(item, name, options != nullptr ? options : ""));
  ReleaseArgStrings(item, 1, 2);
}

void UnstoreFormMethod(KeldoRTItem* item, RsxMethodCall* call) {
  const char* options = FillArgSlot(item, 1, ItemMethodArg(call, 1));
  UnstoreForm(item, options != nullptr ? options : "");
  SetStoredResult(call, true);
  ReleaseArgString(item, 1);
}

}  // namespace vorta
