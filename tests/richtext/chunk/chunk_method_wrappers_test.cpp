// The link, action, removal, repair, value and JSON text methods through
// the chunk's method dispatch, over a recording engine: what each hands to
// the engine, what it answers and what it refuses before anything runs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "foundation/base/status.h"
#include "foundation/elements/names/element_kinds.h"
#include "platform/store/core/item.h"
#include "richtext/chunk/changes/chunk_method_bodies.h"
#include "richtext/chunk/changes/defect_report.h"
#include "script/classes/error_table.h"
#include "tests/richtext/chunk/chunk_recorder.h"

namespace vorta::testing {
namespace {

// Drives script methods against a recording engine and checks three things after each call: the
// run the engine recorded, the result slot, and the status or errors left behind. Run takes a
// member id and its arguments and leaves them in args_; a method that answers something gets
// None() first, and its result is read back from args_[0]. Engine calls collect in the shared
// gRuns, so a test clears it before a call whose runs it counts, and gAnswer plays the engine's
// reply where one is needed. Refusals still make Run return 0, so they have to be read from
// rt_.errors, the chunk's status or errorCode, or an empty gRuns.
class ChunkMethodWrappersTest : public ChunkRecordingTest {
 protected:
  // The stored bytes of the note's item `name` after its type word; empty
  // when there is none. `type` gets its type.
  std::string ItemBytes(const char* name, std::uint16_t* type = nullptr) {
    BlockId item, value;
    std::uint32_t length = 0;
    std::uint16_t t = 0;
    if (ItemInfo(note_, name, static_cast<std::uint16_t>(std::strlen(name)), &item, &t, &value, &length) != 0)
      return {};
    // Set only when the item exists, so a caller that inspects the type must initialise it first;
    // the repair test starts from 0.
    if (type != nullptr) *type = t;
    const auto* bytes = static_cast<const char*>(ValueLock(value));
    // The stored length counts the two bytes of the type word, hence the offset and the
    // subtraction. Building by length keeps embedded zero bytes, which the report comparison
    // relies on, and the copy has to be made before the value is unlocked.
    std::string out(bytes + 2, length - 2);
    ValueUnlock(value);
    return out;
  }
};

// The session's GetProperty body by its name, over this runtime (whose
// strings carry their texts): the option's value as a String result.
TEST_F(ChunkMethodWrappersTest, SessionGetPropertyBodyReadsOneOption) {
  // The option name carries its equals sign. "Size=" is found although it comes second in the
  // list, "Colour=" loses its quotes and gives Red, and an absent option still gives a String,
  // only an empty one.
  for (const char* name : {"Size=", "Colour=", "Missing="}) {
    std::vector<RsxValue> args = {RsxValue{}, Text("Colour='Red' Size=3"), Text(name)};
    RsxMethodCall call = Call(session_member::kGetProperty, args);
    RSXRsiSession::GetProperty(session(), &call);
    ASSERT_EQ(args[0].type, rsx_type::kString) << name;
    // textOfString hands out a separate text, so both it and the result string are released at the
    // end of each pass.
    char* text = rt_.context()->services->textOfString(rt_.context(), args[0].v.string, kRsxToNul, kRsxModeText);
    EXPECT_STREQ(text, std::string(name) == "Size=" ? "3" : std::string(name) == "Colour=" ? "Red" : "") << name;
    rt_.context()->services->release(rt_.context(), text);
    rt_.context()->services->release(rt_.context(), args[0].v.string);
  }
}

// The operation number equals the member id for these methods. A text goes with its length: "Name"
// arrives in a6 with a2 = 4, while "Rep*" arrives in a7 with a3 = 4. MakeLinkByData differs, with
// its text in a6 but the length in a3.
TEST_F(ChunkMethodWrappersTest, EachMethodHandsItsArgumentsToItsOperation) {
  struct Case {
    std::uint32_t id;
    std::vector<RsxValue> args;
    std::uint16_t op;
    std::uint32_t a2, a3;
    const char* a6;  // null: no text there
    const char* a7;
  };
  // A lone "*" is handed on exactly like an omitted name, with length 0 and no text, whereas the
  // star in "Rep*" stays part of the text. Flags are reduced to 0 or 1: Int(5) and Int(-1) both
  // give a2 = 1, and an omitted flag gives 0.
  const std::vector<Case> cases = {
      {chunk_member::kLinkByData, {Text("Rep*")}, chunk_member::kLinkByData, 0, 4, nullptr, "Rep*"},  // LinkByData
      {chunk_member::kMakeLinkByData,
       {Text("x?y")},
       chunk_member::kMakeLinkByData,
       0,
       3,
       "x?y",
       nullptr},  // MakeLinkByData
      {chunk_member::kUserActOnText,
       {Text("word")},
       chunk_member::kUserActOnText,
       0,
       4,
       nullptr,
       "word"},  // UserActOnText
      {chunk_member::kUserModifyField,
       {Text("Name")},
       chunk_member::kUserModifyField,
       4,
       0,
       "Name",
       nullptr},  // UserModifyField
      {chunk_member::kUserModifyField, {Text("*")}, chunk_member::kUserModifyField, 0, 0, nullptr, nullptr},  // every
                                                                                                              // field
      {chunk_member::kUserModifyField, {}, chunk_member::kUserModifyField, 0, 0, nullptr, nullptr},
      {chunk_member::kRemoveFields,
       {Text("Name")},
       chunk_member::kRemoveFields,
       4,
       0,
       "Name",
       nullptr},  // RemoveFields
      {chunk_member::kRemoveFields, {Text("*")}, chunk_member::kRemoveFields, 0, 0, nullptr, nullptr},
      {chunk_member::kHighlightText,
       {Text("abc")},
       chunk_member::kHighlightText,
       0,
       3,
       nullptr,
       "abc"},                                                                                 // HighlightText
      {chunk_member::kHighlight, {Int(5)}, chunk_member::kHighlight, 1, 0, nullptr, nullptr},  // Highlight
      {chunk_member::kHighlight, {}, chunk_member::kHighlight, 0, 0, nullptr, nullptr},
      {chunk_member::kRemoveLinks, {Int(-1)}, chunk_member::kRemoveLinks, 1, 0, nullptr, nullptr},     // RemoveLinks
      {chunk_member::kRemoveNonText, {Int(0)}, chunk_member::kRemoveNonText, 0, 0, nullptr, nullptr},  // RemoveNonText
      {chunk_member::kRemoveHotspots, {}, chunk_member::kRemoveHotspots, 0, 0, nullptr, nullptr},      // RemoveHotspots
      {chunk_member::kRemoveSections, {}, chunk_member::kRemoveSections, 0, 0, nullptr, nullptr},      // RemoveSections
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.args.size()));
    gRuns.clear();
    std::vector<RsxValue> args = c.args;
    EXPECT_EQ(Run(c.id, args), 0);
    // Asserted rather than expected, because indexing gRuns[0] below needs a recorded run.
    ASSERT_EQ(gRuns.size(), 1u);
    const EngineRun& r = gRuns[0];
    EXPECT_EQ(r.op, c.op);
    EXPECT_EQ(r.a2, c.a2);
    EXPECT_EQ(r.a3, c.a3);
    EXPECT_EQ(r.hasA6, c.a6 != nullptr);
    if (c.a6 != nullptr) {
      EXPECT_EQ(r.a6, c.a6);
    }
    // The recorder keeps no flag for a7 as it does for a6, so an absent a7 is compared as the
    // empty text.
    EXPECT_EQ(r.a7, c.a7 != nullptr ? c.a7 : "");
  }
  EXPECT_TRUE(rt_.errors.empty());
  // Texts taken while the arguments were converted must have been given back by now; one left over
  // from any case above would show in this count.
  EXPECT_EQ(rt_.liveTexts(), 0u);
}

TEST_F(ChunkMethodWrappersTest, RequiredTextsAreRefusedBeforeAnythingRuns) {
  // LinkByData, HighlightText and UserActOnText without a String.
  for (std::uint32_t id : {chunk_member::kLinkByData, chunk_member::kHighlightText, chunk_member::kUserActOnText}) {
    // Both an absent argument and one of the wrong type must end in the same single error, 20017,
    // with no engine run.
    for (std::vector<RsxValue> args : {std::vector<RsxValue>{}, std::vector<RsxValue>{Int(7)}}) {
      SCOPED_TRACE(id);
      rt_.errors.clear();
      EXPECT_EQ(Run(id, args), 0);
      EXPECT_TRUE(gRuns.empty());
      ASSERT_EQ(rt_.errors.size(), 1u);
      EXPECT_EQ(rt_.errors[0], 20017);
    }
  }
  // MakeLinkByData without a text runs over the empty text.
  rt_.errors.clear();
  // gRuns needs no clearing here, since the loop above has just checked that it stayed empty; the
  // single run counted next is therefore this one.
  EXPECT_EQ(Run(chunk_member::kMakeLinkByData, {}), 0);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].a3, 0u);
  EXPECT_TRUE(rt_.errors.empty());
}

// The kind is told from the form of the target: the URL gives 4 and the sixteen hexadecimal digits
// give 3. The kind and strings reach the engine's side through the chunk's event return fields,
// not the recorded arguments, so they are read from the chunk after the run.
TEST_F(ChunkMethodWrappersTest, MakeLinkTakesTheLinkKindFromItsTarget) {
  struct Case {
    const char* target;
    std::uint16_t kind;
  };
  for (const Case& c : {Case{"http://example.com/x", 4}, Case{"85255E01001356A8", 3}}) {
    SCOPED_TRACE(c.target);
    gRuns.clear();
    EXPECT_EQ(
        Run(chunk_member::kMakeLink, {Text(c.target), Text("V"), Text("N"), Text("pop"), Text("hint"), Text("anchor")}),
        0);
    ASSERT_EQ(gRuns.size(), 1u);
    EXPECT_EQ(gRuns[0].op, 2387);
    EXPECT_EQ(chunk_->eventRetShort1, c.kind);
    ASSERT_NE(chunk_->eventRetStrings[0], nullptr);
    EXPECT_STREQ(chunk_->eventRetStrings[0], c.target);
    ASSERT_NE(chunk_->eventRetStrings[3], nullptr);
    // Slot 3 belongs to the fourth argument, so this catches the texts being stored in the wrong
    // order.
    EXPECT_STREQ(chunk_->eventRetStrings[3], "pop");
  }
  // Without a target nothing runs and nothing is raised.
  gRuns.clear();
  EXPECT_EQ(Run(chunk_member::kMakeLink, {}), 0);
  EXPECT_TRUE(gRuns.empty());
  EXPECT_TRUE(rt_.errors.empty());
  EXPECT_EQ(rt_.liveTexts(), 0u);
}

// The engine answers in text and the whole text must be "1". "11" begins with the right character
// but still gives 0, which rules out a test of the first character alone. True is the script value
// -1.
TEST_F(ChunkMethodWrappersTest, FontInUseIsTrueOnlyForTheEnginesOne) {
  for (const char* answer : {"1", "0", "11"}) {
    SCOPED_TRACE(answer);
    gRuns.clear();
    // The pointer is captured by value because gAnswer keeps the callback beyond this statement;
    // the literal it points to lives for the whole program.
    gAnswer = [answer](KeldoRTChunk*, KeldoSession* s, ChunkSessionState*, const EngineRun&) -> Status {
      SetResultText(ResultText1(s), answer);
      return 0;
    };
    EXPECT_EQ(Run(chunk_member::kFontInUse, {None(), Text("Bold")}), 0);
    ASSERT_EQ(gRuns.size(), 1u);
    EXPECT_EQ(gRuns[0].op, 2368);
    EXPECT_EQ(gRuns[0].a6, "Bold");
    EXPECT_EQ(args_[0].v.integer, std::strcmp(answer, "1") == 0 ? -1 : 0);
  }
}

// An omitted coordinates argument and an empty one both become "Default", so a5 is then 7. The
// type word is accepted as "JAVASCRIPT" or "JavaScript". Omitted properties are passed as no text
// at all, not as an empty one.
TEST_F(ChunkMethodWrappersTest, ImageHotspotsTakeDefaultCoordinates) {
  struct Case {
    std::vector<RsxValue> args;
    const char* properties;  // null: none handed on
    const char* coordinates;
  };
  const std::vector<Case> cases = {
      {{Text("JAVASCRIPT"), Text("go()"), None(), Text("")}, nullptr, "Default"},
      {{Text("JavaScript"), Text("go()")}, nullptr, "Default"},
      {{Text("JAVASCRIPT"), Text("go()"), Text("Target=x"), Text("1,2,30,40")}, "Target=x", "1,2,30,40"},
  };
  chunk_->targetType = static_cast<std::uint16_t>(ElementKind::Graphic);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coordinates);
    gRuns.clear();
    // A nonzero value is planted so that the later check for 0 proves the method resets the field;
    // without it a stale 0 would pass.
    chunk_->eventRetShort1 = 9;
    EXPECT_EQ(Run(chunk_member::kSetImageHotspot, c.args), 0);
    ASSERT_EQ(gRuns.size(), 1u);
    EXPECT_EQ(gRuns[0].op, 2447);
    EXPECT_EQ(gRuns[0].a4, 4u) << "the value's own length";
    EXPECT_EQ(gRuns[0].a7, c.coordinates);
    EXPECT_EQ(gRuns[0].a5, std::strlen(c.coordinates));
    EXPECT_EQ(gRuns[0].hasA6, c.properties != nullptr);
    if (c.properties != nullptr) {
      EXPECT_EQ(gRuns[0].a6, c.properties);
    }
    EXPECT_EQ(chunk_->eventRetShort1, 0);
  }
  EXPECT_EQ(rt_.liveTexts(), 0u);
  gRuns.clear();
  // An unknown type word is turned down through the chunk's status, before the engine is reached,
  // even though the target is a graphic here.
  EXPECT_EQ(Run(chunk_member::kSetImageHotspot, {Text("NOSUCHTYPE"), Text("x")}), 0);
  EXPECT_EQ(chunk_->status, lib::kInvalid);
  EXPECT_TRUE(gRuns.empty());
  // A target that neither is nor holds a picture gets no map.
  chunk_->targetType = static_cast<std::uint16_t>(ElementKind::Text);
  EXPECT_EQ(Run(chunk_member::kSetImageHotspot, {Text("JavaScript"), Text("go()")}), 0);
  EXPECT_EQ(chunk_->errorCode, script_error::kMethodInvalidWithTarget);
  // Only the hotspot operation itself is ruled out; other engine runs made on the way to the
  // refusal would be accepted.
  for (const EngineRun& run : gRuns) EXPECT_NE(run.op, 2447);
}

TEST_F(ChunkMethodWrappersTest, RepairsWriteTheirReportIntoATextItemOnly) {
  // The engine plays two faulty graphics, one of them not repaired, and
  // reports both.
  const auto faulty = [](std::uint32_t found, std::uint32_t unrepaired, bool report) {
    return [=](KeldoRTChunk* chunk, KeldoSession*, ChunkSessionState* state, const EngineRun&) -> Status {
      state->foundTarget[0] = found;
      state->foundTarget[1] = unrepaired;
      if (DefectReport* open = OpenDefectReport(chunk); report && open != nullptr) {
        open->Add(1, "first");
        open->Add(2, "second");
      }
      return 0;
    };
  };
  // Each line ends in a zero byte: 9 bytes for the first and 10 for the second, 19 in all. The
  // explicit length keeps the text from stopping at the first zero, and the split literal keeps
  // "\0" and "2" from merging into one octal escape.
  const std::string report("1) first\0" "2) second\0", 19);
  struct Case {
    const char* name;
    std::uint32_t id;
    const char* properties;
    std::uint32_t found, unrepaired;
    bool report;
    std::int16_t answer;
    const char* itemBefore;  // "text", "number" or null
    const char* itemAfter;   // "report", "text", "number" or null (none)
    Status status;
  };
  // With two found and one unrepaired, a repair answers -1 and logs; with none unrepaired it
  // answers 2 and leaves the old item alone. ReportFixed=Yes makes the first situation answer 2
  // and still log. Verifying logs whenever something was found. An empty report due for writing
  // removes the old item, and an item of another type is kept, with kRefused in the status while
  // the answer stays -1.
  const Case cases[] = {
      {"unrepaired", chunk_member::kFixupGraphics, "ErrorLogField=Log", 2, 1, true, -1, nullptr, "report", 0},
      {"report fixed", chunk_member::kFixupGraphics, "ErrorLogField=Log ReportFixed=Yes", 2, 1, true, 2, "text",
       "report", 0},
      {"all repaired", chunk_member::kFixupGraphics, "ErrorLogField=Log", 2, 0, true, 2, "text", "text", 0},
      {"empty report", chunk_member::kFixup, "ErrorLogField=Log", 2, 1, false, -1, "text", nullptr, 0},
      {"other type", chunk_member::kFixupGraphics, "ErrorLogField=Log", 2, 1, true, -1, "number", "number",
       lib::kRefused},
      {"verify found", chunk_member::kVerifyGraphics, "ErrorLogField=Log", 2, 0, true, 2, nullptr, "report", 0},
      {"verify none", chunk_member::kVerifyGraphics, "ErrorLogField=Log", 0, 0, false, 0, "text", "text", 0},
      {"no field", chunk_member::kFixupGraphics, "ReportFixed=No", 2, 1, true, -1, "text", "text", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one note, so the item left by the previous case must go before this one sets
    // its own starting state.
    ItemDelete(note_, "Log", 3);
    // A null pointer cannot be made into a std::string, so no starting item is represented by the
    // empty text, which matches neither branch below.
    const std::string before = c.itemBefore != nullptr ? c.itemBefore : "";
    if (before == "text") {
      ASSERT_EQ(ItemSetText(note_, "Log", "old"), 0);
    } else if (before == "number") {
      ASSERT_EQ(ItemSetNumber(note_, "Log", 5), 0);
    }
    gAnswer = faulty(c.found, c.unrepaired, c.report);
    EXPECT_EQ(Run(c.id, {None(), Int(1), Text(c.properties)}), 0);
    EXPECT_EQ(chunk_->status, c.status);
    EXPECT_EQ(args_[0].type, rsx_type::kInteger);
    EXPECT_EQ(args_[0].v.integer, c.answer);
    std::uint16_t type = 0;
    const std::string after = ItemBytes("Log", &type);
    if (c.itemAfter == nullptr) {
      EXPECT_FALSE(ItemExists(note_, "Log"));
    } else if (std::strcmp(c.itemAfter, "number") == 0) {
      EXPECT_EQ(type, item_type::kNumber);
    } else {
      EXPECT_EQ(type, item_type::kText);
      EXPECT_EQ(after, std::strcmp(c.itemAfter, "report") == 0 ? report : std::string("old"));
    }
    // The event return fields are borrowed during the call and must be empty again afterwards,
    // whatever the outcome was.
    EXPECT_EQ(chunk_->eventRetShort1, 0);
    EXPECT_EQ(chunk_->eventRetStrings[0], nullptr);
  }
  EXPECT_TRUE(rt_.errors.empty());
}

TEST_F(ChunkMethodWrappersTest, XmlAndZoomOnPropertyChangeNothingAndSaySo) {
  for (std::uint32_t id : {chunk_member::kAppendXML, chunk_member::kInsertXML}) {
    SCOPED_TRACE(id);
    // Cleared on each pass so that the status checked next can only come from this call and not
    // from the previous method.
    chunk_->status = 0;
    EXPECT_EQ(Run(id, {None(), Text("<a/>"), Text("")}), 0);
    EXPECT_EQ(chunk_->status, lib::kNotSupported);
    EXPECT_EQ(args_[0].type, rsx_type::kInteger);
    EXPECT_EQ(args_[0].v.integer, 0) << "False, never True";
  }
  chunk_->status = 0;
  // Copied into a string, since comparing against the chunk's own field later would prove nothing.
  const std::string before = chunk_->definition;
  EXPECT_EQ(Run(chunk_member::kZoomOnProperty, {Text("FontName")}), 0);
  EXPECT_EQ(chunk_->status, lib::kNotSupported);
  EXPECT_EQ(chunk_->definition, before);
  EXPECT_TRUE(gRuns.empty());
  EXPECT_TRUE(rt_.errors.empty());
  EXPECT_EQ(rt_.liveTexts(), 0u);
}

TEST_F(ChunkMethodWrappersTest, EncodedValuesTakeTheirCodesFromTheirWords) {
  struct Code {
    const char* text;
    std::uint16_t object, encoding;
  };
  // "attachment" and "File" both select object 1, and "crlf lines" shows that words may follow
  // "crlf". "binary" gives 2 only in lower case here; "BINARY" falls back to 0, as null does.
  const Code codes[] = {{"File", 1, 0},     {"attachment", 1, 0}, {"Body", 0, 0}, {"crlf lines", 0, 1},
                        {"binary", 0, 2},   {"BINARY", 0, 0},     {nullptr, 0, 0}};
  for (const Code& c : codes) {
    EXPECT_EQ(EncodedObjectCode(c.text), c.object) << (c.text ? c.text : "null");
    EXPECT_EQ(EncodedEncodingCode(c.text), c.encoding) << (c.text ? c.text : "null");
  }
  // Zero means the default of 4096, values in range pass unchanged, and larger ones are cut to
  // 65341. The cut must come before narrowing to 16 bits, or 1e9 would not fit.
  const std::pair<double, std::uint16_t> bounds[] = {{0, 4096}, {200, 200}, {65341, 65341}, {65342, 65341}, {1e9, 65341}};
  for (const auto& [given, bound] : bounds) EXPECT_EQ(EncodedValueBound(given), bound) << given;

  gAnswer = [](KeldoRTChunk*, KeldoSession* s, ChunkSessionState*, const EngineRun&) -> Status {
    // Six bytes are handed over with a zero after the fourth; the script must receive only the
    // four before it.
    SetConversionBytes(s, "QUJD\0x", 6);
    return 0;
  };
  EXPECT_EQ(Run(chunk_member::kGetEncodedValue, {None(), Real(0), Text("Attachment"), Text("CRLF")}), 0);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].a2, 4096u);
  EXPECT_EQ(gRuns[0].a3, 1u);
  EXPECT_EQ(gRuns[0].a4, 1u);
  EXPECT_EQ(args_[0].type, rsx_type::kString);
  EXPECT_EQ(ChunkRuntime::Read(args_[0].v.string), "QUJD") << "the bytes the length word names";
  // An encoding the engine does not know is refused, never read as plain.
  gRuns.clear();
  // "binary" is a word the code table knows, as 2, yet the method stops there: the status is set,
  // the result is an empty text and the engine is not called.
  EXPECT_EQ(Run(chunk_member::kGetEncodedValue, {None(), Real(1000), None(), Text("binary")}), 0);
  EXPECT_EQ(chunk_->status, lib::kMissing);
  EXPECT_TRUE(gRuns.empty());
  EXPECT_EQ(ChunkRuntime::Read(args_[0].v.string), "");
}

TEST_F(ChunkMethodWrappersTest, TextValuesReadAndWriteBelowTheSubDefinition) {
  gAnswer = [](KeldoRTChunk*, KeldoSession* s, ChunkSessionState*, const EngineRun& r) -> Status {
    // Only operation 9, the read, gets a text; the write below uses operation 10 and is simply
    // acknowledged.
    if (r.op == 9) SetConversionBytes(s, "cell text", 9);
    return 0;
  };
  // Both readers share one operation and differ only in a3, which is 1 for unformatted text and 0
  // otherwise.
  for (std::uint32_t id : {chunk_member::kGetText, chunk_member::kGetUnformattedText}) {
    SCOPED_TRACE(id);
    gRuns.clear();
    EXPECT_EQ(Run(id, {None(), Text("Row 1")}), 0);
    ASSERT_EQ(gRuns.size(), 1u);
    EXPECT_EQ(gRuns[0].op, 9);
    EXPECT_EQ(gRuns[0].a2, 2332u);
    EXPECT_EQ(gRuns[0].a3, id == chunk_member::kGetUnformattedText ? 1u : 0u);
    EXPECT_EQ(gRuns[0].extraText, "Row 1");
    EXPECT_EQ(ChunkRuntime::Read(args_[0].v.string), "cell text");
  }
  // A SubDef that is not a String: no result and nothing run.
  gRuns.clear();
  EXPECT_EQ(Run(chunk_member::kGetText, {None(), Int(1)}), 0);
  EXPECT_TRUE(gRuns.empty());
  EXPECT_EQ(args_[0].type, 0);

  gRuns.clear();
  EXPECT_EQ(Run(chunk_member::kSetText, {Text("Row 1"), Text("new"), Text("Bold")}), 0);
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].op, 10);
  // The length of "new", the replacement text; the style goes separately in a7.
  EXPECT_EQ(gRuns[0].a3, 3u);
  EXPECT_EQ(gRuns[0].a7, "Bold");
  gRuns.clear();
  EXPECT_EQ(Run(chunk_member::kSetText, {Int(1), Text("new")}), 0);
  EXPECT_TRUE(gRuns.empty());
  EXPECT_EQ(rt_.liveTexts(), 0u);
}

TEST_F(ChunkMethodWrappersTest, JsonTextIsPreparedForItsMethod) {
  struct Case {
    std::string json;
    const char* options;
    bool blanks;
    std::string prepared;
  };
  // With blanks on, a carriage return, line feed or zero byte becomes one space each, so "\r\n"
  // gives two spaces; with blanks off the line feed stays. ISO-8859-1 turns the two UTF-8 bytes C3
  // A9 into the single byte E9, while UTF-8 leaves them as they are.
  const Case cases[] = {
      {"{\"a\":\r\n1}", nullptr, true, "{\"a\":  1}"},
      {std::string("{\"a\":\0001}", 8), "", true, "{\"a\": 1}"},
      {"{\"a\":\n1}", nullptr, false, "{\"a\":\n1}"},
      {"[\"\xC3\xA9\"]", "Charset=ISO-8859-1", false, "[\"\xE9\"]"},
      {"[\"\xC3\xA9\"]", "CharEncoding=UTF-8", true, "[\"\xC3\xA9\"]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PrepareChunkJson(session(), c.json, c.options, c.blanks), c.prepared) << c.json;

  // JSON that does not parse replaces nothing: False and 257.
  EXPECT_EQ(Run(chunk_member::kReplaceTextWithJSON, {None(), Text("{\"a\":"), Text("")}), 0);
  EXPECT_EQ(chunk_->status, lib::kInvalid);
  EXPECT_EQ(args_[0].type, rsx_type::kInteger);
  EXPECT_EQ(args_[0].v.integer, 0);
  // JSONScript runs nothing without an Integer or Long SaveOnFinish.
  gRuns.clear();
  // The text "yes" is not converted to a flag: the result slot stays untouched with type 0.
  EXPECT_EQ(Run(chunk_member::kJSONScript, {None(), Text("{}"), Text("yes")}), 0);
  EXPECT_EQ(args_[0].type, 0);
  EXPECT_TRUE(gRuns.empty());
  // With one, the replies come back as a String (empty when there are none).
  for (RsxValue save : {Int(0), Int(1)}) {
    EXPECT_EQ(Run(chunk_member::kJSONScript, {None(), Text("{\"jsonrpc\":\"2.0\",\"method\":\"x\",\"id\":1}"), save}),
              0);
    EXPECT_EQ(args_[0].type, rsx_type::kString);
  }
  EXPECT_EQ(rt_.liveTexts(), 0u);
}

TEST_F(ChunkMethodWrappersTest, FindMethodsRefuseADefinitionWithoutOnePosition) {
  // This definition names a place before a table, not one position to search from, so each find
  // method raises 20017. It is passed to Run as the chunk to act on in place of the default one.
  KeldoRTChunk* before = Define(item_, "Before Table 1");
  for (std::uint32_t id : {chunk_member::kFindNamedChunk, chunk_member::kFindTextChunk, chunk_member::kGetNextChunk}) {
    SCOPED_TRACE(id);
    rt_.errors.clear();
    gRuns.clear();
    EXPECT_EQ(Run(id, {None(), Int(1), Text("Table")}, before), 0);
    EXPECT_TRUE(gRuns.empty());
    EXPECT_EQ(args_[0].type, 0) << "no chunk";
    ASSERT_EQ(rt_.errors.size(), 1u);
    EXPECT_EQ(rt_.errors[0], 20017);
  }
  // Nothing located: no chunk, nothing raised.
  rt_.errors.clear();
  // Counted beforehand so that a chunk created for the search and then left alive would show up as
  // a difference.
  const std::size_t chunks = LiveChunks().size();
  EXPECT_EQ(Run(chunk_member::kFindNamedChunk, {None(), Int(0), Text("Table")}), 0);
  EXPECT_EQ(args_[0].type, 0);
  EXPECT_EQ(LiveChunks().size(), chunks);
  EXPECT_TRUE(rt_.errors.empty());
}

}  // namespace
}  // namespace vorta::testing
