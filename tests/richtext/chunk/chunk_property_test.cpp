// The chunk's property reads and writes over a recording engine: defaults
// on an unconnected item, the conversion of each kind of answer, the
// writes and their refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "foundation/base/session_channels.h"
#include "foundation/elements/colors/colors.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/time/timedate.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/chunk/runner/operation_runner.h"
#include "tests/richtext/chunk/chunk_recorder.h"

namespace vorta::testing {
namespace {

using ChunkPropertyTest = ChunkRecordingTest;

// ---------------------------------------------------------------------------
// Reads

TEST_F(ChunkPropertyTest, AnUnconnectedItemGivesTheDefaultsWithoutRunning) {
  struct Case {
    std::uint32_t id;
    const char* text;  // for String properties
    double number;     // otherwise
  };
  const Case cases[] = {
      {chunk_member::kActionFormula, "", 0},
      {chunk_member::kAnchorText, "Not available", 0},
      {chunk_member::kFont, "Undefined", 0},
      {chunk_member::kFontColor, "Undefined", 0},
      {chunk_member::kFontFace, "Undefined", 0},
      {chunk_member::kLinkNoteUniversalID, "Not available", 0},
      {chunk_member::kLinkReplicaID, "Not available", 0},
      {chunk_member::kLinkViewUniversalID, "Not available", 0},
      {chunk_member::kParagraphStyle, "Undefined", 0},
      {chunk_member::kPointSize, nullptr, 0},
      {chunk_member::kTextAttributes, "Undefined", 0},
      {chunk_member::kLinkAnchorText, "Not available", 0},
      {chunk_member::kLinkHintServer, "Not available", 0},
      {chunk_member::kLinkPopupText, "Not available", 0},
      {chunk_member::kLinkURL, "Not available", 0},
      {chunk_member::kHideFormula, "", 0},
      {chunk_member::kGraphicHeight, nullptr, 0},
      {chunk_member::kGraphicWidth, nullptr, 0},
      {chunk_member::kMaxRightMargin, nullptr, 0},
      {chunk_member::kMinLeftMargin, nullptr, 0},
      {chunk_member::kCellColor, "", 0},
      {chunk_member::kSimpleParagraphStyle, "Undefined", 0},
      {chunk_member::kGraphicRatio, nullptr, 1.0},
      {chunk_member::kClientJavaScript, "", 0},
      {chunk_member::kWebJavaScript, "", 0},
      {chunk_member::kFileSize, nullptr, 0},
      {chunk_member::kCompressedFileSize, nullptr, 0},
      {chunk_member::kLanguageTag, "", 0},
      {chunk_member::kLanguageStyle, "", 0},
      {chunk_member::kParagraphType, "", 0},
      {chunk_member::kListType, "", 0},
  };
  Disconnect();
  for (const Case& c : cases) {
    RsxValue v = Get(c.id);
    if (c.text != nullptr) {
      ASSERT_EQ(v.type, rsx_type::kString) << c.id;
      EXPECT_EQ(ChunkRuntime::Read(v.v.string), c.text) << c.id;
    } else {
      const double n = v.type == rsx_type::kSingle ? v.v.single : v.type == rsx_type::kLong ? v.v.longValue : v.v.integer;
      EXPECT_EQ(n, c.number) << c.id;
    }
  }
  EXPECT_TRUE(gRuns.empty());
  Reconnect();
}

TEST_F(ChunkPropertyTest, ReadsWithoutADefaultFailOnAnUnconnectedItemAndSaySo) {
  Disconnect();
  EXPECT_EQ(GetText(chunk_member::kText), "");
  EXPECT_EQ(chunk_->status, lib::kNoItem);
  EXPECT_TRUE(gRuns.empty());
  Reconnect();
}

TEST_F(ChunkPropertyTest, AFailedReadGivesTheDefaultAndKeepsTheEngineStatus) {
  gAnswer = [](KeldoRTChunk*, KeldoSession*, ChunkSessionState*, const EngineRun&) -> Status { return st::kNotSupported; };
  EXPECT_EQ(GetText(chunk_member::kFont), "Undefined");
  EXPECT_EQ(chunk_->status, st::kNotSupported);
  EXPECT_EQ(Get(chunk_member::kContainsSomething).v.integer, 0);  // found flag: the status stays too
  EXPECT_EQ(chunk_->status, st::kNotSupported);
  EXPECT_EQ(Get(chunk_member::kOnlyAttachments).v.integer, 0);  // only attachments is not claimed
}

TEST_F(ChunkPropertyTest, EachKindOfAnswerIsConverted) {
  enum class Put { Conversion, Message, Third, Found, First, Last, RecordType, Paragraph, Numeric };
  struct Case {
    std::uint32_t id;
    Put put;
    const char* answer;
    std::uint16_t op, a3;
    std::uint16_t type;
    const char* text;  // String result
    double number;     // other results
  };
  const Case cases[] = {
      {chunk_member::kAnchorText, Put::Conversion, "anchor", 16, 0, rsx_type::kString, "anchor", 0},
      {chunk_member::kButtonText, Put::Conversion, "Press", 22, 0, rsx_type::kString, "Press", 0},
      {chunk_member::kContainsSomething, Put::Found, nullptr, chunk_member::kContainsSomething, 0, rsx_type::kInteger,
       nullptr, -1},
      {chunk_member::kContainsText, Put::Found, nullptr, chunk_member::kContainsText, 0, rsx_type::kInteger, nullptr,
       -1},
      {chunk_member::kFirstRecord, Put::First, nullptr, 1, 0, rsx_type::kLong, nullptr, 7},
      {chunk_member::kLastRecord, Put::Last, nullptr, 1, 0, rsx_type::kLong, nullptr, 9},
      {chunk_member::kFont, Put::Third, "Arial 10pt", 13, 0, rsx_type::kString, "Arial 10pt", 0},
      {chunk_member::kHotspotBorder, Put::Message, "TRUE", 18, 0, rsx_type::kInteger, nullptr, -1},
      {chunk_member::kHotspotBorder, Put::Message, "true", 18, 0, rsx_type::kInteger, nullptr, 0},
      {chunk_member::kLinkNoteUniversalID, Put::Third, "0123", 15, 0, rsx_type::kString, "0123", 0},
      {chunk_member::kOLEFileName, Put::Message, "ole.bin", 12, 0, rsx_type::kString, "ole.bin", 0},
      {chunk_member::kPointSize, Put::Third, "12", 13, 0, rsx_type::kInteger, nullptr, 12},
      {chunk_member::kPointSize, Put::Third, "Undefined", 13, 0, rsx_type::kInteger, nullptr, 0},
      {chunk_member::kPopupText, Put::Conversion, "pop", 5, 0, rsx_type::kString, "pop", 0},
      {chunk_member::kRecordType, Put::RecordType, nullptr, chunk_member::kRecordType, 0, rsx_type::kLong, nullptr,
       0xFF85},
      {chunk_member::kSectionTitle, Put::Message, "Title", 7, 0, rsx_type::kString, "Title", 0},
      {chunk_member::kText, Put::Conversion, "body text", 9, 0, rsx_type::kString, "body text", 0},
      {chunk_member::kPABID, Put::Paragraph, nullptr, 26, 0, rsx_type::kLong, nullptr, 5},
      {chunk_member::kGraphicHeight, Put::Third, "1.5", 29, 0, rsx_type::kSingle, nullptr, 1.5},
      {chunk_member::kTableFitToWindow, Put::Message, "TRUE", 33, 0, rsx_type::kInteger, nullptr, -1},
      {chunk_member::kCellIsMerged, Put::Third, "TRUE", chunk_member::kCellIsMerged, 0, rsx_type::kInteger, nullptr,
       -1},
      {chunk_member::kMaxRightMargin, Put::Third, "0.250", 36, 0, rsx_type::kSingle, nullptr, 0.25},
      {chunk_member::kImageInPixels, Put::Message, "TRUE", 39, 0, rsx_type::kInteger, nullptr, -1},
      {chunk_member::kUnformattedText, Put::Conversion, "plain", 9, 1, rsx_type::kString, "plain", 0},
      {chunk_member::kPassthruHTML, Put::Message, "FALSE", 47, 0, rsx_type::kInteger, nullptr, 0},
      {chunk_member::kSimpleParagraphStyle, Put::Third, "Body", 14, 1, rsx_type::kString, "Body", 0},
      {chunk_member::kInsideHotspot, Put::Found, nullptr, chunk_member::kInsideHotspot, 0, rsx_type::kInteger, nullptr,
       -1},
      {chunk_member::kGraphicRatio, Put::Third, "0", 52, 0, rsx_type::kSingle, nullptr, 1.0},
      {chunk_member::kGraphicRatio, Put::Third, "2.5", 52, 0, rsx_type::kSingle, nullptr, 2.5},
      {chunk_member::kGraphicUnit, Put::Third, nullptr, 53, 0, rsx_type::kString, "pixels", 0},
      {chunk_member::kFileSize, Put::Third, "1234", 66, 0, rsx_type::kLong, nullptr, 1234},
      {chunk_member::kComplexText, Put::Found, nullptr, chunk_member::kComplexText, 0, rsx_type::kInteger, nullptr, -1},
      {chunk_member::kOnlyAttachments, Put::Found, nullptr, chunk_member::kOnlyAttachments, 0, rsx_type::kInteger,
       nullptr, 0},
      {chunk_member::kGraphicMD5, Put::Message, "9e107d9d372bb6826bd81d3542a419d6", 78, 0, rsx_type::kString,
       "9e107d9d372bb6826bd81d3542a419d6", 0},
      {chunk_member::kTextMD5, Put::Conversion, "d41d8cd98f00b204e9800998ecf8427e", 80, 0, rsx_type::kString,
       "d41d8cd98f00b204e9800998ecf8427e", 0},
      {chunk_member::kTextLen, Put::Numeric, nullptr, 82, 0, rsx_type::kLong, nullptr, 42},
      {chunk_member::kResourceName, Put::Message, "logo.gif", 87, 0, rsx_type::kString, "logo.gif", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    gRuns.clear();
    gAnswer = [&c](KeldoRTChunk*, KeldoSession* s, ChunkSessionState* state, const EngineRun&) -> Status {
      switch (c.put) {
        case Put::Conversion: SetConversionBytes(s, c.answer, std::strlen(c.answer)); break;
        case Put::Message: SetResultText(ResultText1(s), c.answer); break;
        case Put::Third:
          if (c.answer != nullptr) SetResultText(ResultText3(s), c.answer);
          break;
        case Put::Found: state->foundFlag = 1; state->hotspotTargetCount = 1; break;
        case Put::First: state->foundTarget[0] = 7; break;
        case Put::Last: state->foundTarget[1] = 9; break;
        case Put::RecordType: state->recordType = 0xFF85; break;
        case Put::Paragraph: state->paragraphId = 5; break;
        case Put::Numeric: state->numericResult = 42; break;
      }
      return 0;
    };
    RsxValue v = Get(c.id);
    ASSERT_FALSE(gRuns.empty());
    EXPECT_EQ(gRuns.back().op, c.op);
    if (c.op != 1) {
      EXPECT_EQ(gRuns.back().a2, c.id);
    }
    EXPECT_EQ(gRuns.back().a3, c.a3);
    ASSERT_EQ(v.type, c.type);
    switch (v.type) {
      case rsx_type::kString: EXPECT_EQ(ChunkRuntime::Read(v.v.string), c.text); break;
      case rsx_type::kInteger: EXPECT_EQ(v.v.integer, c.number); break;
      case rsx_type::kLong: EXPECT_EQ(v.v.longValue, c.number); break;
      default: EXPECT_FLOAT_EQ(v.v.single, static_cast<float>(c.number)); break;
    }
    EXPECT_EQ(chunk_->status, 0);
  }
}

TEST_F(ChunkPropertyTest, FormulasAreReadAsTheirText) {
  gAnswer = [](KeldoRTChunk*, KeldoSession* s, ChunkSessionState*, const EngineRun& r) -> Status {
    MemOwner compiled;
    std::uint16_t length = 0;
    const char* text = r.op == 20 ? "@True" : "Subject = \"x\"";
    if (FormulaCompile(text, static_cast<std::uint16_t>(std::strlen(text)), nullptr, compiled.out(), &length, nullptr) != 0)
      return 1;
    MemLockGuard lock(compiled.get());
    SetConversionBytes(s, lock.get(), length);
    return 0;
  };
  EXPECT_EQ(GetText(chunk_member::kActionFormula), "@True");
  EXPECT_EQ(GetText(chunk_member::kHideFormula), "Subject = \"x\"");
  gAnswer = [](KeldoRTChunk*, KeldoSession* s, ChunkSessionState*, const EngineRun&) -> Status {
    SetConversionBytes(s, "\xFF\xFF\xFF\xFF", 4);  // no formula
    return 0;
  };
  EXPECT_EQ(GetText(chunk_member::kActionFormula).rfind("*** Error: ", 0), 0u);
}

TEST_F(ChunkPropertyTest, CellColorIsAStandardNameOrAnRgbText) {
  struct Case {
    std::uint16_t flags;
    std::uint16_t index;
    std::uint32_t rgb;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, 0, ""},                                  // no colour reported
      {kColorRgb, 0, 0x123456, "rgb(86,52,18)"},      // not a standard colour
      {kColorRgb, 0, PaletteRgb(2), nullptr},         // a standard colour: by its text
  };
  for (const Case& c : cases) {
    gAnswer = [&c](KeldoRTChunk*, KeldoSession*, ChunkSessionState* state, const EngineRun& r) -> Status {
      EXPECT_EQ(r.op, 38);
      state->cellColorFlags = c.flags;
      state->cellColorIndex = c.index;
      state->cellColorRgb = c.rgb;
      return 0;
    };
    if (c.text != nullptr) {
      EXPECT_EQ(GetText(chunk_member::kCellColor), c.text);
    } else {
      char expected[kColorTextSize];
      ColorIndexToText(2, expected, kColorTextHex);
      EXPECT_EQ(GetText(chunk_member::kCellColor), expected);
    }
  }
}

TEST_F(ChunkPropertyTest, DefinitionFieldsAndTargetsNeedNoEngine) {
  struct Case {
    const char* definition;
    const char* targetType;
    std::int32_t nth;
  };
  const Case cases[] = {
      {"Table 1", "Table", 1},
      {"Table 3", "Table", 3},
      {"Inside Table 1", "", 0},
      {"Table *", "Table", 0},
  };
  for (const Case& c : cases) {
    chunk_ = Define(item_, c.definition);
    ASSERT_NE(chunk_, nullptr) << c.definition;
    EXPECT_EQ(GetText(chunk_member::kTargetType), c.targetType) << c.definition;
    EXPECT_EQ(Get(chunk_member::kTargetNth).v.longValue, c.nth) << c.definition;
  }
  EXPECT_EQ(GetText(chunk_member::kDefinition), "Table *");
  RsxValue unzoomed = Get(chunk_member::kUnzoomedDefinition);
  EXPECT_EQ(unzoomed.v.bits, 0u);
  // Not a cell: no operation runs.
  EXPECT_EQ(Get(chunk_member::kTargetRow).v.integer, 0);
  EXPECT_TRUE(gRuns.empty());
  chunk_ = Define(item_, "Table 1; Row 2; Column 3");
  gAnswer = [](KeldoRTChunk*, KeldoSession* s, ChunkSessionState*, const EngineRun&) -> Status {
    SetResultText(ResultText3(s), "2");
    return 0;
  };
  EXPECT_EQ(Get(chunk_member::kTargetRow).v.integer, 2);
  EXPECT_EQ(gRuns.back().op, 2603);
  EXPECT_EQ(Get(chunk_member::kEventRetShort1).type, rsx_type::kInteger);
  RsxValue item = Get(chunk_member::kRTItem);
  EXPECT_EQ(item.type, rsx_type::kObject);
  EXPECT_EQ(item.v.object, static_cast<RSXBase*>(item_));
}

TEST_F(ChunkPropertyTest, AFileDateIsEmptyWhenTheTargetIsNoFile) {
  EXPECT_EQ(Get(chunk_member::kFileCreated).type, rsx_type::kEmpty);
  gAnswer = [](KeldoRTChunk*, KeldoSession*, ChunkSessionState* state, const EngineRun& r) -> Status {
    EXPECT_EQ(r.op, 65);
    TimeParts parts;
    parts.year = 2024;
    parts.month = 5;
    parts.day = 6;
    parts.hour = 7;
    TimeFromParts(parts, &state->fileDate);
    return 0;
  };
  RsxValue v = Get(chunk_member::kFileModified);
  EXPECT_EQ(v.type, rsx_type::kDate);
  EXPECT_EQ(v.v.real, 20240506.0);
}

// ---------------------------------------------------------------------------
// Writes

RsxValue Integer(std::int16_t n) {
  RsxValue v;
  RsxSetInteger(v, n);
  return v;
}

RsxValue Number(float f) {
  RsxValue v;
  RsxSetSingle(v, f);
  return v;
}

TEST_F(ChunkPropertyTest, SwitchesTakeIntegersOnly) {
  Set(chunk_member::kCaseSensitive, Integer(-1));
  EXPECT_EQ(chunk_->caseSensitive, 1);
  Set(chunk_member::kCaseSensitive, Text("yes"));
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20018});
  EXPECT_EQ(chunk_->caseSensitive, 1);
  Set(chunk_member::kAccentSensitive, Integer(0));
  EXPECT_EQ(chunk_->accentSensitive, 0);
  EXPECT_TRUE(gRuns.empty());
}

TEST_F(ChunkPropertyTest, ReadOnlyPropertiesAreRefusedAlike) {
  for (std::uint32_t id : {chunk_member::kContainsSomething, chunk_member::kDefinition, chunk_member::kExists,
                           chunk_member::kUnzoomedDefinition, chunk_member::kRTItem, chunk_member::kPABID,
                           chunk_member::kTargetType, chunk_member::kFileCreated, chunk_member::kCompressedFileSize,
                           chunk_member::kResourceName, chunk_member::kListType}) {
    rt_.errors.clear();
    Set(id, Text("x"));
    EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20015}) << id;
  }
  EXPECT_TRUE(gRuns.empty());
  EXPECT_STREQ(chunk_->definition, "Table 1");
}

TEST_F(ChunkPropertyTest, InsideAnEventOnlyTheEventAnswersCanBeWritten) {
  chunk_->side->inEvent = 1;
  Set(chunk_member::kEventRetString1, Text("answer"));
  Set(chunk_member::kEventRetShort1, Integer(2));
  EXPECT_TRUE(rt_.errors.empty());
  EXPECT_STREQ(chunk_->eventRetStrings[0], "answer");
  EXPECT_EQ(chunk_->eventRetShort1, 2);
  Set(chunk_member::kCaseSensitive, Integer(-1));
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20019});
  EXPECT_EQ(chunk_->caseSensitive, 0);
  EXPECT_EQ(GetText(chunk_member::kDefinition), "Table 1");  // reads stay allowed
  chunk_->side->inEvent = 0;
  EXPECT_TRUE(gRuns.empty());
}

TEST_F(ChunkPropertyTest, ElementWritesRunTheirOperation) {
  struct Case {
    std::uint32_t id;
    const char* text;
    std::uint16_t op;
    std::uint32_t a2, a3;
    const char* a6;
  };
  const Case cases[] = {
      {chunk_member::kAnchorText, "anchor", 17, chunk_member::kAnchorText, 0, "anchor"},
      {chunk_member::kButtonText, "Press", 23, chunk_member::kButtonText, 5, "Press"},
      {chunk_member::kPopupText, "pop", 6, chunk_member::kPopupText, 3, "pop"},
      {chunk_member::kSectionTitle, "Title", 8, chunk_member::kSectionTitle, 5, "Title"},
      {chunk_member::kText, "new text", 10, chunk_member::kText, 8, "new text"},
      {chunk_member::kLinkURL, "http://x", 55, chunk_member::kLinkURL, 0, "http://x"},
      {chunk_member::kRowLabel, "r1", 42, chunk_member::kRowLabel, 2, "r1"},
      {chunk_member::kClientJavaScript, "js()", 62, chunk_member::kClientJavaScript, 4, "js()"},
      {chunk_member::kGraphicStorage, "inline", 68, chunk_member::kGraphicStorage, 0, "inline"},
      {chunk_member::kFont, "Arial", chunk_member::kChangeFont, 0, 0, "Arial"},
      {chunk_member::kParagraphStyle, "Body", chunk_member::kChangeParagraph, 0, 0, "Body"},
  };
  for (const Case& c : cases) {
    gRuns.clear();
    Set(c.id, Text(c.text));
    ASSERT_EQ(gRuns.size(), 1u) << c.id;
    EXPECT_EQ(gRuns[0].op, c.op) << c.id;
    EXPECT_EQ(gRuns[0].a2, c.a2) << c.id;
    EXPECT_EQ(gRuns[0].a3, c.a3) << c.id;
    EXPECT_EQ(gRuns[0].a6, c.a6) << c.id;
  }
  EXPECT_TRUE(rt_.errors.empty());
}

// The text keeps no language the library writes: a language write runs
// nothing and fails, where it answered as if done.
TEST_F(ChunkPropertyTest, LanguageWritesFailAndRunNothing) {
  for (const std::uint32_t id : {std::uint32_t{chunk_member::kLanguageTag}, std::uint32_t{chunk_member::kLanguageStyle}}) {
    gRuns.clear();
    rt_.errors.clear();
    Set(id, Text("de-DE"));
    EXPECT_TRUE(gRuns.empty()) << id;
    EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20030}) << id;
  }
}

TEST_F(ChunkPropertyTest, NumberWrites) {
  struct Case {
    std::uint32_t id;
    RsxValue value;
    bool pixels;
    std::vector<std::uint16_t> ops;
    std::uint32_t a3;
  };
  const Case cases[] = {
      {chunk_member::kPointSize, Integer(99), false, {}, 0},
      {chunk_member::kPointSize, Integer(0), false, {}, 0},
      {chunk_member::kPointSize, Integer(12), false, {chunk_member::kChangeFont}, 0},
      {chunk_member::kGraphicHeight, Number(1.5f), false, {30}, 2160},
      {chunk_member::kGraphicHeight, Number(1.5f), true, {30}, 1},
      {chunk_member::kGraphicWidth, Number(2.0f), false, {32}, 2880},
      {chunk_member::kHotspotBorder, Integer(1), false, {19}, 1},
      {chunk_member::kPassthruHTML, Integer(1), false, {48, 49}, 0},
  };
  for (const Case& c : cases) {
    gRuns.clear();
    chunk_->side->imageInPixels = c.pixels ? 1 : 0;
    Set(c.id, c.value);
    std::vector<std::uint16_t> ops;
    for (const EngineRun& r : gRuns) ops.push_back(r.op);
    EXPECT_EQ(ops, c.ops) << c.id;
    if (!gRuns.empty() && c.id != chunk_member::kPointSize && c.id != chunk_member::kPassthruHTML) {
      EXPECT_EQ(gRuns[0].a3, c.a3) << c.id;
    }
  }
  gRuns.clear();
  Set(chunk_member::kPointSize, Integer(12));
  EXPECT_EQ(gRuns[0].a6, "12");
  Set(chunk_member::kImageInPixels, Integer(1));
  EXPECT_EQ(chunk_->side->imageInPixels, 1u);
}

TEST_F(ChunkPropertyTest, FormulaWritesCompileOrWriteNothing) {
  Set(chunk_member::kActionFormula, Text("@True"));
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].op, 21);
  EXPECT_NE(gRuns[0].a3, 0u);
  gRuns.clear();
  Set(chunk_member::kActionFormula, Text("@If("));
  EXPECT_TRUE(gRuns.empty());
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20017});
  rt_.errors.clear();
  Set(chunk_member::kHideFormula, Text(""));  // no text: the hide formula goes
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].op, 25);
  EXPECT_EQ(gRuns[0].a3, 0u);
  EXPECT_TRUE(rt_.errors.empty());
}

TEST_F(ChunkPropertyTest, CellColorWritesAParsedColourOnly) {
  Set(chunk_member::kCellColor, Text("notacolour"));
  EXPECT_TRUE(gRuns.empty());
  EXPECT_TRUE(rt_.errors.empty());
  Set(chunk_member::kCellColor, Text("#ff0000"));
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].op, 2394);
  EXPECT_EQ(ChunkSessionOf(session())->cellColorRgb, 0xFFu);
}

TEST_F(ChunkPropertyTest, LinkWritesChangeEveryLinkOfTheChunk) {
  struct Case {
    std::uint32_t id;
    const char* text;
    int part;       // -1: nothing runs
    const char* shown;  // the new text of a text part
  };
  const Case cases[] = {
      {chunk_member::kLinkNoteUniversalID, "", kLinkNote, nullptr},
      {chunk_member::kLinkNoteUniversalID, "0123456789ABCDEF0123456789ABCDE", -1, nullptr},  // 31 characters
      {chunk_member::kLinkViewUniversalID, "00000001000000020000000300000004", kLinkView, nullptr},
      {chunk_member::kLinkReplicaID, "", kLinkReplica, nullptr},
      {chunk_member::kLinkHintServer, "", kLinkHint, " "},
      {chunk_member::kLinkPopupText, "", kLinkPopup, " "},
      {chunk_member::kLinkAnchorText, "", kLinkAnchor, ""},
      {chunk_member::kLinkHintServer, "srv", kLinkHint, "srv"},
  };
  for (const Case& c : cases) {
    gRuns.clear();
    Set(c.id, Text(c.text));
    if (c.part < 0) {
      EXPECT_TRUE(gRuns.empty()) << c.id;
      continue;
    }
    ASSERT_EQ(gRuns.size(), 1u) << c.id;
    const EngineRun& r = gRuns[0];
    EXPECT_EQ(r.op, 2362);
    EXPECT_EQ(r.a2, c.id);
    for (int p = 0; p < kLinkPartCount; ++p) {
      EXPECT_EQ(r.link.change[p], p == c.part ? 'Y' : 'N') << c.id << " part " << p;
      EXPECT_EQ(r.link.match[p], 'N');
    }
    if (c.shown != nullptr) {
      EXPECT_EQ(r.linkTexts[c.part], c.shown);
    }
  }
  // Digits 9-16, 1-8, 25-32, 17-24.
  const std::uint32_t expected[4] = {2, 1, 4, 3};
  gRuns.clear();
  Set(chunk_member::kLinkViewUniversalID, Text("00000001000000020000000300000004"));
  EXPECT_EQ(std::vector<std::uint32_t>(gRuns[0].linkWords + 2, gRuns[0].linkWords + 6),
            std::vector<std::uint32_t>(expected, expected + 4));
  // The texts were the write's: nothing points at them afterwards.
  for (const char* t : LinkChange.text) EXPECT_EQ(t, nullptr);
}

TEST_F(ChunkPropertyTest, AChunkWithoutItemRefusesReadsAndWrites) {
  void* memory = RsxNewWithSession(rt_.context(), sizeof(KeldoRTChunk));
  auto* loose = new (memory) KeldoRTChunk(session(), nullptr);
  RsxValue v;
  RsxClear(v);
  RsxPropertyAccess access{&v, chunk_member::kDefinition};
  EXPECT_EQ(loose->GetProp(nullptr, &access), 1);
  EXPECT_EQ(loose->SetProp(nullptr, &access), 1);
  EXPECT_EQ(rt_.errors, (std::vector<RsxStatus>{20028, 20028}));
  loose->Destroy(1);
}

}  // namespace
}  // namespace vorta::testing
