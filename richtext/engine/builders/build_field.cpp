// A form field from the chunk's field slots into the output: a name of its
// own in the note (registered in "$Fields" with an empty item), its font,
// its script events in the note's "$$name" item and its JavaScript events
// inside the field.
#include "richtext/engine/builders/build_field.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/base/le_bytes.h"
#include "foundation/base/text.h"
#include "foundation/elements/fonts/fontspec.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/records/field_record.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/walk/build_common.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writeback/deferred_write.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/scan/scan_signatures.h"

namespace vorta {

namespace {

// Writes one form field from record buffers prepared on the chunk, and updates the note so that it
// knows the field. BuildFieldEvents settles the name first, then appends the companion records,
// the field record, its JavaScript events and its HTML attributes to the writer. The note side
// runs through ChangeNoteItems: the name goes into the field list, and script code goes into an
// item named after the field. The slot buffers are changed in place (name, font, padding), so the
// name must be settled before the field record is written.
constexpr std::uint32_t kSlotRoom = kMaxAppendRecord;
constexpr std::size_t kNameMax = 63;
// Bounds the search for a free name; with "_9999" a name of 63 bytes can grow to 68.
constexpr int kMaxCandidate = 9999;
constexpr std::uint16_t kFieldItemFlags = 256;
constexpr std::uint16_t kScriptItemFlags = 1;
constexpr std::uint16_t kTextType = 0x0500;
constexpr std::size_t kScriptTextMax = 4096;
constexpr std::uint16_t kFieldBlobMaximum = 16000;
constexpr char kFieldsItem[] = "$Fields";
constexpr char kDeveloper[] = "'++RazizScript Development Environment:";

// The position plus one is the code stored in the event record: OnClick is 1, Header 15, OnSelect
// 21. Moving or inserting an entry would change the codes after it. No name here is the beginning
// of another, so the first match is the right one.
constexpr std::array<const char*, 21> kJavaScriptEvents = {
    "OnClick",  "OnDblClick", "OnMouseDown", "OnMouseUp", "OnMouseOver", "OnMouseMove", "OnMouseOut",
    "OnKeyPress", "OnKeyDown", "OnKeyUp",   "OnFocus",   "OnBlur",      "OnLoad",      "OnUnload",
    "Header",   "OnSubmit",   "OnReset",     "OnChange",  "OnError",     "OnHelp",      "OnSelect"};

std::uint8_t* Slot(const ChunkSideRecord* side, int slot) {
  return side != nullptr ? static_cast<std::uint8_t*>(side->fieldRecordBuffers[slot]) : nullptr;
}
// Reads the record's own length word at offset 2; a missing slot counts as length 0.
std::uint16_t SlotLength(const ChunkSideRecord* side, int slot) {
  const std::uint8_t* b = Slot(side, slot);
  return b != nullptr ? GetU16(b, 2) : 0;
}

// Writes a slot's record, padded to an even length.
Status WriteSlot(OperationState* state, std::uint8_t* record, std::uint16_t signature) {
  std::uint32_t length = GetU16(record, 2);
  // A record of 41 bytes gets a zero at offset 41 and a stated length of 42, so that length and
  // content agree. Padding is left out when the extra byte would pass the end of the slot's
  // buffer.
  if ((length & 1u) != 0 && length + 1 <= kSlotRoom) {
    record[length++] = 0;
    PutU16(record, 2, static_cast<std::uint16_t>(length));
  }
  return AppendRecord(record, signature, length, &state->writer);
}

// Where the name and the texts behind it lie in a field record, so that a rename can move them.
struct FieldLayout {
  std::uint32_t nameAt = 0;
  std::uint16_t nameLength = 0;
  std::uint32_t restLength = 0;  // description and choices after the name
};
// Adds up the three variable parts that come before the name. The lengths are taken from the
// record as they are, so callers must compare the result with the record's length before touching
// the bytes. The sums are 32 bits wide and cannot wrap.
FieldLayout LayoutOf(const std::uint8_t* field) {
  FieldLayout l;
  l.nameAt = kFieldFixed + GetU16(field, 24) + GetU16(field, 26) + GetU16(field, 30);
  l.nameLength = GetU16(field, 32);
  l.restLength = std::uint32_t{GetU16(field, 34)} + GetU16(field, 36);
  return l;
}

bool HasItem(NoteHandle note, const std::string& name) { return ItemExists(note, name); }

// Compares without regard to ASCII case, so "city" counts as listed when "City" is.
bool ListedInFields(NoteHandle note, const std::string& name) {
  const std::uint16_t count = ItemEntryCount(note, kFieldsItem);
  char entry[kNameMax * 4 + 2];
  for (std::uint16_t i = 0; i < count; ++i) {
    ItemGetEntry(note, kFieldsItem, i, entry, sizeof entry);
    if (AsciiEqualNoCase(entry, name)) return true;
  }
  return false;
}

// The name the field takes in the note; lib::kListFull when every
// candidate is taken (a taken name would make two fields one).
Status ChooseName(NoteHandle note, const std::string& name, bool raw, std::string* chosen) {
  *chosen = name;
  // Raw mode keeps the name even when an item of that name exists.
  if (!HasItem(note, name) || raw) return 0;
  // A name that ends in a digit gets an underscore first: a taken "City" becomes "City1", but a
  // taken "Line2" becomes "Line2_1" and not "Line21", which would read as another number.
  const bool digit = !name.empty() && IsAsciiDigit(name.back());
  for (int n = 1; n <= kMaxCandidate; ++n) {
    std::string candidate = name + (digit ? "_" : "") + std::to_string(n);
    if (!HasItem(note, candidate)) {
      *chosen = candidate;
      return 0;
    }
  }
  return lib::kListFull;
}

// Can be repeated for the same name: the list entry and the item are both added just when missing.
// That matters in raw mode, where the name may already be in the note.
Status Register(NoteHandle note, const std::string& name) {
  if (!ListedInFields(note, name)) {
    if (Status s = ItemAppendTextEntry(note, kFieldsItem, name); s != 0) return s;
  }
  if (HasItem(note, name)) return 0;
  // The item is created with no value; it marks the name as taken, which ChooseName sees for the
  // next field.
  return ItemAppend(note, kFieldItemFlags, name.c_str(), static_cast<std::uint16_t>(name.size()), kTextType, nullptr, 0);
}

// The field record under its new name, the texts after the name moved.
Status Rename(std::uint8_t* field, const std::string& name) {
  const FieldLayout l = LayoutOf(field);
  const std::uint32_t length = GetU16(field, 2);
  // With a record of 100 bytes, renaming "City1" to "Town_East" gives 100 - 5 + 9 = 104.
  const std::uint32_t newLength = length - l.nameLength + static_cast<std::uint32_t>(name.size());
  // Checks that the stated parts lie inside the record before anything is moved, and keeps one
  // byte free for the padding WriteSlot may add. A refused record is left unchanged.
  if (l.nameAt + l.nameLength + l.restLength > length || newLength + 1 > kSlotRoom || newLength > 0xFFFF)
    return lib::kRefused;
  // The texts move before the name is copied in, since a longer name would overwrite their first
  // bytes. The two ranges can overlap, hence memmove.
  std::memmove(field + l.nameAt + name.size(), field + l.nameAt + l.nameLength, l.restLength);
  std::memcpy(field + l.nameAt, name.data(), name.size());
  PutU16(field, 32, static_cast<std::uint16_t>(name.size()));
  PutU16(field, 2, static_cast<std::uint16_t>(newLength));
  return 0;
}

// The event text of a slot after its prefix (any case), or null.
const char* AfterPrefix(const char* text, std::string_view prefix) {
  // Event slots may be null, so the callers can pass them without a test. The result points into
  // the slot's text and is not a copy.
  if (text == nullptr || !AsciiStartsWithNoCase(text, prefix)) return nullptr;
  return text + prefix.size();
}

void AppendProcedure(std::string& script, const char* code, const char* sub) {
  // Code that contains the "Sub" line, in any case and at any place, is taken as a finished
  // procedure. Otherwise "Print 1" for Entering becomes "Sub Entering(Source As Field)", the code,
  // and "End Sub".
  if (StrFindNoCase(code, (std::string("Sub ") + sub).c_str()) != nullptr) {
    script += code;
    return;
  }
  script += std::string("Sub ") + sub + "(Source As Field)\n" + code + "\nEnd Sub";
}

// Builds the source text of the field's script module section by section. Both the "On Event" line
// and the procedure depend on the same pointer, so an event is bound exactly when its procedure is
// written.
std::string ScriptText(const char* entering, const char* exiting) {
  std::string s = std::string(kDeveloper) + "2:5:(Options):0:66\n\n" + kDeveloper + "2:5:(Forward):0:1\n" +
                  "Declare Sub Entering(Source As Field)\n\n" + kDeveloper + "2:5:(Declarations):0:2\n\n" +
                  kDeveloper + "2:2:BindEvents:1:129\n" + "Private Sub BindEvents(Byval Objectname_ As String)\n" +
                  "  Static Source As FIELD\n" + "  Set Source = Bind(Objectname_)\n";
  if (entering != nullptr) s += "  On Event Entering From Source Call Entering\n";
  if (exiting != nullptr) s += "  On Event Exiting From Source Call Exiting\n";
  s += "End Sub";
  if (entering != nullptr) {
    s += std::string("\n\n") + kDeveloper + "2:2:Entering:1:12\n";
    AppendProcedure(s, entering, "Entering");
  }
  if (exiting != nullptr) {
    s += std::string("\n\n") + kDeveloper + "2:2:Exiting:1:12\n";
    AppendProcedure(s, exiting, "Exiting");
  }
  return s;
}

// Collects the two script events from the chunk's slots and stores them as one text item. When a
// prefix occurs in several slots, the last one wins.
Status WriteScriptEvents(KeldoRTChunk* chunk, NoteHandle note, const std::string& name) {
  const char* entering = nullptr;
  const char* exiting = nullptr;
  for (const char* slot : chunk->eventRetStrings) {
    if (const char* code = AfterPrefix(slot, "RazizScript:Entering:"); code != nullptr) entering = code;
    if (const char* code = AfterPrefix(slot, "RazizScript:Exiting:"); code != nullptr) exiting = code;
  }
  // A field without script events leaves the note's existing items alone.
  if (entering == nullptr && exiting == nullptr) return 0;
  const std::string script = ScriptText(entering, exiting);
  // Tested before the deletes, so a script that is too long does not cost the field its old one.
  if (script.size() > kScriptTextMax) return lib::kRefused;
  const std::string item = "$$" + name;
  // For a field "City" the items are "$$City" and "$City_O". Both are removed before the new text
  // is added; the results are not looked at, as a new field has neither.
  const std::string old = "$" + name + "_O";
  ItemDelete(note, old.c_str(), static_cast<std::uint16_t>(old.size()));
  ItemDelete(note, item.c_str(), static_cast<std::uint16_t>(item.size()));
  return ItemAppend(note, kScriptItemFlags, item.c_str(), static_cast<std::uint16_t>(item.size()), kTextType,
                    script.data(), static_cast<std::uint32_t>(script.size()));
}

// Writes one event as two records: the event with its code, then a part holding the script text.
// The text starts with the event name, one separator character, then the script.
Status WriteJavaScriptEvent(OperationState* state, const char* text) {
  std::uint16_t code = 0;
  std::size_t nameLength = 0;
  for (std::size_t i = 0; i < kJavaScriptEvents.size() && code == 0; ++i) {
    if (AsciiStartsWithNoCase(text, kJavaScriptEvents[i])) {
      code = static_cast<std::uint16_t>(i + 1);
      nameLength = std::strlen(kJavaScriptEvents[i]);
    }
  }
  // An unknown event name is an error and ends the build of the whole field.
  if (code == 0) return lib::kInvalid;
  const char* script = text + nameLength;
  if (*script != '\0') ++script;  // the separator
  const std::uint32_t scriptLength = static_cast<std::uint32_t>(std::strlen(script));
  // Rounds the text plus one byte up to an even size: 5 characters give 6, and 6 give 8.
  const std::uint32_t dataLength = (scriptLength + 2u) & ~1u;
  // The script has to fit one part. The test comes before the event record is written, so a
  // refused script leaves no event without its text.
  if (kBlobFixed + dataLength > kMaxMemoryRecord) return lib::kRefused;
  std::uint8_t event[kEventSize] = {};
  PutU16(event, 0, SigEvent);
  PutU16(event, 2, kEventSize);
  PutU16(event, 8, code);
  PutU16(event, 10, kJavaScriptAction);
  // Counts the script and one byte more, without the padding; the part record below states the
  // padded size.
  PutU32(event, 12, scriptLength + 1);
  if (Status s = AppendRecord(event, SigEvent, kEventSize, &state->writer); s != 0) return s;
  RecordBlock block(state->session, kBlobFixed + dataLength);
  std::uint8_t* part = block.data();
  if (part == nullptr) return lib::kNoMemory;
  PutU16(part, 0, SigBlobPart);
  PutU16(part, 2, static_cast<std::uint16_t>(kBlobFixed + dataLength));
  PutU16(part, 4, SigEvent);
  PutU16(part, 6, static_cast<std::uint16_t>(dataLength));
  PutU16(part, 8, kFieldBlobMaximum);
  std::memcpy(part + kBlobFixed, script, scriptLength);
  return AppendRecord(part, SigBlobPart, kBlobFixed + dataLength, &state->writer);
}

// Starts from the item's default font and applies the font text over it. An empty or unreadable
// font text is no error and leaves the default font. Without an item state the field record keeps
// the font it came with.
void ApplyFieldFont(OperationState* state, std::uint8_t* field, const char* fontText) {
  const ItemBase* item = StateItem(state);
  if (item == nullptr || item->state == nullptr) return;
  FontId font = ReadFontId(item->state->defaultText + 4);
  if (fontText[0] != '\0' &&
      ParseFontSpec(fontText, nullptr, &item->state->fontTable, state->fieldFontSpec, state->fieldFontExtra) == 0) {
    std::uint32_t rgb = 0;
    std::uint16_t flags = 0;
    ApplyFontSpec(font, &rgb, &flags, state->fieldFontSpec[0], state->fieldFontExtra[0]);
  }
  // Changes the slot's record in place, so it must happen before the field is written.
  WriteFontId(field + 20, font);
}

}  // namespace

Status BuildFieldEvents(const char* name, const char* fontText, std::uint32_t wrap, const char* mode,
                        OperationState* state) {
  if (state == nullptr || state->chunk == nullptr || mode == nullptr) return lib::kMissing;
  KeldoRTChunk* chunk = state->chunk;
  ChunkSideRecord* side = chunk->side;
  std::uint8_t* field = Slot(side, kSlotField);
  // A record shorter than its fixed part is rejected here, which keeps the reads in LayoutOf
  // inside it.
  if (field == nullptr || GetU16(field, 0) != SigField || GetU16(field, 2) < kFieldFixed) return lib::kMissing;
  const NoteHandle note = state->itemNote;
  // Modes are compared with exact case; a text other than "Modify" and "Raw" is handled as adding
  // a new field.
  const bool modify = std::strcmp(mode, "Modify") == 0;
  const bool raw = std::strcmp(mode, "Raw") == 0;

  const FieldLayout layout = LayoutOf(field);
  if (layout.nameAt + layout.nameLength > GetU16(field, 2)) return lib::kInvalid;
  // Without a name argument the record's own name is used. It has no terminator, so it is taken by
  // its stated length, which was checked just above.
  std::string fieldName = name != nullptr ? std::string(name)
                                          : std::string(reinterpret_cast<const char*>(field) + layout.nameAt,
                                                        layout.nameLength);
  if (fieldName.size() > kNameMax) fieldName.resize(kNameMax);
  std::string chosen = fieldName;
  // Modify needs no note and leaves the name in the record as it is; a given name then serves to
  // find the script item.
  if (!modify) {
    if (note == 0) return lib::kBadTarget;
    if (Status s = ChooseName(note, fieldName, raw, &chosen); s != 0) return s;
  }

  const bool control = SlotLength(side, kSlotControl) != 0;
  // A field with a control is grouped under the control's signature. The closing record uses the
  // same variable, so the pair stays matched.
  const std::uint16_t construct = control ? SigEmbeddedControl : SigField;
  RecordWriter* writer = &state->writer;
  if (wrap != 0) {
    if (Status s = AppendBeginRecord(construct, kGroupVersion, writer); s != 0) return s;
  }
  // The companion records go out ahead of the field, in this order. A slot that is empty or holds
  // a different record is skipped.
  for (const auto& [slot, signature] : {std::pair{kSlotControl, SigEmbeddedControl},
                                        std::pair{kSlotExtension2, SigFieldExtension2},
                                        std::pair{kSlotExtension, SigFieldExtension}}) {
    std::uint8_t* record = Slot(side, slot);
    if (record == nullptr || GetU16(record, 2) == 0 || GetU16(record, 0) != signature) continue;
    if (Status s = WriteSlot(state, record, signature); s != 0) return s;
  }

  if (!modify) {
    const Status s = ChangeNoteItems(StateItem(state), note, [&] {
      // Renames when the record's name differs from the chosen one, and before registering, so a
      // rename that is refused adds nothing to the note.
      if (chosen != std::string(reinterpret_cast<const char*>(field) + layout.nameAt, layout.nameLength)) {
        if (Status r = Rename(field, chosen); r != 0) return r;
      }
      return Register(note, chosen);
    });
    if (s != 0) return s;
  }
  // Null leaves the font alone, while an empty text sets the item's default font.
  if (fontText != nullptr) ApplyFieldFont(state, field, fontText);
  if (Status s = WriteSlot(state, field, SigField); s != 0) return s;

  // The note can be missing here in Modify mode alone, since the other modes have already returned
  // without one.
  if (note != 0) {
    const Status s = ChangeNoteItems(StateItem(state), note, [&] { return WriteScriptEvents(chunk, note, chosen); });
    if (s != 0) return s;
  }
  // The JavaScript events follow the field record in slot order. Unlike the script events, several
  // slots for the same event are all written.
  for (const char* slot : chunk->eventRetStrings) {
    if (const char* text = AfterPrefix(slot, "Javascript:"); text != nullptr) {
      if (Status s = WriteJavaScriptEvent(state, text); s != 0) return s;
    }
  }
  std::uint8_t* html = Slot(side, kSlotHtml);
  if (html != nullptr && GetU16(html, 2) >= 1 && GetU16(html, 0) == SigHtmlAttributes) {
    if (Status s = WriteSlot(state, html, SigHtmlAttributes); s != 0) return s;
  }
  if (wrap != 0) {
    if (Status s = AppendEndRecord(construct, kGroupVersion, writer); s != 0) return s;
    const ItemBase* item = StateItem(state);
    const std::uint8_t* lead = item != nullptr && item->state != nullptr ? item->state->defaultText : nullptr;
    // An empty text run ends a wrapped field, with the item's default lead when there is one and
    // null otherwise.
    if (Status s = AppendTextRun("", 0, lead, writer); s != 0) return s;
  }
  return 0;
}

}  // namespace vorta
