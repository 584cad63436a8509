// Form content through the renderer: fields with their values or as
// disabled controls, keyword fields in every container and option mode,
// buttons and embedded controls. Pages parse strictly with html5lib (which
// also refuses an attribute given twice) and XHTML is well formed for
// xmllint; labels and values read back as the document's text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form_records.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "render/forms/forms.h"
#include "render/base/tag_stack.h"
#include "render/base/output_text.h"
#include "render_fixture.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

using namespace form_records;

// Every form element of the page as JSON: tag, attributes, text.
constexpr char kElements[] = R"(import sys, json, html5lib
data = open(sys.argv[1], 'rb').read().decode('latin-1')
doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(data)
tags = sys.argv[2].split(',')
for e in doc.iter():
    if e.tag in tags:
        print(json.dumps([e.tag, dict(sorted(e.attrib.items())), ''.join(e.itertext())]))
)";

// These are the data types the tests pass to Field as its type argument. The choice constants
// below are field flags instead and go in its flags argument.
constexpr std::uint16_t kText = 0x0500, kTextList = 0x0501, kRichText = 1, kNumber = 0x0300;
// The flags build on each other. In the tests kChoice alone gives a select, kChoice with kButtons
// gives radio inputs, and adding kCheckBoxes to both gives check boxes.
constexpr std::uint16_t kChoice = 0x0200, kButtons = 0x8000, kCheckBoxes = 0x4000;

// Fixture for the form tests. Page renders a whole record list through Render, while Fragment
// calls one handler directly on a chosen record. Both return the pending HTML, which Elements
// turns into lines of JSON. The store, database and note are made only when a test calls Note().
class Forms : public RenderFixture {
 protected:
  // Handles are released in the reverse of the order Note() made them: note, database, then the
  // store's directory. A test that never called Note() leaves them zero or empty, so the guards
  // skip them. The base fixture is torn down last.
  void TearDown() override {
    if (note_ != 0) NoteClose(note_);
    if (db_ != 0) DbClose(db_);
    if (!dir_.empty()) test_support::CloseTempStore(dir_);
    RenderFixture::TearDown();
  }
  // A note whose items give field values and selections.
  NoteHandle Note() {
    // A second call returns the same note, so a test can set several items on it by calling Note()
    // each time. The steps below use EXPECT because gtest's ASSERT macros do not compile in a
    // function that returns a value.
    if (note_ != 0) return note_;
    dir_ = test_support::OpenTempStore("forms");
    EXPECT_FALSE(dir_.empty());
    EXPECT_EQ(DbCreate("forms.rzd", "Forms"), 0);
    EXPECT_EQ(DbOpen("forms.rzd", &db_), 0);
    EXPECT_EQ(NoteCreate(db_, &note_), 0);
    return note_;
  }
  // Page uses note_ as it stands and does not create a note. A test that wants field values must
  // call Note() first; otherwise the current note is zero and the fields have no value to show.
  std::string Page(RecordList& r, const std::string& options = "") {
    Prepare(options);
    context_->run.currentNote = note_;
    WriteHead(kHtmlHead);
    EXPECT_EQ(Render(r), 0);
    return Pending();
  }
  // A handler's output inside a page of its own.
  template <typename Call>
  std::string Fragment(RecordNode* at, const std::string& options, Call call, const char* head = kHtmlHead) {
    // The handler runs inside a literal div, so a test that counts div elements finds this one
    // too. As call takes no arguments, the lambdas reach the context through the fixture.
    Prepare(options);
    WriteHead(std::string(head) + "</head><body><div>");
    // The handlers start from the current record, so it has to be set before call runs.
    context_->run.currentRecord = at;
    call();
    // Tags the handler left open are closed here, before the literal end tags. In the other order
    // the end tags would cross them and the strict parse would fail.
    CloseOpenTags(context_.get(), 0, kCloseAll, CloseRequest{true});
    Emit(context_.get(), "</div></body></html>");
    return Pending();
  }
  // Returns one JSON line per element whose tag is in the comma-separated list, in document order.
  // Attributes are sorted by name, so expected strings must list them alphabetically. The third
  // part is the text of the element and its descendants, so a select shows its options' labels run
  // together.
  std::vector<std::string> Elements(const std::string& html, const std::string& tags) {
    const std::string path = TempPath("forms.html");
    WriteFile(path, html);
    std::string out;
    // The strict parser raises an exception on a parse error, which makes the script exit with a
    // nonzero status. Malformed HTML therefore fails here, whatever the caller goes on to compare.
    EXPECT_EQ(Python(kElements, path + " " + tags, &out), 0) << out << "\n" << html;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < out.size();) {
      const std::size_t end = out.find('\n', at);
      // Without a final newline end is npos, and substr cuts the oversized count at the end of the
      // text, so the last line is still taken whole. With it, "x\ny\n" gives two lines and no
      // empty third.
      lines.push_back(out.substr(at, end - at));
      at = end == std::string::npos ? out.size() : end + 1;
    }
    return lines;
  }
  // The whole line must match, so an extra or missing attribute makes the search fail, not just a
  // wrong value.
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines)
      if (l == line) return true;
    return false;
  }
  // Joins the lines found, for use in failure messages.
  static std::string Lines(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
  }

  // Empty or zero means not created yet; Note() and TearDown both decide by these values.
  std::string dir_;
  DbHandle db_ = 0;
  NoteHandle note_ = 0;
};

// A text field is written as its plain value by default, and as a disabled input when
// OpenFormElement=Yes is set or the field sits in an embedded control.
TEST_F(Forms, TextFieldValueOrDisabledInput) {
  // The value holds an ampersand, quotes and a less-than sign, so it must survive escaping both as
  // text and as an attribute value.
  ASSERT_EQ(ItemSetText(Note(), "Subject", "Tom & \"Jerry\" <3"), 0);
  struct Case {
    const char* options;
    bool embedded, hint;
    const char* element;  // the input as JSON, or null when only the value is written
  } cases[] = {
      {"", false, false, nullptr},
      {"OpenFormElement=Yes", false, false,
       R"(["input", {"class": "zuzudu-field notes-style", "disabled": "disabled", "name": "Subject", "value": "Tom & \"Jerry\" <3"}, ""])"},
      {"OpenFormElement=Yes", false, true,
       R"(["input", {"class": "zuzudu-field notes-style", "disabled": "disabled", "name": "Subject", "placeholder": "a \"hint\" & more", "value": "Tom & \"Jerry\" <3"}, ""])"},
      {"", true, false,
       R"(["input", {"disabled": "disabled", "name": "Subject", "style": "width:100px;height:20px;", "value": "Tom & \"Jerry\" <3"}, ""])"},
      {"OpenFormElement=Yes", true, false,
       R"(["input", {"class": "zuzudu-field", "disabled": "disabled", "name": "Subject", "style": "width:100px;height:20px;", "value": "Tom & \"Jerry\" <3"}, ""])"},
  };
  for (const Case& k : cases) {
    RecordList r;
    r.paragraph();
    // The begin and end records put the field, its hint and the control record in one group, so
    // the control's size can apply to the field's input.
    if (k.embedded) r.begin(0xFFF7);
    Field(r, 0, kText, "Subject");
    if (k.hint) Hint(r, "a \"hint\" & more");
    if (k.embedded) {
      // There are 15 units to a pixel here: 1500 / 15 gives the expected width:100px and 300 / 15
      // gives height:20px.
      Control(r, 0, 0, 1500, 300);
      r.end(0xFFF7);
    }
    r.text(" after");
    const std::string html = Page(r, k.options);
    const auto inputs = Elements(html, "input");
    if (k.element == nullptr) {
      // With no input the value is part of the page's text. In the other branch it sits in an
      // attribute, so only the run after the field is read back.
      EXPECT_TRUE(inputs.empty()) << html;
      EXPECT_EQ(Check(html), "Tom & \"Jerry\" <3 after") << html;
    } else {
      EXPECT_TRUE(Has(inputs, k.element)) << k.options << "\n" << Lines(inputs) << html;
      EXPECT_EQ(Check(html), " after");
    }
  }
}

// Rich text and number fields write nothing, not even their name, although OpenFormElement=Yes
// asks for form elements.
TEST_F(Forms, FieldsWithoutOutput) {
  for (std::uint16_t type : {kRichText, kNumber}) {
    RecordList r;
    Field(r, 0, type, "Body");
    r.text("x");
    const std::string html = Page(r, "OpenFormElement=Yes");
    EXPECT_EQ(html.find("Body"), std::string::npos) << html;
    EXPECT_EQ(Check(html), "x");
  }
}

TEST_F(Forms, ChoiceFieldsMarkTheNoteSelection) {
  // The two entries match in different ways: GREEN finds the choice Green regardless of case, and
  // b"q finds the third choice by the value after its bar, not by its label.
  ASSERT_EQ(ItemAppendTextEntry(Note(), "Colour", "GREEN"), 0);
  ASSERT_EQ(ItemAppendTextEntry(Note(), "Colour", "b\"q"), 0);
  // A choice is a label, optionally followed by a bar and a value. Green has no value of its own:
  // its option is written without a value attribute, while its radio input carries the label as
  // value.
  const std::vector<std::string> choices = {"Red|r", "Green", "Blue & <Navy>|b\"q"};
  struct Case {
    std::uint16_t flags;
    std::vector<std::string> expected;
  } cases[] = {
      {kChoice,
       {R"(["select", {"disabled": "disabled", "name": "Colour", "style": "display:inline-block;"}, "RedGreenBlue & <Navy>"])",
        R"(["option", {"value": "r"}, "Red"])", R"(["option", {"selected": "selected"}, "Green"])",
        R"(["option", {"selected": "selected", "value": "b\"q"}, "Blue & <Navy>"])"}},
      {kChoice | kButtons,
       {R"(["input", {"disabled": "disabled", "name": "Colour", "type": "radio", "value": "r"}, ""])",
        R"(["input", {"checked": "checked", "disabled": "disabled", "name": "Colour", "type": "radio", "value": "Green"}, ""])",
        R"(["label", {}, "Blue & <Navy>"])"}},
      {kChoice | kButtons | kCheckBoxes,
       {R"(["input", {"checked": "checked", "disabled": "disabled", "name": "Colour", "type": "checkbox", "value": "b\"q"}, ""])"}},
  };
  // The expected lines are only a selection, and each must be present. Other elements in the
  // output do not fail the test.
  for (const Case& k : cases) {
    RecordList r;
    r.paragraph();
    Field(r, k.flags, kTextList, "Colour", choices);
    const std::string html = Page(r);
    const auto found = Elements(html, "select,fieldset,option,input,label");
    for (const std::string& e : k.expected) EXPECT_TRUE(Has(found, e)) << e << "\n" << Lines(found) << html;
  }
}

TEST_F(Forms, ChoiceColumnsAndSurrogate) {
  RecordList r;
  // Seven choices in three columns give the rows abc, def and g. The test looks at the first row
  // and the short last one.
  Field(r, kChoice | kButtons, kText, "Pick", {"a", "b", "c", "d", "e", "f", "g"});
  // The extension has to follow its field directly. Passing true is what puts the multiple
  // attribute on the fieldset.
  FieldExtension(r, 3, true);
  r.text(" ");
  Field(r, kChoice, kText, "Empty");
  std::string html = Page(r, "OpenFormElement=Yes");
  const auto found = Elements(html, "fieldset,tr,td,input");
  EXPECT_TRUE(Has(found, R"(["fieldset", {"class": "zuzudu-field", "disabled": "disabled", "multiple": "multiple", "name": "Pick", "style": "display:inline-block;"}, "abcdefg"])"))
      << Lines(found);
  EXPECT_TRUE(Has(found, R"(["tr", {}, "abc"])")) << Lines(found);
  EXPECT_TRUE(Has(found, R"(["tr", {}, "g"])")) << Lines(found);
  // A choice field without choices leaves only its surrogate.
  EXPECT_TRUE(Has(found, R"(["input", {"name": "%Surrogate_Empty", "type": "hidden", "value": "1"}, ""])")) << Lines(found);
  // The surrogate's name also ends in Empty, but the search text includes the opening quote, so it
  // matches only an element named exactly Empty.
  EXPECT_EQ(html.find("name=\"Empty\""), std::string::npos);
}

TEST_F(Forms, FieldGroupResumesAfterItsEnd) {
  RecordList r;
  r.paragraph();
  r.begin(0xFF8A);
  Field(r, 0, kText, "Subject");
  r.text("inside");  // part of the group: not rendered as text
  r.end(0xFF8A);
  r.text("after");
  Field(r, 0, kText, "Second");
  r.text(" tail");
  const std::string html = Page(r);
  // No note was made, so the fields add no value and the text comes from the runs alone. "after"
  // shows that rendering resumes behind the group's end record; " tail" shows that a field without
  // a group does not swallow the text that follows it.
  EXPECT_EQ(Check(html), "after tail");
}

TEST_F(Forms, BrokenFieldAndKeywordRecordsAreSkipped) {
  RecordList r;
  r.paragraph();
  RecordNode* f = Field(r, 0, kText, "Subject");
  // Offset 32 is the name length: 28 in the body that Field builds, plus the 4-byte record header.
  // Whichever byte counts as the high one, the length far exceeds the seven characters of Subject.
  f->data[32] = 0xFF;  // the name runs past the record
  f->data[33] = 0x7F;
  r.text("a");
  Keyword(r, {"x", "y"}, "11", 0x1, 9);  // nine choices listed, two there
  r.text("b");
  Keyword(r, {"one"}, "111", 0x1);  // more states than choices
  r.text("c");
  const std::string html = Page(r, "OpenFormElement=Yes");
  const auto inputs = Elements(html, "input");
  // Only the last keyword leaves an input. The field with the overlong name and the keyword
  // listing nine choices write nothing, but surplus states do not stop a keyword: its one choice
  // is still rendered.
  ASSERT_EQ(inputs.size(), 1u) << html;
  EXPECT_NE(inputs[0].find(R"("value": "one")"), std::string::npos) << inputs[0];
  // The text is a, then nothing for the second broken record, b, the label one, and c.
  EXPECT_EQ(Check(html), "abonec");
}

TEST_F(Forms, StandaloneRadioKeywordInAFramedTable) {
  RecordList r;
  r.paragraph();
  // The state string has one digit per choice, so "01000" selects the second, whose value is 2.
  // With these flags the five choices become radio buttons in rows of two, two and one.
  RecordNode* k = Keyword(r, {"A & B|1", "<Two>|2", "say \"3\"|3", "Four|4", "Five|5"}, "01000", 0x1 | (1 << 1));
  r.text("end");
  const std::string html = Page(r);
  // A keyword has no field name, so its radio inputs share a name made from the record number.
  // Reading the number from the node keeps the test independent of how many records come before
  // it.
  const std::string group = "grp" + std::to_string(k->recordNumber);
  const auto found = Elements(html, "div,tr,input,label");
  EXPECT_TRUE(Has(found, R"(["tr", {}, "A & B<Two>"])")) << Lines(found);
  EXPECT_TRUE(Has(found, R"(["tr", {}, "say \"3\"Four"])")) << Lines(found);
  EXPECT_TRUE(Has(found, R"(["tr", {}, "Five"])")) << Lines(found);
  EXPECT_TRUE(Has(found, R"(["input", {"checked": "checked", "disabled": "disabled", "name": ")" + group +
                             R"(", "type": "radio", "value": "2"}, ""])"))
      << Lines(found);
  EXPECT_TRUE(Has(found, R"(["label", {}, "say \"3\""])")) << Lines(found);
  // The grey background and solid border show the framed form; the check box test below expects
  // transparent and none instead.
  EXPECT_NE(html.find("background:#f0f0f0;"), std::string::npos);
  EXPECT_NE(html.find("border:1px solid #a0a0a0\">"), std::string::npos);
  EXPECT_EQ(Check(html), "A & B<Two>say \"3\"FourFiveend");
}

TEST_F(Forms, StandaloneCheckBoxesBreakBetweenEntries) {
  RecordList r;
  Keyword(r, {"a", "b", "c"}, "101", 0x20);
  const std::string html = Page(r);
  const std::size_t frame = html.find("<div style=\"display:inline-block;");
  ASSERT_NE(frame, std::string::npos) << html;
  EXPECT_NE(html.find("background:transparent;"), std::string::npos);
  EXPECT_NE(html.find("border:none\">"), std::string::npos);
  // The entries contain no div of their own, so the first closing div after the frame's start is
  // the frame's end.
  const std::string inside = html.substr(frame, html.find("</div>", frame) - frame);
  // The first break comes after the first label, so there is none before the first entry. The
  // count of two for three entries then shows that breaks stand between entries and not after the
  // last.
  EXPECT_GT(inside.find("<br"), inside.find("</label>")) << inside;
  std::size_t breaks = 0;
  for (std::size_t at = inside.find("<br"); at != std::string::npos; at = inside.find("<br", at + 1)) ++breaks;
  EXPECT_EQ(breaks, 2u) << inside;
  const auto found = Elements(html, "input");
  EXPECT_EQ(found.size(), 3u);
  // States "101" check the first and third boxes and leave the second clear.
  EXPECT_NE(found[0].find("\"checked\""), std::string::npos);
  EXPECT_EQ(found[1].find("\"checked\""), std::string::npos);
}

TEST_F(Forms, ChoiceLabelsAndValues) {
  // Blanks around the bar are dropped: "Red | r" gives Red and r. In the rows a|b and blank|v the
  // label stays the whole text while the value is still the part after the bar. With nothing
  // before the bar both are the whole text, and a blank value part leaves the whole text as the
  // value.
  struct Case {
    const char* choice;
    const char* label;
    const char* value;
  } cases[] = {
      {"Red | r", "Red", "r"},
      {"a|b", "a|b", "b"},
      {"|x", "|x", "|x"},
      {"   |v", "   |v", "v"},
      {"plain", "plain", "plain"},
      {"Name|  ", "Name", "Name|  "},
  };
  for (const Case& k : cases) {
    RecordList r;
    Keyword(r, {k.choice}, "1", 0);
    const std::string html = Page(r);
    const auto found = Elements(html, "input,label");
    // The lines below index found, so a wrong count has to end the test here. The label comes
    // first because elements are listed in document order.
    ASSERT_EQ(found.size(), 2u) << k.choice << "\n" << html;
    // The label holds the input.
    EXPECT_EQ(found[0], std::string(R"(["label", {}, ")") + k.label + "\"]") << k.choice;
    // The closing quote is part of the search text, so the value must end there: b does not match
    // a longer value that merely starts with it.
    EXPECT_NE(found[1].find(std::string("\"value\": \"") + k.value + "\""), std::string::npos)
        << k.choice << ": " << found[1];
  }
}

// A keyword inside an embedded control: hotspot begin, keyword, control
// size, the control record, the hotspot end.
RecordNode* ControlWithKeyword(RecordList& r, std::uint16_t type, std::uint32_t style, std::uint16_t height) {
  // The hotspot's begin record is returned because it is where the control handler must start.
  RecordNode* begin = HotspotBegin(r, 28);
  // States "011" select the second and third choices, which the select tests rely on.
  Keyword(r, {"One|1", "Two & <2>|2", "Three|3"}, "011", 0);
  ControlSize(r, 0, 1500, height);
  Control(r, type, style);
  HotspotEnd(r);
  return begin;
}

TEST_F(Forms, ListBoxAndDropDownAsSelects) {
  // With style 1 the list box writes all three choices. With style 0 the select's text holds just
  // Two and Three, the selected ones. The list box turns its height into a row count, 300 giving
  // size 1 and 1500 giving size 4, while the drop-down writes a pixel height, where 30 ends up as
  // 0px.
  struct Case {
    std::uint16_t type;
    std::uint32_t style;
    std::uint16_t height;
    std::vector<std::string> expected;
  } cases[] = {
      {2, 1, 300,
       {R"(["select", {"disabled": "disabled", "multiple": "multiple", "size": "1", "style": "display:inline-block;width:100px;"}, "OneTwo & <2>Three"])",
        R"(["option", {"value": "1"}, "One"])", R"(["option", {"selected": "selected", "value": "2"}, "Two & <2>"])"}},
      {2, 0, 1500,
       {R"(["select", {"disabled": "disabled", "multiple": "multiple", "size": "4", "style": "display:inline-block;width:100px;"}, "Two & <2>Three"])"}},
      {1, 0, 30,
       {R"(["select", {"disabled": "disabled", "style": "display:inline-block;width:100px;height:0px;"}, "Two & <2>Three"])",
        R"(["option", {"selected": "selected", "value": "3"}, "Three"])"}},
  };
  for (const Case& k : cases) {
    RecordList r;
    RecordNode* begin = ControlWithKeyword(r, k.type, k.style, k.height);
    const std::string html =
        Fragment(begin, "", [&] { EXPECT_EQ(ProcessXMLEmbeddedCtl(context_.get(), 0xFFAD), 0); });
    const auto found = Elements(html, "select,option");
    for (const std::string& e : k.expected) EXPECT_TRUE(Has(found, e)) << e << "\n" << Lines(found) << html;
  }
}

// A keyword finds its size by looking at the records that follow it. With two fillers the control
// size is the third record after the keyword and is used; with three it is the fourth and is
// ignored.
TEST_F(Forms, ControlSizeLookAheadStopsAfterThreeRecords) {
  for (int gap : {2, 3}) {
    RecordList r;
    HotspotBegin(r, 28);
    RecordNode* k = Keyword(r, {"a"}, "1", 0);
    for (int i = 0; i < gap; ++i) r.add(0xFF7A, std::string(24, '\0'));
    ControlSize(r, 0, 1500, 420);
    const std::string html =
        Fragment(k, "", [&] { EXPECT_EQ(RenderKeywordField(context_.get(), k, 0, 0), 0); });
    Check(html);
    // The width 1500 becomes 100px. The height 420 is 28 pixels at 15 units each, but is written
    // as 24px.
    const bool sized = html.find("style=\"width:100px;height:24px;\"") != std::string::npos;
    EXPECT_EQ(sized, gap < 3) << gap << ": " << html;
  }
}

TEST_F(Forms, Buttons) {
  struct Case {
    const char* options;
    bool face;
    const char* label;
    std::vector<std::string> has;
    const char* text;
    std::uint8_t colour = 2;  // the label's palette colour
  } cases[] = {
      {"", true, "Go & <see> \"it\"",
       {"<button disabled=\"disabled\" type=\"button\" title=\"Button disabled\" style=\"background-color:#e4e4e4;",
        "background-color: rgb(1,2,3);\">Go &amp; &lt;see&gt; &quot;it&quot;</button>"},
       "Go & <see> \"it\""},
      {"TextButtons=Yes", true, "Go",
       {"<div class='buttonbg' bgcolor='#e4e4e4'><span style=", ">[Go]</span></div>"}, "[Go]"},
      {"TextButtons=Yes", true, "", {">[]</span></div>"}, "[]"},
      {"PlimLinks=Yes", true, "Go", {"Go<i> (disabled)</i></button>"}, "Go (disabled)"},
      // Without a face colour, and in the page's own font, still a button.
      {"", false, "Plain", {"<button disabled=\"disabled\" type=\"button\"", ">Plain</button>"}, "Plain"},
      {"", false, "Base", {"<button disabled=\"disabled\" type=\"button\"", ">Base</button>"}, "Base", 0},
  };
  for (const Case& k : cases) {
    RecordList r;
    RecordNode* b = Button(r, k.label);
    // Offset 14 is the palette index of the label's font, body offset 10 plus the 4-byte header.
    // Button leaves it zero, which is what the last case sets again.
    b->data[14] = k.colour;
    // The face colour is a separate short record (0x72 is 114) placed directly after the button,
    // and the handler picks it up from there.
    if (k.face) Colour(r, 0x72, 1, 2, 3);
    const std::string html = Fragment(b, k.options, [&] { EXPECT_EQ(ProcessXMLButton(context_.get(), 0xFFAB), 0); });
    // The raw HTML is searched, because a parser would turn &quot; and &lt; back into characters
    // and hide how the label was escaped.
    for (const std::string& h : k.has) EXPECT_NE(html.find(h), std::string::npos) << h << "\n" << html;
    EXPECT_EQ(Check(html), k.text) << k.options;
  }
}

TEST_F(Forms, ButtonLabelSpacesAndTabs) {
  // With PreserveTabs=3 a tab after "a" fills two columns up to column 3. After "ab" only one
  // column would be left, so it runs on to column 6 and writes four spaces. Single spaces stay as
  // they are in face 1 unless they end the label, but become non-breaking in face 4.
  struct Case {
    const char* options;
    const char* label;
    std::uint8_t face;
    const char* written;
  } cases[] = {
      {"PreserveSpaces=Yes", "a  b", 1, "a&nbsp;&nbsp;b"},
      {"PreserveSpaces=Yes", "a b", 1, "a b"},
      {"PreserveSpaces=Yes", "a b", 4, "a&nbsp;b"},
      {"PreserveSpaces=Yes", "a ", 1, "a&nbsp;"},
      {"PreserveTabs=3", "ab\tc", 1, "ab&#8194;&#8194;&#8194;&#8194;c"},
      {"PreserveTabs=3", "a\tc", 1, "a&#8194;&#8194;c"},
      {"", "a\tc", 1, "a c"},
      {"", "it's", 1, "it's"},
  };
  for (const Case& k : cases) {
    RecordList r;
    RecordNode* b = Button(r, k.label);
    // Offset 12 is the font face, body offset 8 plus the header; Button sets it to 1 by default.
    b->data[12] = k.face;
    const std::string html = Fragment(b, k.options, [&] { ProcessXMLButton(context_.get(), 0xFFAB); });
    EXPECT_NE(html.find(k.written), std::string::npos) << k.options << " [" << k.label << "]\n" << html;
    Check(html);
  }
}

TEST_F(Forms, ColourTimeZoneAndTextControls) {
  // A zone's sign is reversed in the output: Z=5 gives GMT-05:00. The last two digits are the
  // hours and those before them the minutes, so Z=-3005 gives GMT+05:30 and Z=0530 gives
  // GMT-30:05. Text without Z= is written as it stands. A colour is the six digits after the two
  // letters.
  struct Case {
    std::uint16_t type;
    std::uint32_t style;
    std::vector<std::string> runs;
    bool size;
    const char* expected;
  } cases[] = {
      {7, 0, {"IS00ff80"}, false,
       R"(["input", {"disabled": "disabled", "style": "width:96px;padding:0;", "type": "color", "value": "#00ff80"}, ""])"},
      {7, 0, {"IS00ff80"}, true,
       R"(["input", {"disabled": "disabled", "style": "width:100px;height:24px;padding:0;", "type": "color", "value": "#00ff80"}, ""])"},
      {6, 0, {"Z=5$DO=0"}, false,
       R"(["input", {"disabled": "disabled", "style": "width:96px;", "type": "text", "value": "GMT-05:00"}, ""])"},
      {6, 0, {"Z=-10"}, false,
       R"(["input", {"disabled": "disabled", "style": "width:96px;", "type": "text", "value": "GMT+10:00"}, ""])"},
      {6, 0, {"Z=+3"}, false,
       R"(["input", {"disabled": "disabled", "style": "width:96px;", "type": "text", "value": "GMT-03:00"}, ""])"},
      {6, 0, {"Z=0530"}, false,
       R"(["input", {"disabled": "disabled", "style": "width:96px;", "type": "text", "value": "GMT-30:05"}, ""])"},
      // India, Newfoundland and UTC-5 as the platform stores them.
      {6, 0, {"Z=-3005$DO=0"}, false,
       R"(["input", {"disabled": "disabled", "style": "width:96px;", "type": "text", "value": "GMT+05:30"}, ""])"},
      {6, 0, {"Z=3003$DO=1"}, false,
       R"(["input", {"disabled": "disabled", "style": "width:96px;", "type": "text", "value": "GMT-03:30"}, ""])"},
      {6, 0, {"Z=5$DO=1"}, false,
       R"(["input", {"disabled": "disabled", "style": "width:96px;", "type": "text", "value": "GMT-05:00"}, ""])"},
      {6, 0, {"Eastern <time>"}, false,
       R"(["input", {"disabled": "disabled", "style": "width:96px;", "type": "text", "value": "Eastern <time>"}, ""])"},
      {0, 0, {"one \"a\" ", "& two"}, true,
       R"(["input", {"disabled": "disabled", "style": "color:rgb(7,8,9);background-color:rgb(4,5,6);width:1.04in;", "type": "text", "value": "one \"a\" & two"}, ""])"},
      {3, 0, {"12/01/2026"}, false,
       R"(["input", {"disabled": "disabled", "type": "text", "value": "12/01/2026"}, ""])"},
      {0, 1, {"line & <one>"}, false, R"(["textarea", {"cols": "60", "readonly": "readonly", "rows": "1"}, "line & <one>"])"},
  };
  for (const Case& k : cases) {
    RecordList r;
    RecordNode* begin = HotspotBegin(r, 28);
    // The value may be spread over several runs, which the handler joins: the two runs of the text
    // control come out as one value.
    for (const std::string& t : k.runs) r.text(t);
    // The colours show only in the text control's style, text colour first. That control also
    // gives its width in inches, 1500 / 1440 = 1.04, where the colour control uses pixels.
    if (k.size) ControlSize(r, 0, 1500, 420, {4, 5, 6}, {7, 8, 9});
    Control(r, k.type, k.style);
    HotspotEnd(r);
    const std::string html = Fragment(begin, "", [&] { EXPECT_EQ(ProcessXMLEmbeddedCtl(context_.get(), 0), 0); });
    const auto found = Elements(html, "input,textarea");
    EXPECT_TRUE(Has(found, k.expected)) << k.expected << "\n" << Lines(found) << html;
  }
}

TEST_F(Forms, ControlsWithoutAForm) {
  // A control that cannot be built returns kInvalid. A hotspot of type 19 is not an error: the
  // handler returns 0 and leaves it alone.
  struct Case {
    std::uint16_t hotspotType, controlType;
    const char* run;
    Status status;
  } cases[] = {
      {28, 1, nullptr, lib::kInvalid},    // a drop-down without keyword
      {28, 7, "IS00ff8", lib::kInvalid},  // a colour text one character short
      {28, 4, nullptr, lib::kInvalid},
      {19, 0, nullptr, 0},                // not a control's hotspot
  };
  for (const Case& k : cases) {
    RecordList r;
    RecordNode* begin = HotspotBegin(r, k.hotspotType);
    if (k.run != nullptr) r.text(k.run);
    Control(r, k.controlType);
    HotspotEnd(r);
    const std::string html =
        Fragment(begin, "", [&] { EXPECT_EQ(ProcessXMLEmbeddedCtl(context_.get(), 0), k.status); });
    // A failing handler must not leave a half-written input behind, so this is checked for
    // failures and for the ignored hotspot alike.
    EXPECT_EQ(html.find("<input"), std::string::npos) << html;
  }
}

TEST_F(Forms, XhtmlFormsAreWellFormed) {
  RecordList r;
  r.paragraph();
  Field(r, 0, kText, "Subject");
  Field(r, kChoice, kText, "Pick", {"a|1", "b"});
  Field(r, kChoice | kButtons, kText, "Grid", {"a", "b", "c", "d"});
  FieldExtension(r, 2, false);
  Keyword(r, {"x & y", "z"}, "10", 0x1 | (1 << 1));
  Keyword(r, {"p", "q"}, "01", 0);
  r.text("end");
  // The steps of Page are repeated here because Page writes the HTML head and passes no document
  // type to Prepare.
  Prepare("OpenFormElement=Yes", "XHTML 1.0 Transitional");
  WriteHead(kXhtmlHead);
  ASSERT_EQ(Render(r), 0);
  XmlLint(Pending());
}

TEST_F(Forms, XhtmlButtonsAndControlsAreWellFormed) {
  RecordList r;
  RecordNode* button = Button(r, "Go & on");
  button->data[14] = 2;
  Colour(r, 0x72, 1, 2, 3);
  RecordNode* colour = HotspotBegin(r, 28);
  r.text("IS00ff80");
  ControlSize(r, 0, 1500, 420);
  Control(r, 7);
  HotspotEnd(r);
  RecordNode* area = HotspotBegin(r, 28);
  r.text("a <b>");
  Control(r, 0, 1);
  HotspotEnd(r);
  RecordNode* list = ControlWithKeyword(r, 2, 1, 300);
  const std::string html = Fragment(
      button, "TextButtons=Yes OpenFormElement=Yes",
      [&] {
        ProcessXMLButton(context_.get(), 0);
        // Fragment sets only the first record, the button. The lambda moves the current record
        // itself to render three controls on the same page.
        for (RecordNode* at : {colour, area, list}) {
          context_->run.currentRecord = at;
          ProcessXMLEmbeddedCtl(context_.get(), 0);
        }
      },
      kXhtmlHead);
  XmlLint(html);
}

// Returns the compiled formula as raw bytes, ready to be placed in a record. The source length is
// narrowed to 16 bits, so the formula text must be shorter than 64 KB.
std::string Compiled(const std::string& formula) {
  MemHandle compiled = 0;
  std::uint16_t length = 0;
  EXPECT_EQ(FormulaCompile(formula.data(), static_cast<std::uint16_t>(formula.size()), nullptr, &compiled, &length,
                           nullptr),
            0);
  // The bytes are copied with an explicit length, since compiled code may contain zeros, and
  // before the handle is unlocked and freed.
  std::string out(static_cast<const char*>(MemLock(compiled)), length);
  MemUnlock(compiled);
  MemFree(compiled);
  return out;
}

// The collection layer's stand-in: keeps what it was asked and answers
// with a fixed table, or fails.
struct ViewStub {
  static inline std::vector<EmbeddedViewRequest> requests;
  static inline Status answer = 0;
  static Status Export(const EmbeddedViewRequest& request, std::string* table) {
    requests.push_back(request);
    // The stored request drops its name and category, whose text is kept in names and categories
    // as strings of their own. What the tests read later then does not depend on how long the
    // caller's buffers live.
    requests.back().viewName = {};
    requests.back().category = {};
    names.emplace_back(request.viewName);
    categories.emplace_back(request.category);
    // The request is recorded before the failure is returned, so a test can inspect what was asked
    // even when no table comes back.
    if (answer != 0) return answer;
    *table = "<table><tr><td>row</td></tr></table>";
    return 0;
  }
  static inline std::vector<std::string> names, categories;
};

// Adds the stub exporter to the form fixture. The stub's members are static and outlive a test, so
// they are cleared before each one.
class Views : public Forms {
 protected:
  void SetUp() override {
    Forms::SetUp();
    ViewStub::requests.clear();
    ViewStub::names.clear();
    ViewStub::categories.clear();
    ViewStub::answer = 0;
    InstallEmbeddedViewExport(ViewStub::Export);
  }
  void TearDown() override {
    // The exporter is global, so it is removed again to keep later tests from calling the stub.
    InstallEmbeddedViewExport(nullptr);
    Forms::TearDown();
  }
  // Builds an embedded view as hotspot, text run, size, view record and hotspot end. The data
  // names the view, or with flag 0x10 is a compiled formula that yields the name. The run's text
  // ends up in the div's value attribute, and 2880 by 1440 becomes 2.00in by 1.00in.
  RecordNode* View(RecordList& r, const std::string& data, std::uint32_t flags, const std::string& category) {
    RecordNode* begin = HotspotBegin(r, 19, flags, data);
    r.text("shown & \"kept\"");
    ControlSize(r, 0x4000 | 0x8, 2880, 1440);
    EmbeddedView(r, category);
    HotspotEnd(r);
    return begin;
  }
};

TEST_F(Views, DivHoldsTheExportersTable) {
  // The value has a quote and something that looks like an option, to show that neither can break
  // out of the category when it is placed in the option text.
  ASSERT_EQ(ItemSetText(Note(), "Who", "O'Brien x SkipInitial=5"), 0);
  RecordList r;
  RecordNode* first = View(r, "($All)", 0, Compiled("Who"));
  RecordNode* second = View(r, Compiled("\"By \" + \"Date\""), 0x10, "");
  const std::string options = "MaxToAdd=5 Charset=UTF-8";
  // Fragment is not used because the category formula needs the current note, and because two
  // handlers write to the same page.
  Prepare(options);
  context_->run.currentNote = note_;
  WriteHead(std::string(kHtmlHead) + "</head><body>");
  for (RecordNode* at : {first, second}) {
    context_->run.currentRecord = at;
    EXPECT_EQ(ProcessXMLEmbeddedView(context_.get(), 0xFFAD), 0);
  }
  Emit(context_.get(), "</body></html>");
  const std::string html = Pending();
  const auto found = Elements(html, "div,td");
  EXPECT_TRUE(Has(found, R"(["div", {"style": "width:2.00in;min-height:1.00in;overflow-y:scroll;", "value": "shown & \"kept\""}, "row"])"))
      << Lines(found) << html;
  // The checks below index these lists, so a missing request must end the test here.
  ASSERT_EQ(ViewStub::names.size(), 2u);
  EXPECT_EQ(ViewStub::names[0], "($All)");
  EXPECT_EQ(ViewStub::names[1], "By Date");
  // The category is one value, quotes removed; the second view has none.
  EXPECT_EQ(ViewStub::categories[0], "OBrien x SkipInitial=5");
  // In the option text the equals sign of the category becomes a hyphen, while the category passed
  // on its own keeps it. No MaxToAdd is added because the run's options already have one.
  EXPECT_EQ(ViewStub::requests[0].extraOptions,
            " EmbeddedView=Yes RichTextFields=No FieldTitles=Yes RestrictToCategory='OBrien x SkipInitial-5' ");
  char value[32] = {};
  // Searching the option text for SkipInitial= finds nothing, so the category cannot set that
  // option.
  EXPECT_EQ(GetOption(ViewStub::requests[0].extraOptions.c_str(), "SkipInitial=", value), 0u);
  EXPECT_EQ(ViewStub::categories[1], "");
  EXPECT_EQ(ViewStub::requests[1].extraOptions, " EmbeddedView=Yes RichTextFields=No FieldTitles=Yes ");
  // The run's own option text is as it was.
  EXPECT_EQ(options_, options);
  EXPECT_EQ(context_->optionCount, 2);
}

TEST_F(Views, RowLimitWithoutMaxToAddAndFailures) {
  // The exporter's status is also what the handler returns, so answer serves as both the stub's
  // reply and the expected result.
  for (Status answer : {Status{0}, Status{lib::kNotBuilt}}) {
    ViewStub::requests.clear();
    ViewStub::answer = answer;
    RecordList r;
    RecordNode* begin = View(r, "Main", 0, "");
    const std::string html =
        Fragment(begin, "", [&] { EXPECT_EQ(ProcessXMLEmbeddedView(context_.get(), 0xFFAD), answer); });
    ASSERT_EQ(ViewStub::requests.size(), 1u);
    // Without MaxToAdd in the run's options, a limit of 30 rows is added in front.
    EXPECT_EQ(ViewStub::requests[0].extraOptions, " MaxToAdd=30 EmbeddedView=Yes RichTextFields=No FieldTitles=Yes ");
    // The div is closed whether or not a table came back.
    const auto found = Elements(html, "div");
    // One div is Fragment's own and the other is the view's.
    EXPECT_EQ(found.size(), 2u) << html;
  }
  // With no exporter installed the handler itself reports kNotBuilt.
  InstallEmbeddedViewExport(nullptr);
  RecordList r;
  RecordNode* begin = View(r, "Main", 0, "");
  Fragment(begin, "", [&] { EXPECT_EQ(ProcessXMLEmbeddedView(context_.get(), 0xFFAD), lib::kNotBuilt); });
}

// Passthrough mode 2: pending text is delivered, then the field's records
// go to the target unchanged and no HTML is written for it.
struct CopyTarget {
  static inline std::vector<std::vector<std::uint8_t>> records;
  static inline std::string delivered;
  static inline Status answer = 0;
  static Status Copy(RenderContext*, const RecordNode* r) {
    // A refused record is not stored, so records holds only what was copied successfully.
    if (answer != 0) return answer;
    records.emplace_back(r->data, r->data + r->length);
    return 0;
  }
  static Status Write(RenderContext*, const char* text, std::uint32_t length) {
    delivered.append(text, length);
    return 0;
  }
};

TEST_F(Forms, PassthroughModeTwoCopiesTheFieldRecords) {
  // The second pass makes the target fail, to show that the position and the delivered text are
  // the same as on success.
  for (Status answer : {Status{0}, Status{lib::kNoRoom}}) {
    CopyTarget::records.clear();
    CopyTarget::delivered.clear();
    CopyTarget::answer = answer;
    RecordList r;
    RecordNode* begin = r.begin(0xFF8A);
    Field(r, 0, kText, "Subject");
    FieldExtension(r, 1, false);
    RecordNode* end = r.end(0xFF8A);
    RecordNode* after = r.text("after");
    Prepare("");
    // These are set after Prepare, together with the two callbacks the mode uses: one for records,
    // one for text.
    context_->run.passthruOperation = 2;
    context_->run.copyPassthruRecord = CopyTarget::Copy;
    context_->run.writePassthru = CopyTarget::Write;
    Emit(context_.get(), "<p>before</p>");
    context_->run.currentRecord = begin;
    EXPECT_EQ(RenderFieldRecord(context_.get(), 0), answer);
    // Text emitted before the field must reach the target ahead of the field's records, or the
    // output order would change. Nothing stays pending afterwards.
    EXPECT_EQ(CopyTarget::delivered, "<p>before</p>");
    EXPECT_EQ(Pending(), "");
    // The current record moves past the whole group even when copying failed, so the caller goes
    // on with the text after it.
    EXPECT_EQ(context_->run.currentRecord, after);
    if (answer != 0) {
      EXPECT_TRUE(CopyTarget::records.empty());
      continue;
    }
    // Four records are begin, field, extension and end: the group's boundary records are copied
    // too.
    ASSERT_EQ(CopyTarget::records.size(), 4u);
    std::size_t i = 0;
    // Running to end->next includes the end record in the comparison. Each copy must match its
    // record byte for byte, header included.
    for (RecordNode* n = begin; n != end->next; n = n->next, ++i)
      EXPECT_EQ(CopyTarget::records[i], std::vector<std::uint8_t>(n->data, n->data + n->length));
  }
}

}  // namespace
}  // namespace vorta
