// The merge of equal paragraph definitions: which definitions share an id,
// which never do, and where the ids are rewritten.
#include <gtest/gtest.h>

#include <vector>

#include "render/para/pab_merge.h"
#include "render/base/pab_tables.h"
#include "script/rendering/render_hooks.h"
#include "render_fixture.h"

namespace vorta {
namespace {

// A definition with its id and what `set` changes.
Pab With(std::uint16_t id, void (*set)(Pab&) = nullptr) {
  Pab p;
  p.id = id;
  if (set != nullptr) set(p);
  return p;
}

class PabMerge : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    Prepare("");
  }
  // Through the entry the engine calls; the renderer installed its body.
  Status Merge(RecordList& r) { return MergeEquivalentPabDefinitions(session_.get(), r.first(), context_.get()); }
  std::uint16_t Mapped(std::uint16_t id) const {
    const auto* from = static_cast<const std::uint16_t*>(context_->run.paragraphIdsFrom);
    const auto* to = static_cast<const std::uint16_t*>(context_->run.paragraphIdsTo);
    for (std::uint16_t i = 0; i < context_->run.paragraphIdCount; ++i)
      if (from[i] == id) return to[i];
    return id;
  }
  static std::uint16_t WordAt(const RecordNode* r, std::size_t at) {
    return static_cast<std::uint16_t>(r->data[at] | (r->data[at + 1] << 8));
  }
};

TEST_F(PabMerge, SingleDefinitionLeavesNoTable) {
  RecordList r;
  AddPab(r, Pab());
  RecordNode* ref = AddRef(r, 1);
  EXPECT_EQ(Merge(r), 0);
  EXPECT_EQ(context_->run.paragraphIdCount, 0);
  EXPECT_EQ(context_->run.paragraphIdsFrom, nullptr);
  EXPECT_EQ(WordAt(ref, 2), 1);
}

// Two definitions and a paragraph of each; whether the second takes the
// first's id.
TEST_F(PabMerge, WhichDefinitionsAreEqual) {
  struct Case {
    const char* what;
    Pab first, second;
    bool hideSecond;
    bool merged;
  } cases[] = {
      {"tab positions alone", With(1, [](Pab& p) { p.tabs = {720, 1440}; }), With(2, [](Pab& p) { p.tabs = {360, 2000}; }), false, true},
      {"tab count", With(1, [](Pab& p) { p.tabs = {720}; }), With(2, [](Pab& p) { p.tabs = {720, 1440}; }), false, false},
      {"tab kinds", With(1, [](Pab& p) { p.tabs = {720}; p.tabKinds = 1; }), With(2, [](Pab& p) { p.tabs = {720}; p.tabKinds = 2; }), false, false},
      {"a hide-when formula", With(1), With(2), true, false},
      {"margins 0 and 1440 with the default bit", With(1, [](Pab& p) { p.left = 0; }), With(2, [](Pab& p) { p.left = 1440; p.flags2 = 0x100; }),
       false, true},
      {"margins 0 and 1440 without it", With(1, [](Pab& p) { p.left = 0; }), With(2, [](Pab& p) { p.left = 1440; }), false, false},
      {"first-line margins with their bit", With(1, [](Pab& p) { p.first = 0; }), With(2, [](Pab& p) { p.first = 1440; p.flags2 = 0x200; }),
       false, true},
      {"right margins", With(1, [](Pab& p) { p.right = 0; }), With(2, [](Pab& p) { p.right = 720; }), false, false},
      {"justification", With(1, [](Pab& p) { p.justify = 3; }), With(2), false, false},
      {"spacing", With(1, [](Pab& p) { p.after = 2; }), With(2), false, false},
      {"hide-if flag", With(1, [](Pab& p) { p.flags = 0x800; }), With(2, [](Pab& p) { p.flags = 0x800; }), false, false},
      {"both lists", With(1, [](Pab& p) { p.flags = 0x400; }), With(2, [](Pab& p) { p.flags = 0x400; }), false, false},
      {"list and none", With(1, [](Pab& p) { p.flags = 0x1000; }), With(2), false, false},
      {"hide flags alone", With(1, [](Pab& p) { p.flags = 0x10; }), With(2), false, true},
      {"bit 1 of the flags", With(1, [](Pab& p) { p.flags = 0x2; }), With(2), false, false},
      {"a page break before", With(1), With(2, [](Pab& p) { p.flags = 0x1; }), false, false},
      // The reading order is part of the look: merged, one order would be lost.
      {"right-to-left", With(1, [](Pab& p) { p.flags2 = 0x4000; }), With(2), false, false},
      {"second flags 0x2", With(1, [](Pab& p) { p.flags2 = 0x2; }), With(2), false, false},
      {"left offsets apart", With(1, [](Pab& p) { p.flags2 = 0x4; p.leftOffset = 100; }), With(2, [](Pab& p) { p.flags2 = 0x4; p.leftOffset = 200; }),
       false, false},
      {"left offsets equal", With(1, [](Pab& p) { p.flags2 = 0x4; p.leftOffset = 100; }), With(2, [](Pab& p) { p.flags2 = 0x4; p.leftOffset = 100; }),
       false, true},
      {"right percents both set", With(1, [](Pab& p) { p.flags2 = 0x80; p.rightPercent = 10; }),
       With(2, [](Pab& p) { p.flags2 = 0x80; p.rightPercent = 20; }), false, false},
      {"right percents, one out of range", With(1, [](Pab& p) { p.flags2 = 0x80; p.rightPercent = 150; }),
       With(2, [](Pab& p) { p.flags2 = 0x80; p.rightPercent = 20; }), false, true},
  };
  for (const Case& k : cases) {
    RecordList r;
    AddPab(r, k.first);
    AddPab(r, k.second);
    if (k.hideSecond) r.add(0xFFBB, RecordList::Word(2) + std::string(10, '\0') + "1");
    AddRef(r, 1);
    r.text("one");
    RecordNode* second = AddRef(r, 2);
    r.text("two");
    ASSERT_EQ(Merge(r), 0) << k.what;
    EXPECT_EQ(WordAt(second, 2), k.merged ? 1 : 2) << k.what;
    EXPECT_EQ(Mapped(2), k.merged ? 1 : 2) << k.what;
    EXPECT_EQ(Mapped(1), 1) << k.what;
  }
}

TEST_F(PabMerge, RewritesEveryRecordThatNamesAnId) {
  RecordList r;
  AddPab(r, With(4));
  AddPab(r, With(9));
  AddPab(r, With(6, [](Pab& p) { p.justify = 1; }));  // merged with nothing
  RecordNode* unreferenced = AddPab(r, With(3));
  AddRef(r, 4);
  RecordNode* ref = AddRef(r, 9);
  RecordNode* pair = r.addShort(188, RecordList::Word(9) + RecordList::Word(9));
  std::string named = std::string(6, '\0') + "xx";
  PutWord(named, 6, 9);
  RecordNode* style = r.addShort(166, named);
  AddRef(r, 6);
  ASSERT_EQ(Merge(r), 0);
  EXPECT_EQ(WordAt(ref, 2), 4);
  EXPECT_EQ(WordAt(pair, 2), 4);
  EXPECT_EQ(WordAt(pair, 4), 4);
  EXPECT_EQ(WordAt(style, 8), 4);
  // A definition nobody refers to is never listed, so never chosen.
  EXPECT_EQ(Mapped(3), 3);
  EXPECT_EQ(WordAt(unreferenced, 4), 3);
  EXPECT_EQ(Mapped(6), 6);
  EXPECT_EQ(context_->run.paragraphDefinitionCount, 3);
}

// Ids from all of their range, and where the references stand: a
// definition is listed when a paragraph after it refers to its id, whether
// or not one before it does; an id's second definition never is.
TEST_F(PabMerge, ListsTheDefinitionsAParagraphAfterThemRefersTo) {
  RecordList r;
  RecordNode* early = AddRef(r, 40000);
  RecordNode* before = AddRef(r, 30000);
  AddPab(r, With(65535));
  AddPab(r, With(40000));
  AddPab(r, With(30000));
  AddPab(r, With(65535, [](Pab& p) { p.justify = 1; }));
  AddRef(r, 65535);
  RecordNode* after = AddRef(r, 40000);
  ASSERT_EQ(Merge(r), 0);
  EXPECT_EQ(context_->run.paragraphDefinitionCount, 2);
  EXPECT_EQ(Mapped(40000), 65535);
  EXPECT_EQ(WordAt(early, 2), 65535);
  EXPECT_EQ(WordAt(after, 2), 65535);
  EXPECT_EQ(Mapped(30000), 30000);
  EXPECT_EQ(WordAt(before, 2), 30000);
}

TEST_F(PabMerge, HideWhenFormulasBeyondFiveHundredKeepTheirDefinitions) {
  RecordList r;
  for (std::uint16_t id = 1000; id < 1600; ++id) r.add(0xFFBB, RecordList::Word(id) + std::string(10, '\0') + "1");
  AddPab(r, With(1));
  AddPab(r, With(1599));
  AddRef(r, 1);
  RecordNode* ref = AddRef(r, 1599);
  ASSERT_EQ(Merge(r), 0);
  EXPECT_EQ(WordAt(ref, 2), 1599);
  // A hidden definition keeps its id and its formula record; the others
  // still merge among themselves.
  RecordList s;
  RecordNode* formula = s.add(0xFFBB, RecordList::Word(1) + std::string(10, '\0') + "1");
  AddPab(s, With(1));
  AddPab(s, With(2));
  AddPab(s, With(3));
  AddRef(s, 1);
  AddRef(s, 2);
  AddRef(s, 3);
  ASSERT_EQ(Merge(s), 0);
  EXPECT_EQ(Mapped(3), 2);
  EXPECT_EQ(WordAt(formula, 4), 1);
}

// The lookups by id keep an index of the merge's tables: after each merge
// of a run, every one must answer as a walk over that merge's tables does.
TEST_F(PabMerge, LookupsAnswerForTheLatestMerge) {
  auto walked = [&](bool merged, std::uint16_t id, std::uint32_t recordNumber, bool atOrBefore) {
    const auto* defs = static_cast<RecordNode* const*>(context_->run.paragraphDefinitions);
    for (std::int32_t i = context_->run.paragraphDefinitionCount - 1; defs != nullptr && i >= 0; --i) {
      const std::uint16_t own = WordAt(defs[i], 4);
      const bool fits = atOrBefore ? defs[i]->recordNumber <= recordNumber : defs[i]->recordNumber < recordNumber;
      if (fits && (merged ? Mapped(own) : own) == id) return i;
    }
    return -1;
  };
  ASSERT_NE(RunWork(context_.get()), nullptr);  // the run's work state keeps the index
  std::vector<RecordList> chains(2);
  // The first run's definitions: 2 and 5 alike 1; the second's: 1 is
  // another, 5 alike 4, 2 alike nothing.
  const std::vector<std::vector<Pab>> defs = {
      {With(1), With(2), With(3, [](Pab& p) { p.justify = 1; }), With(5)},
      {With(4, [](Pab& p) { p.justify = 3; }), With(2, [](Pab& p) { p.right = 720; }), With(1), With(5, [](Pab& p) { p.justify = 3; })}};
  for (std::size_t k = 0; k < chains.size(); ++k) {
    RecordList& r = chains[k];
    for (const Pab& p : defs[k]) {
      AddRef(r, p.id);
      AddPab(r, p);
      AddRef(r, p.id);
    }
    for (const Pab& p : defs[k]) AddRef(r, p.id);
    ASSERT_EQ(Merge(r), 0);
    for (RecordNode* n = r.first(); n != nullptr; n = n->next) {
      for (std::uint16_t id = 0; id <= 6; ++id) {
        EXPECT_EQ(RemapPabId(context_.get(), id), Mapped(id)) << k << " " << id;
        EXPECT_EQ(LatestPabDefinition(context_.get(), id, n->recordNumber), walked(true, id, n->recordNumber, true))
            << k << " " << id << " at " << n->recordNumber;
        for (const bool atOrBefore : {false, true})
          EXPECT_EQ(LatestPabDefinitionWithOwnId(context_.get(), id, n->recordNumber, atOrBefore),
                    walked(false, id, n->recordNumber, atOrBefore))
              << k << " " << id << " at " << n->recordNumber;
      }
    }
  }
}

TEST_F(PabMerge, OnlyTheFirstDefinitionsAreConsidered) {
  RecordList r;
  std::vector<RecordNode*> refs;
  for (std::uint16_t id = 1; id <= kMergedPabLimit + 2; ++id) AddPab(r, With(id));
  for (std::uint16_t id = 1; id <= kMergedPabLimit + 2; ++id) refs.push_back(AddRef(r, id));
  ASSERT_EQ(Merge(r), 0);
  EXPECT_EQ(context_->run.paragraphDefinitionCount, kMergedPabLimit);
  EXPECT_EQ(WordAt(refs[kMergedPabLimit - 1], 2), 1);
  EXPECT_EQ(WordAt(refs[kMergedPabLimit], 2), kMergedPabLimit + 1);
}

}  // namespace
}  // namespace vorta
