// The keyword field handler: a keyword record's choices as disabled radio
// buttons, check boxes, inputs named by position or the options of a
// select.
#include <string>
#include <string_view>
#include <vector>

#include "foundation/elements/properties/record_fields.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/core/log.h"
#include "render/forms/form_text.h"
#include "render/forms/forms.h"
#include "render/base/records.h"
#include "render/base/tag_stack.h"
#include "render/base/output_text.h"
#include "render/base/render_work.h"
#include "render/text/text_run_style.h"
#include "render/text/char_html.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {
namespace {

constexpr std::uint16_t kSigSecondColour = 114;
constexpr std::uint16_t kRadio = keyword_field::kRadio, kColumnBits = keyword_field::kColumnsMask;
constexpr std::uint16_t kFrameBits = 0x0030, kFieldsetBits = 0x8001;
constexpr int kLookAhead = 3;  // records after the keyword that may hold its control size

// The states and choices are views into the record's bytes and hold only as long as the record
// does.
struct Keyword {
  const RecordNode* record = nullptr;
  std::uint16_t flags = 0;
  std::string_view states;
  std::vector<std::string_view> choices;
};

// False when the record's lengths pass its end. The choice list after the
// state bytes carries its own count: choices beyond the states are off,
// states beyond the choices are passed over.
bool ReadKeyword(const RecordNode* r, Keyword* k) {
  if (r->data == nullptr || r->length < keyword_field::kMarks) return false;
  const std::uint16_t n = RecordWord(r, keyword_field::kCount);
  k->record = r;
  k->flags = RecordWord(r, keyword_field::kFlags);
  // After the state bytes come the choice count, one length word per choice and then the texts.
  // The offset is kept in 32 bits so that a large state count cannot wrap it.
  const std::uint32_t countAt = static_cast<std::uint32_t>(keyword_field::kMarks) + n;
  if (countAt + 2 > r->length) return false;
  k->states = std::string_view(reinterpret_cast<const char*>(r->data) + keyword_field::kMarks, n);
  const std::uint16_t entries = RecordWord(r, countAt);
  const auto lengthsAt = static_cast<std::uint32_t>(keyword_field::LengthsAt(n));
  std::uint32_t text = lengthsAt + 2u * entries;
  // Proves that the whole table of lengths lies in the record before the loop reads from it; each
  // text is then checked on its own.
  if (text > r->length) return false;
  for (std::uint16_t i = 0; i < entries; ++i) {
    const std::uint16_t length = RecordWord(r, lengthsAt + 2u * i);
    if (text + length > r->length) return false;
    k->choices.emplace_back(reinterpret_cast<const char*>(r->data) + text, length);
    text += length;
  }
  return true;
}

// A choice's label and value: split at the first bar, blanks trimmed
// between them; a label of one character or of blanks is the whole choice.
struct Choice {
  std::string_view label, value;
};
Choice SplitChoice(std::string_view choice) {
  const std::size_t bar = choice.find('|');
  // A bar in first place leaves no label to split off, so "|x" is kept whole as both label and
  // value.
  if (bar == std::string_view::npos || bar == 0) return {choice, choice};
  std::size_t end = bar;
  while (end > 0 && choice[end - 1] == ' ') --end;
  // "Red | r" gives the label "Red", but "A | a" keeps the whole text as its label, since only one
  // character stands before the bar.
  const std::string_view label = end <= 1 ? choice : choice.substr(0, end);
  std::size_t start = bar + 1;
  while (start < choice.size() && choice[start] == ' ') ++start;
  // With nothing but blanks after the bar the value falls back to the whole choice: "Red|" has the
  // label "Red" and the value "Red|".
  const std::string_view value = start >= choice.size() ? choice : choice.substr(start);
  return {label, value};
}

// The records around a keyword that shape its output. `standalone` stays true unless a control
// frame follows directly or a hotspot begin precedes it, and it decides between a framed group of
// buttons and plain inputs or options.
struct Companions {
  const RecordNode* size = nullptr;
  const std::uint8_t* colour = nullptr;
  const std::uint8_t* secondColour = nullptr;
  bool standalone = true;
};

// Gives the bytes after the record's first two, or null when the record is shorter than `need`.
// With 7 required, at least five bytes can be read through the pointer.
const std::uint8_t* ColourOf(const RecordNode* r, std::uint32_t need) {
  return r != nullptr && r->data != nullptr && r->length >= need ? r->data + 2 : nullptr;
}

Companions FindCompanions(const RecordNode* r) {
  Companions c;
  const RecordNode* next = r->next;
  if (next != nullptr && next->signature == SigControlFrame) {
    c.size = next;
    c.standalone = false;
  }
  if (r->previous != nullptr && r->previous->signature == SigHotspotBegin) c.standalone = false;
  // Only a keyword that already belongs to a control looks further for its size. A standalone one
  // with a control frame two records on stays standalone and gets no size.
  if (!c.standalone && c.size == nullptr) {
    const RecordNode* x = next;
    for (int k = 0; k < kLookAhead && x != nullptr; ++k, x = x->next)
      if (x->signature == SigControlFrame) {
        c.size = x;
        break;
      }
  }
  // When the next record begins a text-run group, the colours are taken from inside it up to its
  // END, and the last of each kind counts. Otherwise they must follow the keyword directly, with
  // the second colour allowed one record later.
  if (next != nullptr && next->signature == SigBegin && IsTextRunSignature(ConstructOf(next))) {
    for (const RecordNode* x = next->next; x != nullptr && x->signature != SigEnd; x = x->next) {
      if (x->signature == SigColor) c.colour = ColourOf(x, 7);
      if (x->signature == kSigSecondColour) c.secondColour = ColourOf(x, 7);
    }
    return c;
  }
  if (next != nullptr && next->signature == SigColor) c.colour = ColourOf(next, 7);
  if (next != nullptr && next->signature == kSigSecondColour) c.secondColour = ColourOf(next, 7);
  else if (next != nullptr && next->next != nullptr && next->next->signature == kSigSecondColour)
    c.secondColour = ColourOf(next->next, 7);
  return c;
}

// Keeps references to the keyword and its companions, so both must outlive the writer. The row
// count, the frame flag and the open container's name carry over from one choice to the next,
// which makes write() good for a single call.
class KeywordWriter {
 public:
  KeywordWriter(RenderContext* c, const Keyword& k, const Companions& m, bool fromLoop, std::uint16_t container,
                std::uint16_t optionMode)
      : c_(c), k_(k), m_(m), fromLoop_(fromLoop), container_(container), optionMode_(optionMode) {
    columns_ = static_cast<std::uint32_t>(((k.flags & kColumnBits) >> 1) + 1);
    radio_ = (k.flags & kRadio) != 0;
    // A table is used only when the choices need more than one row: with 3 columns, 3 radio
    // buttons go without one and 4 get it.
    table_ = m.standalone && radio_ && columns_ >= 2 && k.choices.size() > columns_;
  }

  void write() {
    openContainer();
    for (std::size_t i = 0; i < k_.choices.size(); ++i) {
      // Empty choices are skipped but still use up their index, so the later ones keep their own
      // state byte and position name.
      if (!k_.choices[i].empty()) choice(i);
    }
    // Closed from the inside out: the table within the frame, the frame, then the container that
    // was opened before it.
    if (frame_) EmitFormat(c_, "%s</div>", table_ ? "</tr></table>" : "");
    if (!closing_.empty()) EmitFormat(c_, "</%s>", closing_.c_str());
  }

 private:
  bool on(std::size_t i) const { return i < k_.states.size() && k_.states[i] == '1'; }
  // Finishes the tag that input() leaves open. The height is reduced by 60 twips first, so 360
  // gives 20px; a height below 60 turns negative and TwipsToPixels makes it 0.
  std::string sizeClose() const {
    if (m_.size == nullptr) return " />";
    char text[64];
    std::snprintf(text, sizeof text, " style=\"width:%upx;height:%upx;\" />", TwipsToPixels(RecordWord(m_.size, 12)),
                  TwipsToPixels(RecordWord(m_.size, 14) - 60));
    return text;
  }

  void openContainer() {
    // Returning here leaves closing_ empty, which is how write() knows that there is no container
    // to close.
    if ((container_ != keyword_container::kDropDown && container_ != keyword_container::kListBox) ||
        k_.choices.empty())
      return;
    const char* element = (k_.flags & kFieldsetBits) == 0 ? "select" : "fieldset";
    const std::int32_t height = RecordWord(m_.size, 14);
    if (m_.size == nullptr) {
      EmitFormat(c_, "<%s style=\"display:inline-block;\" disabled=\"disabled\"%s>", element, FormClass(c_));
      closing_ = element;
    } else if (container_ == keyword_container::kListBox) {
      // A sized list box becomes a select whatever the fieldset bits say. Its height is turned
      // into visible rows of 360 twips: 1020 gives 3.
      EmitFormat(c_,
                 "<select style=\"display:inline-block;width:%upx;\" size=\"%d\" disabled=\"disabled\" "
                 "multiple=\"multiple\"%s>",
                 TwipsToPixels(RecordWord(m_.size, 12)), (height + 60) / 360, FormClass(c_));
      closing_ = "select";
    } else {
      EmitFormat(c_, "<%s style=\"display:inline-block;width:%upx;height:%upx;\" disabled=\"disabled\"%s>", element,
                 TwipsToPixels(RecordWord(m_.size, 12)), TwipsToPixels(height - 60), FormClass(c_));
      closing_ = element;
    }
  }
  // The name kept for the end tag also tells which container is open, so closing_ must be set
  // exactly when a container is written.
  bool inSelect() const { return closing_ == "select"; }

  // Called before a choice is written. With 2 columns and 5 choices the breaks come before the
  // third and the fifth; when all choices fit in one row there are none. A select takes no breaks,
  // as it holds options.
  void rowBreak() {
    const bool due = k_.choices.size() > columns_ && (columns_ == 1 || rowCount_ >= columns_);
    if (!due || inSelect()) return;
    if (table_) Emit(c_, "</tr><tr>");
    else WriteLineBreak(c_, false, false);
    rowCount_ = 0;
  }

  // Leaves a label, and in a table the cell, open after the input. A caller passing true for
  // `label` must therefore go on to label(), which closes both.
  void input(const char* type, const std::string& name, const Choice& ch, bool checked, bool label) {
    EmitFormat(c_, "%s%s<input disabled=\"disabled\"%s type=\"%s\" name=\"%s\" value=\"%s\"%s", table_ ? "<td>" : "",
               label ? "<label>" : "", FormClass(c_), type, name.c_str(), FormText(c_, ch.value).c_str(),
               checked ? " checked=\"checked\"" : "");
    Emit(c_, sizeClose());
  }

  void option(const Choice& ch, bool selected) {
    EmitFormat(c_, "<option %svalue=\"%s\">%s</option>", selected ? "selected=\"selected\" " : "",
               FormText(c_, ch.value).c_str(), FormText(c_, ch.label).c_str());
  }

  // Writes one choice in one of four ways. Standalone keywords show all their choices. Otherwise
  // mode 0 writes the chosen ones as text inputs or options, mode 1 the chosen ones alone, and
  // mode 2 every choice with the chosen ones marked.
  void choice(std::size_t i) {
    const Choice ch = SplitChoice(k_.choices[i]);
    const bool isOn = on(i);
    bool written = false;
    if (m_.standalone) {
      if (!frame_) openFrame();
      else rowBreak();
      char name[24];
      // All choices of one record share this name, which makes its radio buttons exclude each
      // other. The buffer fits the prefix, the 20 digits of a 64-bit number and the ending zero
      // exactly.
      std::snprintf(name, sizeof name, "grp%lu", static_cast<unsigned long>(k_.record->recordNumber));
      input(radio_ ? "radio" : "checkbox", name, ch, isOn, true);
      written = true;
    } else if (fromLoop_) {
      if (!isOn && optionMode_ != 2) return;
      rowBreak();
      input(optionMode_ == 0 ? "text" : "checkbox", PositionName(i), ch, optionMode_ != 0 && isOn, true);
      written = true;
    } else if (optionMode_ == 0) {
      if (!isOn) return;
      rowBreak();
      if (container_ != keyword_container::kNone) option(ch, true);
      else input("text", PositionName(i), ch, false, false);
    } else {
      if (optionMode_ == 1 && !isOn) return;
      rowBreak();
      if (container_ == keyword_container::kListBox || inSelect()) {
        option(ch, isOn);
      } else {
        input("checkbox", PositionName(i), ch, isOn, true);
        written = true;
      }
    }
    // Reached only for choices that were written, since the skipped ones return earlier and take
    // no place in a row. It has to come before label(), which tests the count and may reset it.
    ++rowCount_;
    if (written) label(i, ch);
  }

  // Counts from 1 over all choices, so the third is "option3" even when the first two were not
  // written.
  static std::string PositionName(std::size_t i) { return "option" + std::to_string(i + 1); }

  void openFrame() {
    frame_ = true;
    // A value of 0x00 gives a grey background with a border, 0x20 a transparent one without a
    // border, and the other two a transparent one with a border.
    const std::uint16_t frame = k_.flags & kFrameBits;
    EmitFormat(c_,
               "<div style=\"display:inline-block;vertical-align:text-top;%s;position:relative;text-indent:0;"
               "top:auto;left:auto;width:auto;padding:2px;%s\">",
               frame == 0x00 ? "background:#f0f0f0" : "background:transparent",
               frame == 0x20 ? "border:none" : "border:1px solid #a0a0a0");
    if (table_) Emit(c_, "<table border=\"0\"><tr>");
  }

  // The label text in the keyword's font; what its style opened is closed
  // before the label element ends.
  void label(std::size_t i, const Choice& ch) {
    TextRunStyleArgs style;
    // The font is read from byte 4, so a record shorter than 8 bytes passes none.
    style.font = k_.record->length >= 8 ? k_.record->data + 4 : nullptr;
    style.textProperties = m_.colour;
    style.buttonColor = m_.secondColour;
    WriteTextRunStyle(c_, style);
    Emit(c_, FormText(c_, ch.label));
    CloseRunStyleTags(c_);
    // The span is closed separately because CloseRunStyleTags does not cover it. Left open, it
    // would end up crossing the label's end tag.
    if (IsTagOpen(c_, 0, "</span>", false) != 0)
      CloseOpenTags(c_, 0, "</span>", CloseRequest{true, true, false, false, false});
    Emit(c_, "</label>");
    if (table_) Emit(c_, "</td>");
    // In mode 2 each label but the last is followed by a break. Clearing the count keeps
    // rowBreak() from adding another one before the next choice when there are several columns.
    if (optionMode_ == 2 && k_.choices.size() >= 2 && i + 1 < k_.choices.size() && rowCount_ > 0) {
      Emit(c_, "<br />");
      rowCount_ = 0;
    }
  }

  RenderContext* c_;
  const Keyword& k_;
  const Companions& m_;
  bool fromLoop_;
  std::uint16_t container_, optionMode_;
  std::uint32_t columns_ = 1;
  bool radio_ = false, table_ = false, frame_ = false;
  std::uint32_t rowCount_ = 0;
  std::string closing_;
};

}  // namespace

// Passing no record means that the record loop is calling with the cursor on the keyword, and the
// writer is told so because it then writes labelled inputs instead of options. A record that
// cannot be read is logged and skipped with status 0.
Status RenderKeywordField(RenderContext* c, const RecordNode* node, std::uint16_t containerMode,
                          std::uint16_t optionMode) {
  const RecordNode* r = node != nullptr ? node : c->run.currentRecord;
  if (r == nullptr) return lib::kInvalid;
  Keyword k;
  if (!ReadKeyword(r, &k)) {
    LogMessage(lib::kInvalid, "Renderer: a keyword record runs past its end");
    return 0;
  }
  const Companions m = FindCompanions(r);
  KeywordWriter(c, k, m, node == nullptr, containerMode, optionMode).write();
  if (RenderWork* w = RunWork(c)) w->lineStart = 0;
  return c->run.overflow != 0 ? kRenderNoMemory : 0;
}

}  // namespace vorta
