// Operation runs over a stored item: empty items, reads, interruption,
// the tail copy and commit; the processor's frame and catalogue; option
// readers; record font ids and CD file records.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "tests/richtext/engine/core_fixture.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/walk/engine_catalogues.h"
#include "richtext/engine/walk/op_processor.h"
#include "richtext/engine/walk/op_records.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/scan/chunk_definition.h"
#include "script/classes/error_table.h"
#include "script/session/rsxapplx.h"
#include "tests/richtext/engine/run_fixture.h"
#include "tests/support/platform_seams.h"
#include "tests/support/store_fixtures.h"

namespace vorta::testing {
namespace {

class RunTest : public ItemRunTest {
 protected:
  virtual std::vector<std::string> BodyTexts() { return {"hello"}; }
  void FillNote(NoteHandle note) override {
    const Bytes v = StoredRuns(BodyTexts());
    // The type word goes separately.
    ASSERT_EQ(ItemAppend(note, 0, "Body", 4, 1, v.data() + 2, static_cast<std::uint32_t>(v.size() - 2)), 0);
  }
  void SetUp() override {
    ItemRunTest::SetUp();
    savedBreak_ = UserBreakCheck;
  }
  void TearDown() override {
    UserBreakCheck = savedBreak_;
    HostSetUserBreak(false);
    ItemRunTest::TearDown();
  }
  Status Run(KeldoRTChunk* chunk, std::uint16_t op, const char* text1 = nullptr, const char* text2 = nullptr) {
    return RunOperationOverItem(chunk, note_, op, 0, 0, 0, 0, text1, text2, nullptr, nullptr);
  }
  // The texts of the runs of the note's Body as the record layer reads it.
  std::vector<std::string> StoredTexts() {
    std::vector<std::string> out;
    ForEachStoredRecord([&out](const RecordNode& n) {
      if (n.signature == SigTextRun) out.emplace_back(reinterpret_cast<const char*>(n.data) + 8, n.length - 8);
    });
    return out;
  }

  bool (*savedBreak_)() = nullptr;
};

constexpr std::uint16_t kReadOnlyCode = 47;   // passes every record
constexpr std::uint16_t kRewritingCode = 4;   // rewrites, no case of its own

// The database's own switches are texts of its icon note; without the note
// or the item the caller's default holds.
TEST_F(RunTest, DatabaseOptionsComeFromTheIconNote) {
  EXPECT_EQ(GetDatabasePost8HtmlFlag(0, 7), 7u);
  EXPECT_EQ(GetDatabaseRestApiValue(0, -3), -3);
  EXPECT_EQ(GetDatabasePost8HtmlFlag(db_, 7), 7u) << "no icon note";
  EXPECT_EQ(GetDatabaseRestApiValue(db_, -3), -3);
  NoteHandle icon = 0;
  ASSERT_EQ(NoteCreate(db_, &icon), 0);
  ASSERT_EQ(NoteUpdate(icon, 1), 0);
  ASSERT_EQ(DbSetSpecialNote(db_, kSpecialIconNote, NoteGetId(icon)), 0);
  EXPECT_EQ(GetDatabasePost8HtmlFlag(db_, 7), 7u) << "no item";
  EXPECT_EQ(GetDatabaseRestApiValue(db_, -3), -3);
  struct Case {
    const char* post8;
    std::uint32_t flag;
    const char* rest;
    std::int32_t value;
  } cases[] = {{"1", 1, "42", 42}, {"0", 0, "-5", -5}, {"ja", 7, "Zwölf", 0}, {"10", 7, "2147483647", 2147483647}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.post8);
    ItemDelete(icon, "$AllowPost8HTML", 15);
    ItemDelete(icon, "$AllowRESTDbAPI", 15);
    ASSERT_EQ(ItemSetText(icon, "$AllowPost8HTML", c.post8), 0);
    ASSERT_EQ(ItemSetText(icon, "$AllowRESTDbAPI", c.rest), 0);
    ASSERT_EQ(NoteUpdate(icon, 1), 0);
    EXPECT_EQ(GetDatabasePost8HtmlFlag(db_, 7), c.flag);
    EXPECT_EQ(GetDatabaseRestApiValue(db_, -3), c.value);
  }
  NoteClose(icon);
}

TEST_F(RunTest, ReadOnlyOperationLeavesNothingRewritten) {
  KeldoRTChunk* chunk = Chunk("Table 1");
  EXPECT_EQ(Run(chunk, kReadOnlyCode), 0);
  EXPECT_EQ(chunk->status, walk::kNothingMatched);
  EXPECT_EQ(item_->modified, 0);
  EXPECT_EQ(item_->state->outputRecords, nullptr);
  EXPECT_EQ(StoredTexts(), std::vector<std::string>{"hello"});
}

TEST_F(RunTest, RewritingRunWithoutTargetCopiesTheItemAndCommits) {
  KeldoRTChunk* chunk = Chunk("Table 1");
  EXPECT_EQ(Run(chunk, kRewritingCode), 0);
  EXPECT_NE(chunk->status, walk::kNothingMatched);
  EXPECT_EQ(item_->state->outputRecords, nullptr);
  EXPECT_EQ(StoredTexts(), std::vector<std::string>{"hello"});
}

TEST_F(RunTest, InterruptedRewritingRunLeavesTheItem) {
  KeldoRTChunk* chunk = Chunk("Table 1");
  UserBreakCheck = &HostUserBreak;
  HostSetUserBreak(true);
  EXPECT_EQ(Run(chunk, kRewritingCode), 257);
  HostSetUserBreak(false);
  EXPECT_TRUE(LogContains("VORTA: Interrupted by user!"));
  EXPECT_EQ(item_->state->outputRecords, nullptr);
  ASSERT_NE(item_->state->records, nullptr);
  EXPECT_EQ(item_->state->records->firstRecord->signature, SigTextRun);
  EXPECT_EQ(StoredTexts(), std::vector<std::string>{"hello"});
}

TEST_F(RunTest, MissingChunkOrArguments) {
  EXPECT_EQ(Run(nullptr, kReadOnlyCode), 1028);
  KeldoRTChunk* chunk = Chunk("Everything");
  EXPECT_EQ(Run(chunk, chunk_member::kFontInUse), 1028);  // FontInUse without a font
  EXPECT_EQ(Run(chunk, chunk_member::kSort), 1026);       // Sort without collected entries
  EXPECT_EQ(StoredTexts(), std::vector<std::string>{"hello"});
}

TEST_F(RunTest, CaseNotBuiltFailsAndTheItemKeepsItsRecords) {
  KeldoRTChunk* chunk = Chunk("Table 1");
  // No target: the pending case is never reached and the read succeeds.
  EXPECT_EQ(Run(chunk, op::kButtonTextGet), 0);
  EXPECT_EQ(StoredTexts(), std::vector<std::string>{"hello"});
}

TEST_F(RunTest, SortTakesTheCollectedEntriesOnlyWhenThereIsSomethingToSort) {
  KeldoRTChunk* chunk = Chunk("Table 1");
  auto collect = [&](std::vector<const char*> keys) {
    const auto bytes = static_cast<std::uint32_t>(keys.size() * sizeof(ChunkSortEntry));
    auto* entries = static_cast<ChunkSortEntry*>(KeldoAllocate(session_.get(), __LINE__, "test", bytes, 1));
    for (std::size_t i = 0; i < keys.size(); ++i) {
      entries[i].key = keys[i] != nullptr ? KeldoStrDup(session_.get(), __LINE__, "test", keys[i], 0) : nullptr;
      entries[i].firstRecord = static_cast<std::uint32_t>(i + 1);
    }
    chunk->side->sortEntries = entries;
    chunk->side->sortEntryCount = static_cast<std::uint16_t>(keys.size());
  };
  collect({"b"});
  EXPECT_EQ(Run(chunk, chunk_member::kSort, "numeric"), 1026);  // one entry: nothing to sort
  EXPECT_NE(chunk->side->sortEntries, nullptr);
  KeldoFree(session_.get(), __LINE__, "test", chunk->side->sortEntries[0].key);
  KeldoFree(session_.get(), __LINE__, "test", chunk->side->sortEntries);

  collect({nullptr, ""});
  EXPECT_EQ(Run(chunk, chunk_member::kSort), 1026);  // no key to sort by
  KeldoFree(session_.get(), __LINE__, "test", chunk->side->sortEntries[1].key);
  KeldoFree(session_.get(), __LINE__, "test", chunk->side->sortEntries);

  collect({"b", nullptr, "a"});
  EXPECT_EQ(Run(chunk, chunk_member::kSort, "reverse"), 0);
  EXPECT_EQ(chunk->side->sortEntries, nullptr);  // the run took them and freed them
  EXPECT_EQ(chunk->side->sortEntryCount, 0);
  EXPECT_STREQ(session_->OptionText, "REVERSE");
  EXPECT_EQ(StoredTexts(), std::vector<std::string>{"hello"});
}

class EmptyRunTest : public RunTest {
 protected:
  std::vector<std::string> BodyTexts() override { return {}; }
};

TEST_F(EmptyRunTest, RewritingAnEmptyItemLeavesOneEmptyTextRun) {
  KeldoRTChunk* chunk = Chunk("Everything");
  EXPECT_EQ(Run(chunk, kRewritingCode), 0);
  EXPECT_EQ(StoredTexts(), std::vector<std::string>{""});
}

// The processor's frame over a connected item's writer.
class ProcessorTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    state_ = CreateOperationState(session_.get());
    ASSERT_NE(state_, nullptr);
    state_->item = item_;
    state_->writer.item = item_;
    state_->writer.session = session_.get();
    state_->modifies = 1;
    ASSERT_EQ(BeginOutputSegment(&state_->writer), 0);
  }
  void TearDown() override {
    ReleaseWriterHandles(&state_->writer, 0);
    FreeOperationState(state_);
    RunTest::TearDown();
  }
  Status Process(std::uint16_t op, const Bytes& record, std::uint32_t number) {
    node_ = RecordNode();
    node_.signature = GetU16(record.data(), 0);
    node_.length = static_cast<std::uint32_t>(record.size());
    node_.data = const_cast<std::uint8_t*>(record.data());
    node_.recordNumber = number;
    state_->current = &node_;
    state_->opCode = op;
    return ProcessRecordForOperation(record.data(), node_.signature, node_.length, state_);
  }
  std::vector<std::string> Written() {
    std::vector<std::string> out;
    ParsedItem* o = item_->state->outputRecords;
    for (RecordNode* n = o != nullptr ? o->firstRecord : nullptr; n != nullptr; n = n->next)
      if (n->signature == SigTextRun) out.emplace_back(reinterpret_cast<char*>(n->data) + 8, n->length - 8);
    return out;
  }

  OperationState* state_ = nullptr;
  RecordNode node_;
};

TEST_F(ProcessorTest, UnknownCodesPassRecordsThrough) {
  const Bytes run = MemRun("abc");
  for (std::uint16_t op : {std::uint16_t{9999}, std::uint16_t{49}}) EXPECT_EQ(Process(op, run, 1), 0) << op;
  EXPECT_EQ(Written(), (std::vector<std::string>{"abc", "abc"}));
  EXPECT_EQ(item_->modified, 0);
}

TEST_F(ProcessorTest, ScriptWritesSayTheyAreNotSupported) {
  for (std::uint16_t op : {std::uint16_t{62}, std::uint16_t{64}})
    EXPECT_EQ(Process(op, MemRun("abc"), 1), lib::kNotSupported) << op;
  EXPECT_TRUE(Written().empty());
  EXPECT_EQ(item_->modified, 0);
}

TEST_F(ProcessorTest, SkipThroughDropsRecordsUpToItsNumber) {
  state_->skipThrough = 3;
  EXPECT_EQ(Process(9999, MemRun("two"), 2), 0);
  EXPECT_EQ(Process(9999, MemRun("three"), 3), 0);
  EXPECT_EQ(item_->modified, 1);
  EXPECT_EQ(state_->skipThrough, 3u);
  EXPECT_EQ(Process(9999, MemRun("four"), 4), 0);
  EXPECT_EQ(state_->skipThrough, 0u);
  EXPECT_EQ(Written(), std::vector<std::string>{"four"});
}

TEST_F(ProcessorTest, ReadsNeitherWriteNorMarkTheItem) {
  state_->modifies = 0;
  state_->skipThrough = 5;
  EXPECT_EQ(Process(9999, MemRun("dropped"), 1), 0);
  EXPECT_EQ(Process(9999, MemRun("kept"), 6), 0);
  EXPECT_TRUE(Written().empty());
  EXPECT_EQ(item_->modified, 0);
}

TEST_F(ProcessorTest, CdFileTextRunsTakeTheMergedFaceIds) {
  RecordSessionState* session = RecordSessionOf(session_.get());
  ASSERT_NE(session, nullptr);
  session->faceRemap.count = 3;
  session->faceRemap.source[0] = 9;
  session->faceRemap.target[0] = 7;
  session->faceRemap.source[1] = 3;
  session->faceRemap.target[1] = 8;
  session->faceRemap.source[2] = 11;
  session->faceRemap.target[2] = 200;
  auto stored = [](std::uint8_t face) {
    Bytes r = MemRun("ab");
    r[4] = face;
    return r;
  };
  for (std::uint8_t face : {std::uint8_t{9}, std::uint8_t{3}, std::uint8_t{11}}) {
    const Bytes r = stored(face);
    ASSERT_EQ(AppendCdFileRecord(r.data(), SigTextRun, static_cast<std::uint32_t>(r.size()), state_), 0);
  }
  std::vector<std::uint8_t> faces;
  for (RecordNode* n = item_->state->outputRecords->firstRecord; n != nullptr; n = n->next)
    if (n->signature == SigTextRun) faces.push_back(n->data[4]);
  // A standard face (below 5) and a target of 200 or more stay as they are.
  EXPECT_EQ(faces, (std::vector<std::uint8_t>{7, 3, 11}));
  session->faceRemap = FaceRemapTable();
}

TEST_F(ProcessorTest, CdFileIdsStartAboveTheItemsAndAFailedReadIsReported) {
  KeldoRTChunk* chunk = Chunk("Everything");
  state_->chunk = chunk;
  ChunkSessionOf(session_.get())->paragraphIdBase = 50;
  // A CD file that is not there: the read fails and says so.
  EXPECT_NE(AppendRecordsFromBuffer("import.cd", state_), 0);
  EXPECT_EQ(state_->wantedPabId, 175);
  EXPECT_EQ(chunk->errorCode, script_error::kImportFileNotFound);
  EXPECT_EQ(GetU16(state_->writer.currentPab, 14), 1440);
  EXPECT_EQ(GetU16(state_->writer.currentPab, 22), 720);
}

// The state is not zero-filled before it is made: a state made in the
// memory an earlier one left, full of other bytes, must start as clear as
// the first one (every member has its initialiser).
TEST_F(RunTest, StateInReusedMemoryStartsClear) {
  void* dirty = KeldoAllocate(session_.get(), __LINE__, "rtproc", sizeof(OperationState), 0);
  ASSERT_NE(dirty, nullptr);
  std::memset(dirty, 0x5A, sizeof(OperationState));
  KeldoFree(session_.get(), __LINE__, "rtproc", dirty);
  OperationState* state = CreateOperationState(session_.get());
  ASSERT_EQ(static_cast<void*>(state), dirty);  // the allocator handed the same block back
  struct Part {
    const char* name;
    const void* at;
    std::size_t size;
  };
  const RecordWriter& w = state->writer;
  const Part parts[] = {
      {"columnDefinitions", &w.columnDefinitions, sizeof w.columnDefinitions},
      {"savedPab", w.savedPab, sizeof w.savedPab},
      {"currentPab", w.currentPab, sizeof w.currentPab},
      {"heldHandles", w.heldHandles, sizeof w.heldHandles},
      {"inTable", w.inTable, sizeof w.inTable},
      {"tableDepth", &w.tableDepth, sizeof w.tableDepth},
      {"droppedRecords", &w.droppedRecords, sizeof w.droppedRecords},
      {"moveCandidate", &w.moveCandidate, sizeof w.moveCandidate},
      {"familyBlocks", &state->familyBlocks, sizeof state->familyBlocks},
      {"beginStack", state->beginStack, sizeof state->beginStack},
      {"attachmentCaption", state->attachmentCaption, sizeof state->attachmentCaption},
      {"movedNodes", state->movedNodes, sizeof state->movedNodes},
      {"handledFlags", &state->handledFlags, sizeof state->handledFlags},
      {"groupStack", state->walk.groupStack, sizeof state->walk.groupStack},
      {"fieldMasks", state->paragraphSettings.FieldMasks, sizeof state->paragraphSettings.FieldMasks},
      {"fontExtra", &state->fontExtra, sizeof state->fontExtra},
      {"recordNumber", &state->recordNumber, sizeof state->recordNumber},
      {"copyFrom", &state->copyFrom, sizeof state->copyFrom},
      {"current", &state->current, sizeof state->current},
      {"tailWatch", &state->tailWatch, sizeof state->tailWatch},
  };
  for (const Part& part : parts) {
    const auto* bytes = static_cast<const std::uint8_t*>(part.at);
    EXPECT_EQ(std::count(bytes, bytes + part.size, 0), static_cast<std::ptrdiff_t>(part.size)) << part.name;
  }
  EXPECT_EQ(state->resumedPab.Signature, PabDefinition{}.Signature);
  EXPECT_EQ(state->pabSettings().Length, PabDefinition{}.Length);
  EXPECT_TRUE(state->chainEdits.edits.empty());
  // The blocks of single families are made at their first use, as clear
  // in reused memory as the state.
  void* dirtyBlocks = KeldoAllocate(session_.get(), __LINE__, "rtproc", sizeof(FamilyBlocks), 0);
  ASSERT_NE(dirtyBlocks, nullptr);
  std::memset(dirtyBlocks, 0x5A, sizeof(FamilyBlocks));
  KeldoFree(session_.get(), __LINE__, "rtproc", dirtyBlocks);
  ASSERT_EQ(static_cast<void*>(FamilyBlocksOf(state)), dirtyBlocks);
  EXPECT_EQ(ScratchRecord(state), state->familyBlocks->scratchRecord);
  const RenumberedPabs& renumbered = state->familyBlocks->renumberedPabs;
  const Part blockParts[] = {
      {"scratchRecord", state->familyBlocks->scratchRecord, sizeof state->familyBlocks->scratchRecord},
      {"renumberedPabs.from", renumbered.from, sizeof renumbered.from},
      {"renumberedPabs.to", renumbered.to, sizeof renumbered.to},
      {"renumberedPabs.count", &renumbered.count, sizeof renumbered.count},
  };
  for (const Part& part : blockParts) {
    const auto* bytes = static_cast<const std::uint8_t*>(part.at);
    EXPECT_EQ(std::count(bytes, bytes + part.size, 0), static_cast<std::ptrdiff_t>(part.size)) << part.name;
  }
  FreeOperationState(state);
}

// (Each code once with its case is checked where the catalogue is built.)
TEST(CatalogueTest, CodesFindTheirCases) {
  for (std::uint16_t code : {op::kLocate, op::kCollectSortKeys, op::kFontRead, op::kRenderNote, op::kTextDirectionGet,
                             chunk_member::kContainsSomething, chunk_member::kChangeFont, chunk_member::kHighlight,
                             chunk_member::kReplaceText, chunk_member::kUserReplaceText, chunk_member::kSetImageHotspot,
                             chunk_member::kRemoveNonText})
    EXPECT_NE(FindOperationCase(code), nullptr) << code;
  for (std::uint16_t code :
       std::initializer_list<std::uint16_t>{op::kExamineTarget, op::kPassthruHtmlGet, op::kMergeTextRuns,
                                            op::kLanguageGet, chunk_member::kAppendText, 9999})
    EXPECT_EQ(FindOperationCase(code), nullptr) << code;
  EXPECT_EQ(FindOperationCase(chunk_member::kChangeFont)->run, FindOperationCase(chunk_member::kHighlight)->run);
  EXPECT_EQ(FindOperationCase(chunk_member::kReplaceText)->run, FindOperationCase(chunk_member::kUserReplaceText)->run);
  EXPECT_EQ(FindOperationCase(62)->run, FindOperationCase(64)->run);
}

TEST(OptionsTest, SortKeywordsSelectTheComparator) {
  struct Case {
    const char* options;
    SortComparatorFn expected;
  } cases[] = {
      {"", &CompareSortKeysText},
      {"REVERSE", &CompareSortKeysTextReverse},
      {"NUMERIC", &CompareSortKeysNumeric},
      {"NUMERIC REVERSE", &CompareSortKeysNumericReverse},
      {"REVERSE,NUMERIC", &CompareSortKeysNumericReverse},
      {"SORT=NUMERICREVERSE", &CompareSortKeysNumericReverse},
  };
  for (const Case& c : cases) EXPECT_EQ(SelectSortComparator(c.options), c.expected) << c.options;
  EXPECT_EQ(SelectSortComparator(nullptr), &CompareSortKeysText);
  // The run upper-cases the options first: lower-case words never reach here.
  EXPECT_EQ(SelectSortComparator("numeric"), &CompareSortKeysText);
}

TEST(OptionsTest, WikiDelimitersOfExactlyFourCharacters) {
  struct Case {
    const char* options;
    const char* open;
    const char* close;
  } cases[] = {
      {"WikiDelimiters=[[]]", "[[", "]]"},
      {"a=1 WikiDelimiters='{{}}' b=2", "{{", "}}"},
      {"WikiDelimiters='[[ ]]'", "", ""},  // five characters
      {"WikiDelimiters=[]", "", ""},
      {"Other=[[]]", "", ""},
      {nullptr, "", ""},
  };
  for (const Case& c : cases) {
    char open[3] = {'x', 'x', 0};
    char close[3] = {'x', 'x', 0};
    ReadWikiDelimiters(c.options, open, close);
    EXPECT_STREQ(open, c.open) << (c.options != nullptr ? c.options : "null");
    EXPECT_STREQ(close, c.close);
  }
}

TEST(OptionsTest, WhichOperationsRewrite) {
  struct Case {
    std::uint16_t op;
    std::uint32_t arg1;
    bool modifies;
  } cases[] = {
      {4, 0, true},
      {49, 0, true},
      {47, 0, false},
      {37, 0, false},
      {chunk_member::kFont, 0, false},
      {chunk_member::kCellIsMerged, 0, false},
      {chunk_member::kAppendText, 0, true},
      {chunk_member::kFontInUse, 0, false},
      {chunk_member::kGenerateXML, 0, false},
      {chunk_member::kLinkMatching, 0, true},
      {chunk_member::kLinkMatching, chunk_member::kKeywordMatching, false},
      {chunk_member::kRegexLink, chunk_member::kRegexKeywords, false},
      {chunk_member::kRegexLink, chunk_member::kRegexLink, true},
      {chunk_member::kRemoveNonText, 0, true},
      {chunk_member::kDefineChunk, 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(OperationModifies(c.op, c.arg1), c.modifies) << c.op << "/" << c.arg1;
}

TEST(RecordFontIdTest, PlacesByKind) {
  struct Case {
    std::uint16_t signature;
    std::uint32_t offset;
  } cases[] = {{SigTextRun, 4},  {SigAltTextRun, 4},  {SigTextFontEx, 4},     {SigSection, 8},
               {SigCaption, 8},  {SigButton, 12},     {SigControlFrame, 16},  {SigField, 20},
               {0xFF8E, 40},     {SigStyleName, 48},  {SigTableTabStyle, 48}, {SigParagraph, 0}};
  for (const Case& c : cases) {
    Bytes r = MemWord(c.signature, 64);
    SetRecordFontId(c.signature, r.data(), 64, 0x0A0B0C0D);
    if (c.offset == 0) {
      EXPECT_EQ(GetRecordFontId(c.signature, r.data(), 64), 0u);
      EXPECT_EQ(r, MemWord(c.signature, 64)) << "unchanged";
    } else if (c.offset == 48) {
      EXPECT_EQ(GetU16(r.data(), 48), 0x0C0D) << c.signature;
      EXPECT_EQ(GetU16(r.data(), 50), 0);
    } else {
      EXPECT_EQ(GetRecordFontId(c.signature, r.data(), 64), 0x0A0B0C0Du) << c.signature;
    }
  }
  // A record too short for its place is neither read nor written.
  Bytes shortField = MemWord(SigField, 22);
  SetRecordFontId(SigField, shortField.data(), 22, 0x01020304);
  EXPECT_EQ(shortField, MemWord(SigField, 22));
  EXPECT_EQ(GetRecordFontId(SigField, shortField.data(), 22), 0u);
}

TEST(RecordFontIdTest, ParagraphIdsMoveByTheOffset) {
  Bytes ref = MemByte(SigPabReference, 4);
  PutU16(ref.data(), 2, 3);
  OffsetPabIds(SigPabReference, ref.data(), 4, 175);
  EXPECT_EQ(GetU16(ref.data(), 2), 178);
  Bytes formulaRef = MemByte(SigPabFormulaRef, 6);
  PutU16(formulaRef.data(), 2, 1);
  PutU16(formulaRef.data(), 4, 2);
  OffsetPabIds(SigPabFormulaRef, formulaRef.data(), 6, 10);
  EXPECT_EQ(GetU16(formulaRef.data(), 2), 11);
  EXPECT_EQ(GetU16(formulaRef.data(), 4), 12);
  Bytes style = MemByte(SigStyleName, 20);
  PutU16(style.data(), 8, 5);
  OffsetPabIds(SigStyleName, style.data(), 20, 10);
  EXPECT_EQ(GetU16(style.data(), 8), 15);
}

}  // namespace
}  // namespace vorta::testing
