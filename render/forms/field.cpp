// The field handler: a form field as its value, or as a disabled input,
// select or fieldset of choices.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "foundation/base/session.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"
#include "render/forms/form_text.h"
#include "render/forms/forms.h"
#include "render/base/records.h"
#include "render/base/output_text.h"
#include "render/base/render_work.h"
#include "render/text/char_html.h"
#include "render/text/text_convert.h"
#include "richtext/engine/fields/field_value.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {
namespace {

constexpr std::uint16_t kHotspotEmbeddedControl = 28;
constexpr std::uint16_t kTypeRichText = 1;
constexpr std::uint16_t kChoiceField = 0x0200;
constexpr std::uint16_t kButtonGroup = 0xC000, kCheckBoxes = 0x4000;
constexpr std::uint32_t kFieldFixed = 40;
constexpr std::size_t kChoiceLimit = 4095;
constexpr std::uint16_t kEntryBuffer = 256;

// Decides where an ungrouped field ends: GatherFieldRecords stops before the first record whose
// signature is not listed here. SigColor and SigHtmlAttributes are listed although no pointer is
// kept for them, because leaving them out would cut the run short at such a record.
bool InFieldRun(std::uint16_t s) {
  return s == SigEmbeddedControl || s == SigField || s == SigFieldExtension || s == SigFieldExtension2 ||
         s == SigHtmlAttributes || s == SigFieldHint || s == SigColor;
}

struct FieldRecords {
  const RecordNode* field = nullptr;
  const RecordNode* extension = nullptr;
  const RecordNode* extension2 = nullptr;
  const RecordNode* hint = nullptr;
  const RecordNode* control = nullptr;
  // Makes TextField write an input even without an open form element. It is set by a hotspot begin
  // around the field or by an embedded control record among its companions.
  bool embedded = false;
  bool grouped = false;
  RecordNode* first = nullptr;  // the group's BEGIN, or the run's first record
  RecordNode* last = nullptr;   // the group's END (null when missing), or the run's last record
};

// Walks forward from the cursor without moving it. When a signature occurs twice, the later record
// replaces the earlier one. In a group the first END finishes the walk; if none comes, it runs to
// the chain's end and `last` stays null.
FieldRecords GatherFieldRecords(RecordNode* cur) {
  FieldRecords f;
  const RecordNode* p = cur->previous;
  f.embedded = (p != nullptr && p->signature == SigHotspotBegin && RecordWord(p, 4) == kHotspotEmbeddedControl) ||
               (cur->signature == SigBegin && ConstructOf(cur) == SigHotspotBegin);
  f.grouped = cur->signature == SigBegin;
  f.first = cur;
  // A group is read from the record after its BEGIN. A cursor that is neither a BEGIN nor part of
  // a field run leaves nothing to walk, so that one record is both first and last.
  RecordNode* r = f.grouped ? cur->next : InFieldRun(cur->signature) ? cur : nullptr;
  if (!f.grouped) f.last = cur;
  for (; r != nullptr; r = r->next) {
    if (r->signature == SigEnd) {
      if (f.grouped) f.last = r;
      break;
    }
    switch (r->signature) {
      case SigEmbeddedControl: f.control = r; f.embedded = true; break;
      case SigFieldExtension2: f.extension2 = r; break;
      case SigFieldExtension: f.extension = r; break;
      case SigField: f.field = r; break;
      case SigFieldHint: f.hint = r; break;
      default: break;
    }
    // Without an END to stop at, the run is bounded by looking one record ahead. For field,
    // extension, hint, text run, `last` ends on the hint and the text run is left for the caller.
    if (!f.grouped) {
      f.last = r;
      if (r->next == nullptr || !InFieldRun(r->next->signature)) break;
    }
  }
  return f;
}

// The parts of a field record; false when its lengths pass its end.
struct FieldParts {
  std::uint16_t flags = 0, type = 0;
  // The name and the choices are views into the record's own bytes, so they are usable only while
  // that record stays in memory.
  std::string_view name;
  std::vector<std::string_view> choices;
};

// The record holds a fixed part of 40 bytes, the formulas, the name, a block sized by the word at
// 34, then the choice list. With formula lengths 10, 0 and 6, a name of 5 and an empty block, the
// name starts at 56 and the list at 61. On false, `out` may be partly filled.
bool ReadField(const RecordNode* r, FieldParts* out) {
  if (r->data == nullptr || r->length < kFieldFixed) return false;
  out->flags = RecordWord(r, 4);
  out->type = RecordWord(r, 6);
  // Added up in 32 bits, since three 16-bit lengths could wrap a 16-bit sum and slip past the end
  // check below.
  const std::uint32_t formulas = static_cast<std::uint32_t>(RecordWord(r, 24)) + RecordWord(r, 26) + RecordWord(r, 30);
  const std::uint32_t nameAt = kFieldFixed + formulas;
  const std::uint32_t listAt = nameAt + RecordWord(r, 32) + RecordWord(r, 34);
  if (listAt > r->length) return false;
  out->name = std::string_view(reinterpret_cast<const char*>(r->data) + nameAt, RecordWord(r, 32));
  // A field without the choice flag, or a record that ends where its list would begin, is valid
  // and has no choices.
  if ((out->flags & kChoiceField) == 0 || listAt == r->length) return true;
  if (listAt + 2 > r->length) return false;
  const std::uint16_t count = RecordWord(r, listAt);
  // The count is followed by one length word for each choice, and only then by the texts. A list
  // at 61 with 2 choices has its lengths at 63 and 65 and its first text at 67. Checking this
  // offset first keeps the length reads in the loop inside the record.
  std::uint32_t text = listAt + 2 + 2u * count;
  if (text > r->length) return false;
  for (std::uint16_t i = 0; i < count; ++i) {
    const std::uint16_t n = RecordWord(r, listAt + 2 + 2u * i);
    if (text + n > r->length) return false;
    out->choices.emplace_back(reinterpret_cast<const char*>(r->data) + text, n);
    text += n;
  }
  return true;
}

// Delivers the pending text before a field of a passthrough run.
Status DeliverPending(RenderContext* c) {
  if (PendingLength(c) == 0) return 0;
  return RunOutputProtocol(c, 0);
}

// Copies from the first gathered record through the last one, which for a group includes BEGIN and
// END. A group without an END has no stop record and is copied to the chain's end. The first
// failing copy ends the loop, leaving the earlier records already handed over.
Status CopyRecords(RenderContext* c, const FieldRecords& f) {
  if (c->run.copyPassthruRecord == nullptr) return lib::kNotBuilt;
  const RecordNode* stop = f.last != nullptr ? f.last->next : nullptr;
  for (const RecordNode* r = f.first; r != nullptr && r != stop; r = r->next)
    if (const Status s = c->run.copyPassthruRecord(c, r); s != 0) return s;
  return 0;
}

void TextField(RenderContext* c, const FieldRecords& f, const FieldParts& parts, Status* status) {
  KeldoSession* session = c->run.session;
  // The session's conversion buffer is shared state. Without a current note the value reader is
  // not called, and text left from an earlier conversion would appear as this field's value.
  session->resultLength = 0;
  session->ConvertText[0] = '\0';
  const NoteHandle note = c->run.currentNote;
  if (note != 0) {
    const Status s = GetFieldValueText(session, nullptr, note, f.field, f.extension, f.extension2, f.control, 0);
    // A failed read does not stop the writing: the element is still completed, and the caller
    // returns the status afterwards.
    if (s != 0) *status = s;
  }
  const bool form = (c->flags2 & rf2::kOpenFormElement) != 0;
  const bool control = form || f.embedded;
  const std::string name = FormText(c, parts.name);
  if (control) {
    const std::uint16_t hintLength = RecordWord(f.hint, 4);
    // The hint text starts at byte 16 and must end within the record. A field without a hint, with
    // an empty one or with one that runs too far gets an input with no placeholder.
    if (f.hint != nullptr && hintLength != 0 && 16u + hintLength <= f.hint->length) {
      const std::string hint =
          FormText(c, std::string_view(reinterpret_cast<const char*>(f.hint->data) + 16, hintLength));
      EmitFormat(c, "<input name=\"%s\" placeholder=\"%s\" value=\"", name.c_str(), hint.c_str());
    } else {
      EmitFormat(c, "<input name=\"%s\" value=\"", name.c_str());
    }
  }
  // A length that does not fit the conversion buffer counts as no text, so the write below cannot
  // read past the buffer.
  const std::uint16_t length = session->resultLength < kConvertTextSize ? session->resultLength : 0;
  if (length != 0) WriteTextAsHtmlAt(c, session->ConvertText, length, 0, 0, 0, 1, 1);
  // Outside a control the converted text is the whole output. Going on would write the closing
  // quote of an attribute that was never opened.
  if (!control) return;
  const char* cls = !form ? "" : f.embedded ? " class=\"zuzudu-field\"" : " class=\"zuzudu-field notes-style\"";
  // The first quote ends the value attribute that was left open above, so nothing else may be
  // written between the value and this line.
  EmitFormat(c, "\" disabled=\"disabled\"%s", cls);
  const std::uint16_t width = RecordWord(f.control, 10);
  if (f.control != nullptr && width > 0) {
    EmitFormat(c, " style=\"%swidth:%upx;height:%upx;\"%s>", f.embedded ? "" : "color:inherit;",
               TwipsToPixels(width), TwipsToPixels(RecordWord(f.control, 12)), EmptyTagEnd(c));
  } else {
    EmitFormat(c, "%s>", EmptyTagEnd(c));
  }
}

// Whether the note's item of the field holds the value (case ignored).
bool Selected(const RenderContext* c, std::string_view item, std::uint16_t entries, std::string_view value) {
  // An empty choice value never counts as selected. Below, lengths are compared before texts, so
  // an entry "Reddish" does not match the value "Red", while "RED" does.
  if (c->run.currentNote == 0 || value.empty()) return false;
  char entry[kEntryBuffer];
  for (std::uint16_t j = 0; j < entries; ++j) {
    const std::uint16_t n = ItemGetEntry(c->run.currentNote, item, j, entry, kEntryBuffer);
    if (n == value.size() && AsciiEqualNoCase(std::string_view(entry, n), value)) return true;
  }
  return false;
}

void ChoiceField(RenderContext* c, const FieldRecords& f, const FieldParts& parts) {
  // Bits 25 to 27 hold the column count less one, giving 1 to 8 columns. A long of 0x04000000
  // shifts down to 2 and so means 3 columns.
  const std::uint32_t columns = f.extension != nullptr ? ((RecordLong(f.extension, 4) >> 25) & 0x7) + 1 : 1;
  const bool form = (c->flags2 & rf2::kOpenFormElement) != 0;
  const std::string name = FormText(c, parts.name);
  // Written before the test for choices, so an open form gets this hidden input even when the
  // field has none. The doubled percent sign is the format's escape and comes out as one.
  if (form)
    EmitFormat(c, "<input name=\"%%Surrogate_%s\" type=\"hidden\" value=\"1\"%s>", name.c_str(), EmptyTagEnd(c));
  if (parts.choices.empty()) return;
  const bool buttons = (parts.flags & kButtonGroup) != 0;
  const char* container = buttons ? "fieldset" : "select";
  const bool multiple = f.extension != nullptr && (RecordLong(f.extension, 4) & 0x80000000u) != 0;
  EmitFormat(c, "<%s name=\"%s\" style=\"display:inline-block;\" disabled=\"disabled\"%s%s>", container, name.c_str(),
             FormClass(c), multiple ? " multiple=\"multiple\"" : "");
  // A select holds options alone: its choices get no table and no breaks.
  const bool table = buttons && columns >= 2;
  if (table) Emit(c, "<table border=\"0\"><tr>");
  const std::uint16_t entries = c->run.currentNote != 0 ? ItemEntryCount(c->run.currentNote, parts.name) : 0;
  for (std::size_t i = 0; i < parts.choices.size(); ++i) {
    std::string_view choice = parts.choices[i].substr(0, kChoiceLimit);
    // Only the first bar splits: "Red|r" shows Red with the value r, and "a|b|c" has the value
    // "b|c". Without a bar the text serves as both.
    const std::size_t bar = choice.find('|');
    const std::string_view label = bar == std::string_view::npos ? choice : choice.substr(0, bar);
    const std::string_view value = bar == std::string_view::npos ? choice : choice.substr(bar + 1);
    const bool selected = Selected(c, parts.name, entries, value);
    if (buttons) {
      // The strings FormText returns are temporaries that live until this call ends, which is what
      // keeps their c_str() pointers valid here.
      EmitFormat(c, "%s<label><input disabled=\"disabled\"%s%s type=\"%s\" name=\"%s\" value=\"%s\"%s>%s</label>%s",
                 table ? "<td>" : "", selected ? " checked=\"checked\"" : "", FormClass(c),
                 (parts.flags & kCheckBoxes) != 0 ? "checkbox" : "radio", name.c_str(), FormText(c, value).c_str(),
                 EmptyTagEnd(c), FormText(c, label).c_str(), table ? "</td>" : "");
    } else if (bar != std::string_view::npos) {
      EmitFormat(c, "<option value=\"%s\"%s>%s</option>", FormText(c, value).c_str(),
                 selected ? " selected=\"selected\"" : "", FormText(c, label).c_str());
    } else {
      // No value attribute is needed, because HTML takes an option's text as its value when none
      // is given.
      EmitFormat(c, "<option%s>%s</option>", selected ? " selected=\"selected\"" : "", FormText(c, choice).c_str());
    }
    // Breaks follow every button in a single column, and otherwise each full row: with 2 columns
    // and 5 choices, after the second and the fourth.
    if (buttons && !(columns >= 2 && (i + 1) % columns != 0)) {
      if (table) Emit(c, "</tr><tr>");
      else WriteLineBreak(c, false, false);
    }
  }
  if (table) Emit(c, "</tr></table>");
  EmitFormat(c, "</%s>", container);
}

}  // namespace

// The cursor is moved before anything can fail, so each return after that leaves it past the
// field, whether the field was written, skipped or ended in an error.
Status RenderFieldRecord(RenderContext* c, std::uint16_t) {
  RecordNode*& cur = c->run.currentRecord;
  if (cur == nullptr) return lib::kInvalid;
  // Must run before the cursor moves, as `cur` is a reference to the run's own cursor and the
  // gathering starts from it.
  const FieldRecords f = GatherFieldRecords(cur);
  // Rendering resumes after a group's END, or past the run's last record.
  cur = f.grouped ? (f.last != nullptr ? f.last->next : nullptr) : f.last;
  Status status = 0;
  const std::uint16_t mode = c->run.passthruOperation;
  // Both modes first deliver the text already pending, which keeps it ahead of the field. Mode 1
  // then goes on to write HTML, while mode 2 hands the records over unchanged and writes none.
  if (mode == 1 || mode == 2) {
    if (const Status s = DeliverPending(c); s != 0) return s;
    if (mode == 2) return CopyRecords(c, f);
  }
  FieldParts parts;
  if (f.field == nullptr) return 0;
  if (!ReadField(f.field, &parts)) {
    // A damaged field is logged and left out, and 0 is returned so that the rest of the document
    // still renders.
    LogMessage(lib::kInvalid, "Renderer: a field record runs past its end");
    return 0;
  }
  switch (parts.type) {
    case kTypeRichText: break;
    case kTypeText:
    case kTypeTextList:
      if ((parts.flags & kChoiceField) == 0) TextField(c, f, parts, &status);
      else ChoiceField(c, f, parts);
      break;
    default: break;
  }
  if (RenderWork* w = RunWork(c)) w->lineStart = 0;
  // Running out of output space takes precedence over a status left by the value reader.
  if (c->run.overflow != 0) return kRenderNoMemory;
  return status;
}

}  // namespace vorta
