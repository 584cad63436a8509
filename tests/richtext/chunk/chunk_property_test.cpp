// The chunk's property reads and writes over a recording engine: defaults
// on an unconnected item, the conversion of each kind of answer, the
// writes and their refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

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
      {2301, "", 0}, {2302, "Not available", 0}, {2317, "Undefined", 0}, {2318, "Undefined", 0},
      {2319, "Undefined", 0}, {2322, "Not available", 0}, {2323, "Not available", 0}, {2324, "Not available", 0},
      {2327, "Undefined", 0}, {2328, nullptr, 0}, {2333, "Undefined", 0}, {2338, "Not available", 0},
      {2339, "Not available", 0}, {2340, "Not available", 0}, {2341, "Not available", 0}, {2342, "", 0},
      {2345, nullptr, 0}, {2346, nullptr, 0}, {2604, nullptr, 0}, {2605, nullptr, 0}, {2606, "", 0},
      {2614, "Undefined", 0}, {2619, nullptr, 1.0}, {2625, "", 0}, {2626, "", 0}, {2629, nullptr, 0},
      {2631, nullptr, 0}, {2645, "", 0}, {2646, "", 0}, {2658, "", 0}, {2659, "", 0},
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
  EXPECT_EQ(GetText(2332), "");
  EXPECT_EQ(chunk_->status, lib::kNoItem);
  EXPECT_TRUE(gRuns.empty());
  Reconnect();
}

TEST_F(ChunkPropertyTest, AFailedReadGivesTheDefaultAndKeepsTheEngineStatus) {
  gAnswer = [](KeldoRTChunk*, KeldoSession*, ChunkSessionState*, const EngineRun&) -> Status { return st::kNotSupported; };
  EXPECT_EQ(GetText(2317), "Undefined");
  EXPECT_EQ(chunk_->status, st::kNotSupported);
  EXPECT_EQ(Get(2304).v.integer, 0);  // found flag: the status stays too
  EXPECT_EQ(chunk_->status, st::kNotSupported);
  EXPECT_EQ(Get(2647).v.integer, 0);  // only attachments is not claimed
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
      {2302, Put::Conversion, "anchor", 16, 0, rsx_type::kString, "anchor", 0},
      {2303, Put::Conversion, "Press", 22, 0, rsx_type::kString, "Press", 0},
      {2304, Put::Found, nullptr, 2304, 0, rsx_type::kInteger, nullptr, -1},
      {2305, Put::Found, nullptr, 2305, 0, rsx_type::kInteger, nullptr, -1},
      {2316, Put::First, nullptr, 1, 0, rsx_type::kLong, nullptr, 7},
      {2321, Put::Last, nullptr, 1, 0, rsx_type::kLong, nullptr, 9},
      {2317, Put::Third, "Arial 10pt", 13, 0, rsx_type::kString, "Arial 10pt", 0},
      {2320, Put::Message, "TRUE", 18, 0, rsx_type::kInteger, nullptr, -1},
      {2320, Put::Message, "true", 18, 0, rsx_type::kInteger, nullptr, 0},
      {2322, Put::Third, "0123", 15, 0, rsx_type::kString, "0123", 0},
      {2326, Put::Message, "ole.bin", 12, 0, rsx_type::kString, "ole.bin", 0},
      {2328, Put::Third, "12", 13, 0, rsx_type::kInteger, nullptr, 12},
      {2328, Put::Third, "Undefined", 13, 0, rsx_type::kInteger, nullptr, 0},
      {2329, Put::Conversion, "pop", 5, 0, rsx_type::kString, "pop", 0},
      {2330, Put::RecordType, nullptr, 2330, 0, rsx_type::kLong, nullptr, 0xFF85},
      {2331, Put::Message, "Title", 7, 0, rsx_type::kString, "Title", 0},
      {2332, Put::Conversion, "body text", 9, 0, rsx_type::kString, "body text", 0},
      {2343, Put::Paragraph, nullptr, 26, 0, rsx_type::kLong, nullptr, 5},
      {2345, Put::Third, "1.5", 29, 0, rsx_type::kSingle, nullptr, 1.5},
      {2347, Put::Message, "TRUE", 33, 0, rsx_type::kInteger, nullptr, -1},
      {2601, Put::Third, "TRUE", 2601, 0, rsx_type::kInteger, nullptr, -1},
      {2604, Put::Third, "0.250", 36, 0, rsx_type::kSingle, nullptr, 0.25},
      {2607, Put::Message, "TRUE", 39, 0, rsx_type::kInteger, nullptr, -1},
      {2610, Put::Conversion, "plain", 9, 1, rsx_type::kString, "plain", 0},
      {2612, Put::Message, "FALSE", 47, 0, rsx_type::kInteger, nullptr, 0},
      {2614, Put::Third, "Body", 14, 1, rsx_type::kString, "Body", 0},
      {2615, Put::Found, nullptr, 2615, 0, rsx_type::kInteger, nullptr, -1},
      {2619, Put::Third, "0", 52, 0, rsx_type::kSingle, nullptr, 1.0},
      {2619, Put::Third, "2.5", 52, 0, rsx_type::kSingle, nullptr, 2.5},
      {2620, Put::Third, nullptr, 53, 0, rsx_type::kString, "pixels", 0},
      {2629, Put::Third, "1234", 66, 0, rsx_type::kLong, nullptr, 1234},
      {2644, Put::Found, nullptr, 2644, 0, rsx_type::kInteger, nullptr, -1},
      {2647, Put::Found, nullptr, 2647, 0, rsx_type::kInteger, nullptr, 0},
      {2648, Put::Message, "9e107d9d372bb6826bd81d3542a419d6", 78, 0, rsx_type::kString,
       "9e107d9d372bb6826bd81d3542a419d6", 0},
      {2650, Put::Conversion, "d41d8cd98f00b204e9800998ecf8427e", 80, 0, rsx_type::kString,
       "d41d8cd98f00b204e9800998ecf8427e", 0},
      {2652, Put::Numeric, nullptr, 82, 0, rsx_type::kLong, nullptr, 42},
      {2656, Put::Message, "logo.gif", 87, 0, rsx_type::kString, "logo.gif", 0},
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
  EXPECT_EQ(GetText(2301), "@True");
  EXPECT_EQ(GetText(2342), "Subject = \"x\"");
  gAnswer = [](KeldoRTChunk*, KeldoSession* s, ChunkSessionState*, const EngineRun&) -> Status {
    SetConversionBytes(s, "\xFF\xFF\xFF\xFF", 4);  // no formula
    return 0;
  };
  EXPECT_EQ(GetText(2301).rfind("*** Error: ", 0), 0u);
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
      EXPECT_EQ(GetText(2606), c.text);
    } else {
      char expected[kColorTextSize];
      ColorIndexToText(2, expected, kColorTextHex);
      EXPECT_EQ(GetText(2606), expected);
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
    EXPECT_EQ(GetText(2348), c.targetType) << c.definition;
    EXPECT_EQ(Get(2623).v.longValue, c.nth) << c.definition;
  }
  EXPECT_EQ(GetText(2306), "Table *");
  RsxValue unzoomed = Get(2335);
  EXPECT_EQ(unzoomed.v.bits, 0u);
  // Not a cell: no operation runs.
  EXPECT_EQ(Get(2603).v.integer, 0);
  EXPECT_TRUE(gRuns.empty());
  chunk_ = Define(item_, "Table 1; Row 2; Column 3");
  gAnswer = [](KeldoRTChunk*, KeldoSession* s, ChunkSessionState*, const EngineRun&) -> Status {
    SetResultText(ResultText3(s), "2");
    return 0;
  };
  EXPECT_EQ(Get(2603).v.integer, 2);
  EXPECT_EQ(gRuns.back().op, 2603);
  EXPECT_EQ(Get(2307).type, rsx_type::kInteger);
  RsxValue item = Get(2336);
  EXPECT_EQ(item.type, rsx_type::kObject);
  EXPECT_EQ(item.v.object, static_cast<RSXBase*>(item_));
}

TEST_F(ChunkPropertyTest, AFileDateIsEmptyWhenTheTargetIsNoFile) {
  EXPECT_EQ(Get(2627).type, rsx_type::kEmpty);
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
  RsxValue v = Get(2628);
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
  Set(2611, Integer(-1));
  EXPECT_EQ(chunk_->caseSensitive, 1);
  Set(2611, Text("yes"));
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20018});
  EXPECT_EQ(chunk_->caseSensitive, 1);
  Set(2622, Integer(0));
  EXPECT_EQ(chunk_->accentSensitive, 0);
  EXPECT_TRUE(gRuns.empty());
}

TEST_F(ChunkPropertyTest, ReadOnlyPropertiesAreRefusedAlike) {
  for (std::uint32_t id : {2304u, 2306u, 2315u, 2335u, 2336u, 2343u, 2348u, 2627u, 2631u, 2656u, 2659u}) {
    rt_.errors.clear();
    Set(id, Text("x"));
    EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20015}) << id;
  }
  EXPECT_TRUE(gRuns.empty());
  EXPECT_STREQ(chunk_->definition, "Table 1");
}

TEST_F(ChunkPropertyTest, InsideAnEventOnlyTheEventAnswersCanBeWritten) {
  chunk_->side->inEvent = 1;
  Set(2309, Text("answer"));
  Set(2307, Integer(2));
  EXPECT_TRUE(rt_.errors.empty());
  EXPECT_STREQ(chunk_->eventRetStrings[0], "answer");
  EXPECT_EQ(chunk_->eventRetShort1, 2);
  Set(2611, Integer(-1));
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20019});
  EXPECT_EQ(chunk_->caseSensitive, 0);
  EXPECT_EQ(GetText(2306), "Table 1");  // reads stay allowed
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
      {2302, "anchor", 17, 2302, 0, "anchor"},  {2303, "Press", 23, 2303, 5, "Press"},
      {2329, "pop", 6, 2329, 3, "pop"},         {2331, "Title", 8, 2331, 5, "Title"},
      {2332, "new text", 10, 2332, 8, "new text"}, {2341, "http://x", 55, 2341, 0, "http://x"},
      {2608, "r1", 42, 2608, 2, "r1"},          {2625, "js()", 62, 2625, 4, "js()"},
      {2630, "inline", 68, 2630, 0, "inline"},  {2317, "Arial", 2363, 0, 0, "Arial"},
      {2327, "Body", 2364, 0, 0, "Body"},       {2645, "de-DE", 2824, 0, 0, "de-DE"},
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

TEST_F(ChunkPropertyTest, NumberWrites) {
  struct Case {
    std::uint32_t id;
    RsxValue value;
    bool pixels;
    std::vector<std::uint16_t> ops;
    std::uint32_t a3;
  };
  const Case cases[] = {
      {2328, Integer(99), false, {}, 0},
      {2328, Integer(0), false, {}, 0},
      {2328, Integer(12), false, {2363}, 0},
      {2345, Number(1.5f), false, {30}, 2160},
      {2345, Number(1.5f), true, {30}, 1},
      {2346, Number(2.0f), false, {32}, 2880},
      {2320, Integer(1), false, {19}, 1},
      {2612, Integer(1), false, {48, 49}, 0},
  };
  for (const Case& c : cases) {
    gRuns.clear();
    chunk_->side->imageInPixels = c.pixels ? 1 : 0;
    Set(c.id, c.value);
    std::vector<std::uint16_t> ops;
    for (const EngineRun& r : gRuns) ops.push_back(r.op);
    EXPECT_EQ(ops, c.ops) << c.id;
    if (!gRuns.empty() && c.id != 2328 && c.id != 2612) {
      EXPECT_EQ(gRuns[0].a3, c.a3) << c.id;
    }
  }
  gRuns.clear();
  Set(2328, Integer(12));
  EXPECT_EQ(gRuns[0].a6, "12");
  Set(2607, Integer(1));
  EXPECT_EQ(chunk_->side->imageInPixels, 1u);
}

TEST_F(ChunkPropertyTest, FormulaWritesCompileOrWriteNothing) {
  Set(2301, Text("@True"));
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].op, 21);
  EXPECT_NE(gRuns[0].a3, 0u);
  gRuns.clear();
  Set(2301, Text("@If("));
  EXPECT_TRUE(gRuns.empty());
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{20017});
  rt_.errors.clear();
  Set(2342, Text(""));  // no text: the hide formula goes
  ASSERT_EQ(gRuns.size(), 1u);
  EXPECT_EQ(gRuns[0].op, 25);
  EXPECT_EQ(gRuns[0].a3, 0u);
  EXPECT_TRUE(rt_.errors.empty());
}

TEST_F(ChunkPropertyTest, CellColorWritesAParsedColourOnly) {
  Set(2606, Text("notacolour"));
  EXPECT_TRUE(gRuns.empty());
  EXPECT_TRUE(rt_.errors.empty());
  Set(2606, Text("#ff0000"));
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
      {2322, "", kLinkNote, nullptr},
      {2322, "0123456789ABCDEF0123456789ABCDE", -1, nullptr},  // 31 characters
      {2324, "00000001000000020000000300000004", kLinkView, nullptr},
      {2323, "", kLinkReplica, nullptr},
      {2339, "", kLinkHint, " "},
      {2340, "", kLinkPopup, " "},
      {2338, "", kLinkAnchor, ""},
      {2339, "srv", kLinkHint, "srv"},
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
  Set(2324, Text("00000001000000020000000300000004"));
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
  RsxPropertyAccess access{&v, 2306};
  EXPECT_EQ(loose->GetProp(nullptr, &access), 1);
  EXPECT_EQ(loose->SetProp(nullptr, &access), 1);
  EXPECT_EQ(rt_.errors, (std::vector<RsxStatus>{20028, 20028}));
  loose->Destroy(1);
}

}  // namespace
}  // namespace vorta::testing
