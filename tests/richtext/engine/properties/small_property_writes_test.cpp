// Pop-up texts, margins, table fit, row labels, target frames and action
// formulas through whole runs over stored items.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/base/member_ids.h"
#include "foundation/base/session.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/para/pab_definition.h"
#include "tests/richtext/engine/stored_table_fixture.h"

namespace vorta::testing {
namespace {

// The word at 12 counts the data only. The tail bytes, filled with 0xEE, are covered by the record
// length alone, which lets a test see whether they survive a write.
Bytes Hotspot(std::uint16_t type, std::uint32_t flags, const std::string& data, std::size_t tail = 0) {
  Bytes b = MemWordRecord(0xFFAD, 16 + data.size() + tail);
  PutU16(b.data(), 4, type);
  PutU32(b.data(), 8, flags);
  PutU16(b.data(), 12, static_cast<std::uint16_t>(data.size()));
  std::memcpy(b.data() + 16, data.data(), data.size());
  for (std::size_t i = 0; i < tail; ++i) b[16 + data.size() + i] = 0xEE;
  return b;
}
// A record of the short form: the signature in the first byte and the whole length, 2, in the
// second.
Bytes HotspotEnd() { return {174, 2}; }
// The name starts at 12 and has no closing zero, so its length is kept in the word at 4.
Bytes Frame(const std::string& name) {
  Bytes b = MemWordRecord(0xFFF2, 12 + name.size());
  PutU16(b.data(), 4, static_cast<std::uint16_t>(name.size()));
  std::memcpy(b.data() + 12, name.data(), name.size());
  return b;
}
Bytes Definition(std::uint16_t id, std::uint16_t left, std::uint16_t right) {
  PabDefinition pab;
  pab.Length = kPabLengthFull;
  pab.Id = id;
  // The first line gets the same margin as the others, so either field gives the read the same
  // value.
  pab.LeftMargin = pab.LeftMarginFirst = left;
  pab.RightMargin = right;
  Bytes b(kPabLengthFull, 0);
  PabToBytes(pab, b.data());
  return b;
}
// Cutting by the length at offset 12 leaves out a pad byte and a tail.
std::string DataOf(const Bytes& hotspot) {
  return std::string(hotspot.begin() + 16, hotspot.begin() + 16 + GetU16(hotspot.data(), 12));
}

class Hotspots : public StoredTableTest {
 protected:
  // Four hotspots in a fixed order that the tests index into: a plain pop-up, a computed pop-up
  // with flag 0x10 and two formula hotspots. The plain one must be passed over when a formula is
  // written, and the computed one when a pop-up text is written.
  std::vector<Bytes> Records() override {
    return {MemRun("a"), Hotspot(1, 0, "hello"), MemRun("link"), HotspotEnd(),
            Hotspot(22, 0x10, "@formula()"), MemRun("b"), HotspotEnd(), Hotspot(3, 0, "@Prompt(1)"), MemRun("c"),
            HotspotEnd(), Hotspot(3, 0, "@Second(2)"), MemRun("d"), HotspotEnd()};
  }
  std::string ReadPopup() {
    EXPECT_EQ(Run(op::kPopupTextGet), 0);
    return std::string(session_->ConvertText, session_->resultLength);
  }
};

TEST_F(Hotspots, PopupTextInPlaceOrRebuiltEven) {
  EXPECT_EQ(ReadPopup(), "hello");
  // The second number is the full record size, 16 bytes plus the text, rounded up to even: "hi"
  // gives 18, "hello" gives 21 and so 22, and "sixsix" gives exactly 22. The cases build on each
  // other, since each one writes over the result of the one before.
  const std::pair<const char*, std::size_t> cases[] = {{"hi", 18}, {"hello", 22}, {"sixsix", 22}};
  for (auto [text, length] : cases) {
    ASSERT_EQ(Run(op::kPopupTextSet, 0, static_cast<std::uint32_t>(std::strlen(text)), 0, 0, text), 0) << text;
    const std::vector<Bytes> hotspots = StoredOf(0xFFAD);
    EXPECT_EQ(hotspots[0].size(), length) << text;
    // For a hotspot the record's own length word counts the pad byte.
    EXPECT_EQ(GetU16(hotspots[0].data(), 2), length) << text;
    EXPECT_EQ(ReadPopup(), text);
    // The computed pop-up keeps its formula.
    EXPECT_EQ(DataOf(hotspots[1]), "@formula()");
  }
}

TEST_F(Hotspots, ActionFormulaShorterGivesAnEvenRecordAndOnlyTheFirst) {
  // The formula is handed over in ConvertText, so the run must not clear the conversion bytes
  // beforehand.
  clearConversion_ = false;
  std::memcpy(session_->ConvertText, "@Now(7)", 7);
  session_->resultLength = 7;
  ASSERT_EQ(Run(op::kActionFormulaSet), 0);
  const std::vector<Bytes> hotspots = StoredOf(0xFFAD);
  ASSERT_EQ(hotspots.size(), 4u);
  // The computed pop-up is the first formula hotspot (flag 0x10).
  ASSERT_EQ(hotspots[1].size(), 24u);
  EXPECT_EQ(GetU16(hotspots[1].data(), 2), 24);
  EXPECT_EQ(DataOf(hotspots[1]), "@Now(7)");
  // 16 + 7 is 23, so one pad byte follows the formula at index 23, and it must be zero and not a
  // rest of the longer old text.
  EXPECT_EQ(hotspots[1][23], 0);
  EXPECT_EQ(DataOf(hotspots[2]), "@Prompt(1)");

  // Clearing is switched on again so that the text compared below comes from the get and is not
  // left from the set.
  clearConversion_ = true;
  ASSERT_EQ(Run(op::kActionFormulaGet), 0);
  EXPECT_EQ(std::string(session_->ConvertText, session_->resultLength), "@Now(7)");
}

class SignedFormula : public StoredTableTest {
 protected:
  std::vector<Bytes> Records() override {
    // Flag 0x10000 marks a signed formula, and the 20 tail bytes stand for the signature. The
    // record starts at 16 + 10 + 20 = 46 bytes.
    return {Hotspot(3, 0x10000, "@Prompt(1)", 20), MemRun("c"), HotspotEnd(), MemRun("after")};
  }
};

TEST_F(SignedFormula, AWriteDropsTheSignatureAndItsFlag) {
  clearConversion_ = false;
  // The first formula is as long as the stored one, yet the record must still shrink from 46 to
  // 26, because the old signature does not fit a new text. The second case then shortens a record
  // that has no signature left, to 16 + 2 = 18.
  const std::pair<const char*, std::size_t> cases[] = {{"@Prompt(2)", 26}, {"@X", 18}};
  for (auto [formula, length] : cases) {
    std::memcpy(session_->ConvertText, formula, std::strlen(formula));
    session_->resultLength = static_cast<std::uint16_t>(std::strlen(formula));
    ASSERT_EQ(Run(op::kActionFormulaSet), 0) << formula;
    const Bytes h = StoredOf(0xFFAD)[0];
    EXPECT_EQ(h.size(), length) << formula;
    EXPECT_EQ(DataOf(h), formula);
    EXPECT_EQ(GetU32(h.data(), 8) & 0x10000, 0u) << formula;
  }
}

class Frames : public StoredTableTest {
 protected:
  std::vector<Bytes> Records() override {
    return {MemRun("a"), Hotspot(1, 0, "pop"), Frame("main"), MemRun("one"), HotspotEnd(),
            Hotspot(1, 0, "pop"), MemRun("two"), HotspotEnd()};
  }
};

TEST_F(Frames, NameReplacedOrAddedBeforeTheHotspotEnd) {
  // "side" has the length of "main", so the record keeps its size here, while "_parent" below
  // needs a longer one.
  ASSERT_EQ(Run(op::kTargetFrameSet, 0, 4, 0, 0, "side"), 0);
  std::vector<Bytes> frames = StoredOf(0xFFF2);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(std::string(frames[0].begin() + 12, frames[0].begin() + 16), "side");
  ASSERT_EQ(Run(op::kTargetFrameSet, 0, 7, 0, 0, "_parent"), 0);
  frames = StoredOf(0xFFF2);
  ASSERT_EQ(frames.size(), 1u);
  // 12 + 7 is 19: a frame's length word stays odd and leaves the pad byte out, unlike that of a
  // hotspot.
  EXPECT_EQ(GetU16(frames[0].data(), 2), 19);
  EXPECT_EQ(GetU16(frames[0].data(), 4), 7);
  EXPECT_EQ(std::string(frames[0].begin() + 12, frames[0].begin() + 19), "_parent");

  // The second hotspot has no frame: it gets one just before its end.
  ASSERT_EQ(Run(op::kTargetFrameSet, 0, 3, 0, 0, "top", nullptr, "Popup 2"), 0);
  const std::vector<Bytes> all = Stored();
  std::size_t frameCount = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (SignatureOf(all[i]) != 0xFFF2) continue;
    ++frameCount;
    // A name length of 3 singles out the new "top" frame, since the first hotspot's frame now
    // holds "_parent" with 7.
    if (GetU16(all[i].data(), 4) == 3) {
      ASSERT_LT(i + 1, all.size());
      EXPECT_EQ(SignatureOf(all[i + 1]), 174);
      EXPECT_EQ(std::string(all[i].begin() + 12, all[i].begin() + 15), "top");
    }
  }
  // The first hotspot's frame is still there, so the run on "Popup 2" added one and took none
  // away.
  EXPECT_EQ(frameCount, 2u);
}

class Margins : public StoredTableTest {
 protected:
  std::vector<Bytes> Records() override {
    // The smallest left margin is a real 0 and comes first. A search that took 0 for "nothing
    // found yet" would go on to 720 and answer 0.500.
    return {Definition(1, 0, 7200), MemRun("a"), Definition(2, 720, 8640), MemRun("b")};
  }
};

class MarginsOtherOrder : public StoredTableTest {
 protected:
  std::vector<Bytes> Records() override {
    // The same two definitions swapped, so that the 0 has to replace a 720 already found.
    return {Definition(1, 720, 8640), MemRun("a"), Definition(2, 0, 7200), MemRun("b")};
  }
};

TEST_F(Margins, ZeroCountsInEitherOrder) {
  ResultText3(session_.get())[0] = '\0';
  ASSERT_EQ(Run(op::kMarginsGet, chunk_member::kMinLeftMargin), 0);
  EXPECT_STREQ(ResultText3(session_.get()), "0.000");
  ASSERT_EQ(Run(op::kMarginsGet, chunk_member::kMaxRightMargin), 0);
  // The larger right margin is 8640, and 8640 / 1440 gives six inches with three decimals.
  EXPECT_STREQ(ResultText3(session_.get()), "6.000");
}

TEST_F(MarginsOtherOrder, ZeroCountsInEitherOrder) {
  ResultText3(session_.get())[0] = '\0';
  ASSERT_EQ(Run(op::kMarginsGet, chunk_member::kMinLeftMargin), 0);
  EXPECT_STREQ(ResultText3(session_.get()), "0.000");
}

class FitTable : public StoredTableTest {
 protected:
  std::vector<Bytes> Records() override {
    std::vector<Bytes> r{MemRun("a"), MemWordRecord(0xFFFB, 48), TableBegin()};
    for (std::uint8_t c = 0; c < 2; ++c) {
      Bytes cell = TableCell(0, c, 0, 1000);
      PutU16(cell.data(), 8, 14400);
      r.push_back(cell);
      r.push_back(MemRun(c == 0 ? "x" : "y"));
    }
    r.push_back(TableEnd());
    return r;
  }
};

TEST_F(FitTable, ForcedToWindowLaysCellsOverTheDefaultWidth) {
  // With the window forced, the cells are laid out over the item's default width and not over
  // widths of their own.
  item_->state->forceToWindow = 1;
  item_->defaultTableWidth = 8640;
  ASSERT_EQ(Run(op::kTableFitSet, 0, 1), 0);
  const std::vector<Bytes> cells = StoredOf(164);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(GetU16(cells[0].data(), 4), 0);
  // Two equal cells share 8640, so each gets 4320. The word at 4 is a cell's left edge and the
  // word at 6 its right edge, and each cell begins where the one before ends.
  EXPECT_EQ(GetU16(cells[0].data(), 6), 4320);
  EXPECT_EQ(GetU16(cells[1].data(), 4), 4320);
  EXPECT_EQ(GetU16(cells[1].data(), 6), 8640);
  // The setting is kept in two records that must agree: bit 0x1 at offset 12 of the 163 record,
  // and both bits of 0x41 at offset 4 of the 0xFFFB record.
  EXPECT_EQ(GetU16(StoredOf(163)[0].data(), 12) & 0x1, 0x1);
  EXPECT_EQ(GetU32(StoredOf(0xFFFB)[0].data(), 4) & 0x41, 0x41u);

  // Turning the fit off has to clear the same bits in both records.
  ASSERT_EQ(Run(op::kTableFitSet, 0, 0), 0);
  EXPECT_EQ(GetU16(StoredOf(163)[0].data(), 12) & 0x1, 0);
  EXPECT_EQ(GetU32(StoredOf(0xFFFB)[0].data(), 4) & 0x41, 0u);
}

class ThreeRows : public StoredTableTest {
 protected:
  std::vector<Bytes> Records() override {
    std::vector<Bytes> r{MemRun("a")};
    for (Bytes& b : SimpleTable(3, 2)) r.push_back(b);
    return r;
  }
};

TEST_F(ThreeRows, RowLabelOnEveryRowOnce) {
  // The second label runs over rows that already have one, so the count stays at three only if the
  // old label is replaced.
  for (const char* label : {"Totals", "Sums"}) {
    ASSERT_EQ(Run(op::kRowLabelSet, 0, static_cast<std::uint32_t>(std::strlen(label)), 0, 0, label, nullptr, "Table 1"),
              0);
    const std::vector<Bytes> labels = StoredOf(0xFFE3);
    ASSERT_EQ(labels.size(), 3u) << label;
    for (const Bytes& l : labels) {
      // The record has a fixed size whatever the label's length, and the text at offset 4 ends
      // with a zero.
      EXPECT_EQ(l.size(), 140u);
      EXPECT_STREQ(reinterpret_cast<const char*>(l.data() + 4), label);
    }
  }
  // Each label stands at the end of its row's first cell.
  const std::vector<Bytes> all = Stored();
  for (std::size_t i = 0; i + 1 < all.size(); ++i)
    if (SignatureOf(all[i]) == 0xFFE3) {
      // Byte 3 of a cell record is its column. The record after the label is thus the row's second
      // cell, which places the label last in the first cell.
      EXPECT_EQ(all[i + 1][3], 1) << i;
    }
}

}  // namespace
}  // namespace vorta::testing
