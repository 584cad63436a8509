#include "foundation/data/field_removal.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base/options.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

constexpr int kStoredSubforms = 24;
constexpr std::uint16_t kFieldNameMax = 4095;

constexpr std::string_view kMailFields[] = {
    "Body",        "Subject",     "From",          "PostedDate", "SendTo",   "CopyTo",
    "BlindCopyTo", "EnterSendTo", "EnterCopyTo", "EnterBlindCopyTo", "Principal"};

// Stored-copy families, removed as base + "_StoredForm" and the series
// base + "_StoredSubform<n>".
constexpr std::string_view kStoredFamilies[] = {"$Info", "$Comment", "$DesignerVersion",
                                                "$HTMLCode", "$$ScriptName"};

constexpr std::string_view kFormItems[] = {"$Flags",  "$TITLE",   "$Fields",    "$$FormScript",
                                           "$Script", "$$Script_O", "$$FormAction", "$ACTIONS",
                                           "$V5ACTIONS", "$$ScriptName"};

bool IsMailField(std::string_view name) {
  for (std::string_view mail : kMailFields) {
    if (AsciiEqualNoCase(name, mail)) return true;
  }
  return false;
}

// The first real failure wins; an absent item is no failure.
struct Outcome {
  Status status = st::kOk;
  void Note(Status s) {
    if (status == st::kOk && s != st::kOk && s != st::kItemNotFound) status = s;
  }
};

void Delete(NoteHandle note, std::string_view name, Outcome* outcome) {
  if (name.size() > 0xFFFF) return;
  outcome->Note(ItemDelete(note, name.data(), static_cast<std::uint16_t>(name.size())));
}

std::string Numbered(std::string_view base, std::string_view middle, int n) {
  return std::string(base) + std::string(middle) + std::to_string(n);
}

// The list is read whole first: a field may be named like the list itself.
std::vector<std::string> ListEntries(NoteHandle note, std::string_view list) {
  std::vector<std::string> entries;
  const std::uint16_t count = ItemEntryCount(note, list);
  std::string buffer(kFieldNameMax + 1, '\0');
  for (std::uint16_t i = 0; i < count; ++i) {
    const std::uint16_t n = ItemGetEntry(note, list, i, buffer.data(), kFieldNameMax + 1);
    entries.emplace_back(buffer.data(), n);
  }
  return entries;
}

// Deletion failures of fields are ignored: a listed field may be absent.
void RemoveListedFields(NoteHandle note, const std::vector<std::string>& fields, bool keepMail) {
  for (const std::string& field : fields) {
    if (field.empty() || (keepMail && IsMailField(field))) continue;
    Outcome ignored;
    Delete(note, field, &ignored);
    Delete(note, "$" + field + "_O", &ignored);
  }
}

void RemoveSeries(NoteHandle note, std::string_view base, Outcome* outcome) {
  for (int n = 1; n <= kStoredSubforms; ++n) Delete(note, Numbered(base, "_StoredSubform", n), outcome);
}

}  // namespace

Status RemoveFields(KeldoSession* /*session*/, NoteHandle note, const char* options,
                    std::uint32_t keepMailFields) {
  Outcome outcome;
  std::string value(kOptionValueMax + 1, '\0');
  const bool removeFields = GetOption(options, "RemoveFields=", value.data()) != 0 &&
                            AsciiEqualNoCase(value.c_str(), "Yes");
  if (removeFields) {
    const bool keepMail = keepMailFields != 0;
    RemoveListedFields(note, ListEntries(note, "$Fields"), keepMail);
    RemoveListedFields(note, ListEntries(note, "$Fields_StoredForm"), keepMail);
    // Every stored subform list is visited: a gap in the numbering does
    // not end the walk.
    for (int n = 1; n <= kStoredSubforms; ++n) {
      RemoveListedFields(note, ListEntries(note, Numbered("$Fields", "_StoredSubform", n)), keepMail);
    }
  }

  Delete(note, "$Body", &outcome);
  RemoveSeries(note, "$Body", &outcome);
  Delete(note, "$Body_StoredForm", &outcome);
  Delete(note, "$StoredFormCRC", &outcome);
  Delete(note, "$Info", &outcome);
  for (std::string_view family : kStoredFamilies) {
    Delete(note, std::string(family) + "_StoredForm", &outcome);
    RemoveSeries(note, family, &outcome);
  }
  for (std::string_view item : kFormItems) Delete(note, item, &outcome);

  if (!ItemExists(note, "Form") && GetOption(options, "Form=", value.data()) != 0)
    outcome.Note(ItemSetText(note, "Form", value.c_str()));
  return outcome.status;
}

}  // namespace vorta
