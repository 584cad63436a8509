// The kept chain and the resumed walk against the full rewrite: one mixed
// script of operations runs on two notes, one with kept chains and one with
// every run over the whole chain and committed after it; after every Save
// both notes hold the same items byte for byte, and every call answered the
// same on both.
#include <cstdlib>
#include <random>

#include "platform/store/core/item.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/walk/op_resume.h"
#include "richtext/engine/walk/op_run.h"
#include "richtext/engine/walk/engine_seams.h"
#include "richtext/engine/walk/op_splice.h"
#include "richtext/item/connect/rtitem_text.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/fonts/note_fonts.h"
#include "richtext/records/chain/core/record_chain.h"
#include "script/session/rsxapplx.h"
#include "tests/richtext/engine/walk/kept_chain_fixture.h"

namespace vorta::testing {
namespace {

using Values = std::vector<std::vector<std::uint8_t>>;

// One side of the comparison: an item on a note of its own and its chunks,
// and the notes whose bodies it appends.
struct Side {
  NoteHandle note = 0;
  KeldoRTItem* item = nullptr;
  std::vector<KeldoRTChunk*> chunks;  // by the definitions below
  KeldoRTChunk* ordinal = nullptr;     // defined again as "Table n" by its steps
  std::uint16_t tables = 0;            // tables the steps appended or inserted
  DbHandle db = 0;
  std::vector<NoteHandle> sources;  // by kSourceFonts
};

// The faces of the appended bodies' notes: none, then faces the item's note
// may not have yet, so that appending them changes its "$Fonts".
const char* const kSourceFonts[] = {nullptr, "Georgia", "Verdana", "Tahoma", "Impact"};
constexpr std::size_t kScriptSources = 4;  // the last is left for the end of a script

const char* const kDefinitions[] = {"Everything", "Table 1", "Text 'w3'", "Text 1", "Table 2"};
const char* const kFonts[] = {nullptr, "Arial 12 Bold", "Courier 10", "Italic", "Times 14 Red"};

class DifferentialTest : public KeptChainTest, public ::testing::WithParamInterface<std::uint16_t> {
 protected:
  void TearDown() override {
    KeepChains = true;
    for (Side* side : {&kept_, &full_}) {
      if (side->note != 0 && side->note != note_) NoteClose(side->note);
      for (NoteHandle source : side->sources) NoteClose(source);
    }
    KeptChainTest::TearDown();
  }
  void Open(Side& side) {
    ASSERT_EQ(NoteCreate(db_, &side.note), 0);
    items_.push_back(std::make_unique<KeldoRTItem>(session_.get(), nullptr));
    side.item = items_.back().get();
    ASSERT_EQ(ConnectItemToNote(side.item, side.note, "Body", 1), 0);
    side.item->cacheRecords = GetParam();
    side.db = db_;
    for (const char* face : kSourceFonts) {
      // A note whose "Body" is a paragraph of text, and the face, saved.
      NoteHandle source = 0;
      ASSERT_EQ(NoteCreate(db_, &source), 0);
      side.sources.push_back(source);
      KeldoRTItem body(session_.get(), nullptr);
      ASSERT_EQ(ConnectItemToNote(&body, source, "Body", 1), 0);
      KeldoRTChunk everything(session_.get(), nullptr);
      everything.item = &body;
      everything.side->compiledDefinition =
          ParseElementSpec(session_.get(), nullptr, "Everything", &everything.side->singleTarget);
      if (face != nullptr) {
        ASSERT_NE(FontIdForFace(&body, face, 0), 0u);
      }
      ASSERT_EQ(KeldoRTChunk::AppendText(&everything, "An appended body.", 17, nullptr), 0);
      ASSERT_EQ(UpdateItemNote(&body), 0);
      everything.item = nullptr;
    }
    for (const char* definition : kDefinitions) {
      chunks_.push_back(std::make_unique<KeldoRTChunk>(session_.get(), nullptr));
      KeldoRTChunk* chunk = chunks_.back().get();
      chunk->item = side.item;
      chunk->side->compiledDefinition =
          ParseElementSpec(session_.get(), nullptr, definition, &chunk->side->singleTarget);
      side.chunks.push_back(chunk);
    }
    chunks_.push_back(std::make_unique<KeldoRTChunk>(session_.get(), nullptr));
    side.ordinal = chunks_.back().get();
    side.ordinal->item = side.item;
  }
 public:
  static Values Stored(NoteHandle note) {
    Values out;
    BlockId item, value;
    std::uint16_t type = 0;
    std::uint32_t length = 0;
    Status status = ItemInfo(note, "Body", 4, &item, &type, &value, &length);
    while (status == 0) {
      const auto* bytes = static_cast<const std::uint8_t*>(ValueLock(value));
      out.emplace_back(bytes, bytes + length);
      ValueUnlock(value);
      const BlockId previous = item;
      status = ItemInfoNext(note, previous, "Body", 4, &item, &type, &value, &length);
    }
    return out;
  }
  static std::string PlainText(KeldoRTItem* item) {
    char* text = nullptr;
    std::uint32_t length = 0;
    const Status status = ReadItemPlainText(item, "", &text, &length);
    std::string out = std::to_string(status) + ":" + (text != nullptr ? std::string(text, length) : "");
    std::free(text);
    return out;
  }

 protected:
  Side kept_;
  Side full_;
};

// One step of the script, the same on either side.
struct Step {
  int kind = 0;
  std::size_t chunk = 0;
  std::string text;
  const char* font = nullptr;
  std::uint16_t rows = 0;
  std::uint16_t columns = 0;
  int source = -1;  // the appended body's note (-1: by rows and columns)
};

Status RunStep(const Step& step, Side& side) {
  KeldoRTChunk* chunk = side.chunks[step.chunk];
  const auto length = static_cast<std::uint16_t>(step.text.size());
  const char* columns[20] = {"North", "South", "West", "East"};
  switch (step.kind) {
    case 0: return KeldoRTChunk::AppendText(chunk, step.text.c_str(), length, step.font);
    case 1: return KeldoRTChunk::InsertText(chunk, step.text.c_str(), length, step.font);
    case 2: return KeldoRTChunk::AppendPassthruHTML(chunk, step.text.c_str(), length, nullptr);
    case 3: return KeldoRTChunk::InsertPassthruHTML(chunk, step.text.c_str(), length, nullptr);
    case 4:
    case 5: {
      const Status status = KeldoRTChunk::AppendTable(chunk, step.rows, step.columns, 0, nullptr, columns,
                                                      step.kind == 4 ? kAppendAfter : kInsertBefore);
      if (status == 0) ++side.tables;
      return status;
    }
    case 7: {
      // An insert the user breaks off at its first record: it fails and
      // leaves the item as it was.
      bool (*const saved)() = UserBreakCheck;
      UserBreakCheck = [] { return true; };
      const Status status = KeldoRTChunk::InsertText(chunk, step.text.c_str(), length, step.font);
      UserBreakCheck = saved;
      return status;
    }
    case 8: return KeldoRTChunk::AppendParagraph(chunk, step.text.c_str(), step.font, nullptr, 0) ? 0 : chunk->status;
    case 9: return KeldoRTChunk::InsertParagraph(chunk, step.text.c_str(), step.font, nullptr, 0) ? 0 : chunk->status;
    case 10: {
      // Another note's body, appended as the body benchmark does: with the
      // source's definition ids kept (no id base).
      ChunkSessionState* handOver = ChunkSessionOf(chunk->session());
      if (handOver == nullptr) return lib::kNoMemory;
      handOver->sourceDatabase = side.db;
      handOver->sourceNote =
          side.sources[step.source >= 0 ? static_cast<std::size_t>(step.source) : (step.rows + step.columns) % kScriptSources];
      return RunOperationOverItem(chunk, side.note, op::kAppendRTItem, 0, step.columns % 2, 0, 0, "Body", nullptr,
                                  nullptr, nullptr);
    }
    case 11: {
      // A link to a URL or to a replica.
      const char* target = step.columns % 2 == 0 ? "https://example.com/report" : "85255E01001122AB";
      const Status status = KeldoRTChunk::AppendOrInsertLink(chunk, step.text.c_str(), length, target, nullptr,
                                                             nullptr, nullptr, 0, nullptr, 0, nullptr, 0, kAppendAfter);
      return status != 0 ? status : chunk->status;
    }
    case 12: return KeldoRTChunk::AppendHotspot(chunk, "action", nullptr, 0, nullptr, step.text.c_str(), length);
    case 13:
      return KeldoRTChunk::AppendLayer(chunk, nullptr, nullptr, nullptr, nullptr, step.rows, nullptr,
                                       step.columns % 2 == 0 ? "CENTER" : nullptr, nullptr, 0);
    case 14: {
      // An ordinal definition of a table and a row appended to it.
      const std::string definition = "Table " + std::to_string(step.rows);
      if (KeldoRTChunk::DefineChunk(side.ordinal, nullptr, definition.c_str()) == nullptr) return lib::kInvalid;
      return KeldoRTChunk::AppendRow(side.ordinal, step.columns % 2, 0, columns, kAppendAfter);
    }
    case 15: {
      // A row appended to one of the last tables (or to one past them),
      // as report scripts add rows to the table they just made.
      const std::string definition = "Table " + std::to_string(side.tables + 2 - step.rows);
      if (KeldoRTChunk::DefineChunk(side.ordinal, nullptr, definition.c_str()) == nullptr) return lib::kInvalid;
      return KeldoRTChunk::AppendRow(side.ordinal, step.columns % 2, step.columns % 3 == 0 ? 1 : 0, columns,
                                     kAppendAfter);
    }
    default: return UpdateItemNote(side.item);
  }
}

// Paragraph styles: none, an alignment, margins and flags.
const char* const kStyles[] = {"", "CENTER", "LEFTMARGIN=2", "KEEP_WITH_NEXT", "RIGHT;Above=1", "BULLET"};

// The kinds of script.
enum class Mix {
  Mixed,    // every kind of step, with bursts of appends to the whole item
  Inserts,  // mostly inserts before the whole item, some interrupted
  Paragraphs,  // paragraphs appended to the whole item between texts and tables
  Bodies,      // other notes' bodies appended to the whole item between the rest
  Elements,    // links, buttons, layers, tables and rows through ordinal definitions among texts
  Tables,      // tables appended to the whole item, rows appended to the last ones, texts between
};

std::vector<Step> Script(std::uint32_t seed, int count, Mix mix) {
  std::mt19937 random(seed);
  std::vector<Step> steps;
  int burst = 0;
  for (int i = 0; i < count; ++i) {
    Step step;
    const unsigned roll = random() % 100;
    if (mix == Mix::Elements) {
      step.chunk = roll < 90 ? 0 : random() % std::size(kDefinitions);
      step.kind = roll < 20   ? 11
                  : roll < 26 ? 12
                  : roll < 30 ? 13
                  : roll < 40 ? 4
                  : roll < 46 ? 14
                  : roll < 54 ? 15
                  : roll < 64 ? 8
                  : roll < 84 ? 0
                  : roll < 88 ? 1
                  : roll < 91 ? 5
                  : 6;
    } else if (mix == Mix::Tables) {
      step.chunk = roll < 95 ? 0 : random() % std::size(kDefinitions);
      step.kind = roll < 25 ? 4 : roll < 55 ? 15 : roll < 70 ? 8 : roll < 85 ? 0 : roll < 90 ? 11 : roll < 93 ? 14 : 6;
    } else if (mix == Mix::Bodies) {
      step.chunk = roll < 90 ? 0 : random() % std::size(kDefinitions);
      step.kind = roll < 50 ? 10 : roll < 70 ? 0 : roll < 76 ? 4 : roll < 80 ? 2 : roll < 84 ? 8 : roll < 88 ? 1 : 6;
    } else if (mix == Mix::Paragraphs) {
      step.chunk = roll < 90 ? 0 : random() % std::size(kDefinitions);
      step.kind = roll < 45 ? 8 : roll < 70 ? 0 : roll < 76 ? 4 : roll < 80 ? 2 : roll < 84 ? 9 : roll < 88 ? 1 : 6;
    } else if (mix == Mix::Inserts) {
      step.chunk = roll < 85 ? 0 : random() % std::size(kDefinitions);
      step.kind = roll < 60 ? 1 : roll < 66 ? 3 : roll < 72 ? 5 : roll < 80 ? 0 : roll < 87 ? 4 : roll < 90 ? 7 : 6;
    } else {
      if (burst == 0 && roll < 20) burst = 2 + static_cast<int>(random() % 12);
      if (burst > 0) {
        // Appends one after the other to the whole item, as scripts build
        // documents.
        --burst;
        const unsigned pick = random() % 8;
        step.kind = pick == 0 ? 2 : pick == 1 ? 4 : 0;
        step.chunk = 0;
      } else {
        step.kind = roll < 45 ? 0 : roll < 55 ? 1 : roll < 62 ? 2 : roll < 66 ? 3 : roll < 76 ? 4 : roll < 82 ? 5 : 6;
        step.chunk = random() % std::size(kDefinitions);
      }
    }
    step.text = "w" + std::to_string(i % 7);
    if (random() % 4 == 0) step.text += " and a line\nbreak";
    if (random() % 9 == 0) step.text.clear();
    step.font = random() % 2 == 0 ? nullptr : kFonts[random() % std::size(kFonts)];
    if (step.kind == 8 || step.kind == 9) step.text = kStyles[random() % std::size(kStyles)];
    step.rows = static_cast<std::uint16_t>(1 + random() % 3);
    step.columns = static_cast<std::uint16_t>(1 + random() % 4);
    steps.push_back(step);
  }
  Step save;
  save.kind = 6;
  steps.push_back(save);
  return steps;
}

// Whatever numbers a run left for later, the kept chain, once numbered,
// carries the positions of its records, and the segment it was written
// into ends at its last record.
void ExpectPositions(ParsedItem* chain, std::size_t step) {
  if (chain == nullptr) return;
  std::uint32_t count = 0;
  for (const RecordNode* n = chain->firstRecord; n != nullptr; n = n->next) ++count;
  ASSERT_EQ(LastRecordNumber(chain), count) << "step " << step;
  NumberRecords(chain);
  std::uint32_t position = 0;
  for (const RecordNode* n = chain->firstRecord; n != nullptr; n = n->next)
    ASSERT_EQ(n->recordNumber, ++position) << "step " << step;
  if (chain->outputMarker != 0 && chain->currentSegment != nullptr && count != 0) {
    ASSERT_EQ(chain->currentSegment->lastRecordNumber, count) << "step " << step;
  }
}

// Runs the script on both sides, comparing answers after every step and
// the stored items after every Save.
void RunBoth(const std::vector<Step>& steps, Side& kept, Side& full) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    KeepChains = true;
    const Status keptStatus = RunStep(step, kept);
    const std::uint16_t keptError = kept.chunks[step.chunk]->errorCode;
    KeepChains = false;
    const Status fullStatus = RunStep(step, full);
    const std::uint16_t fullError = full.chunks[step.chunk]->errorCode;
    ASSERT_EQ(keptStatus, fullStatus) << "step " << i << " kind " << step.kind;
    ASSERT_EQ(keptError, fullError) << "step " << i;
    if (step.kind == 14 || step.kind == 15) {
      ASSERT_EQ(kept.ordinal->status, full.ordinal->status) << "step " << i;
    }
    // Every few steps, so that most runs meet the numbers a splice left.
    if (i % 5 == 4) ExpectPositions(kept.item->state->records, i);
    if (step.kind == 6) {
      ASSERT_EQ(DifferentialTest::Stored(kept.note), DifferentialTest::Stored(full.note))
          << "after the save at step " << i;
    } else if (i % 37 == 0) {
      // Another reader in between: the kept side writes its chain back.
      KeepChains = true;
      ASSERT_EQ(DifferentialTest::PlainText(kept.item), DifferentialTest::PlainText(full.item)) << "step " << i;
    }
  }
}

TEST_P(DifferentialTest, KeptChainsStoreWhatFullRewritesStore) {
  Open(kept_);
  Open(full_);
  RunBoth(Script(20 + GetParam(), 320, Mix::Mixed), kept_, full_);
}

// Inserts before the whole item: the runs that splice their tail store
// what the full rewrite stores, and an interrupted one changes nothing.
TEST_P(DifferentialTest, SplicedInsertsStoreWhatFullRewritesStore) {
  Open(kept_);
  Open(full_);
  const std::uint64_t splicedBefore = SplicedRunCount.load();
  std::vector<Step> steps = Script(40 + GetParam(), 80, Mix::Mixed);
  steps.pop_back();
  for (const Step& step : Script(60 + GetParam(), 400, Mix::Inserts)) steps.push_back(step);
  RunBoth(steps, kept_, full_);
  // The splice was taken, not only the full walk.
  EXPECT_GT(SplicedRunCount.load(), splicedBefore);
}

// Paragraphs appended one after the other, as scripts build documents,
// among texts, tables and saves: the resumed runs store what the full
// rewrite stores.
TEST_P(DifferentialTest, ResumedParagraphsStoreWhatFullRewritesStore) {
  Open(kept_);
  Open(full_);
  RunBoth(Script(80 + GetParam(), 320, Mix::Paragraphs), kept_, full_);
  // A paragraph appended to the whole item leaves its walk for the next.
  KeepChains = true;
  ASSERT_TRUE(KeldoRTChunk::AppendParagraph(kept_.chunks[0], "", nullptr, nullptr, 0));
  ASSERT_TRUE(KeldoRTChunk::AppendParagraph(kept_.chunks[0], "CENTER", nullptr, nullptr, 0));
  EXPECT_NE(kept_.item->state->savedWalk, nullptr);
}

// Other notes' bodies appended one after the other, some with faces the
// item lacks: the resumed runs store what the full rewrite stores, also
// where the run's change of "$Fonts" writes the item back on the way.
TEST_P(DifferentialTest, ResumedBodiesStoreWhatFullRewritesStore) {
  Open(kept_);
  Open(full_);
  RunBoth(Script(100 + GetParam(), 320, Mix::Bodies), kept_, full_);
  // Two bodies without faces, the second resumed, then one whose face the
  // note lacks: its run changes "$Fonts" after the resumed walk, so that
  // the item is written back while the run holds its records.
  std::vector<Step> steps(4);
  for (int i = 0; i < 3; ++i) {
    steps[i].kind = 10;
    steps[i].source = i < 2 ? 0 : 4;
  }
  steps[3].kind = 6;
  RunBoth(steps, kept_, full_);
  KeepChains = true;
  ASSERT_EQ(RunStep(steps[0], kept_), 0);
  ASSERT_EQ(RunStep(steps[0], kept_), 0);
  EXPECT_NE(kept_.item->state->savedWalk, nullptr);
}

// Elements of every kind appended one after the other to the whole item,
// with tables whose rows are appended through ordinal definitions: the
// resumed runs store what the full rewrite stores.
TEST_P(DifferentialTest, ResumedElementsStoreWhatFullRewritesStore) {
  Open(kept_);
  Open(full_);
  RunBoth(Script(120 + GetParam(), 400, Mix::Elements), kept_, full_);
  // A link appended to the whole item leaves its walk for the next.
  KeepChains = true;
  Step link;
  link.kind = 11;
  link.text = "next";
  ASSERT_EQ(RunStep(link, kept_), 0);
  ASSERT_EQ(RunStep(link, kept_), 0);
  EXPECT_NE(kept_.item->state->savedWalk, nullptr);
}

// Tables appended to the whole item and rows appended to the last ones
// through ordinal definitions, as report scripts build them, with texts,
// paragraphs and saves between: the runs that go on from the saved walk
// store what the full rewrite stores.
TEST_P(DifferentialTest, RowsOfTheLastTablesStoreWhatFullRewritesStore) {
  Open(kept_);
  Open(full_);
  const std::uint64_t resumedBefore = OrdinalResumeCount.load();
  RunBoth(Script(140 + GetParam(), 400, Mix::Tables), kept_, full_);
  // The ordinal runs went on from the saved walk, not only over the chain.
  EXPECT_GT(OrdinalResumeCount.load(), resumedBefore);
  // A row appended to the last table leaves the saved walk of the item.
  KeepChains = true;
  Step table;
  table.kind = 4;
  table.rows = 2;
  table.columns = 2;
  ASSERT_EQ(RunStep(table, kept_), 0);
  Step row;
  row.kind = 15;
  row.rows = 2;
  row.columns = 2;
  ASSERT_EQ(RunStep(row, kept_), 0);
  EXPECT_NE(kept_.item->state->savedWalk, nullptr);
}

INSTANTIATE_TEST_SUITE_P(CacheRecords, DifferentialTest, ::testing::Values(0, 1));

}  // namespace
}  // namespace vorta::testing
