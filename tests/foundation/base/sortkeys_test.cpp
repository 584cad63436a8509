#include "foundation/base/sortkeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vorta {
namespace {

using Comparator = std::int32_t (*)(const SortEntry*, const SortEntry*);

struct Row {
  std::string key;
  bool pinned = false;
};

std::vector<SortEntry> Entries(const std::vector<Row>& rows) {
  std::vector<SortEntry> entries;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SortEntry e;
    e.position = static_cast<std::uint32_t>(10 * (i + 1));
    e.end = e.position + 5;
    e.key = rows[i].key.c_str();
    e.keyLength = static_cast<std::uint16_t>(rows[i].key.size());
    e.pinned = rows[i].pinned ? 1 : 0;
    entries.push_back(e);
  }
  return entries;
}

// Keys in order, pinned ones marked, each with its position.
std::vector<std::string> Keys(const std::vector<SortEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) {
    const std::string key(e.key, e.keyLength);
    out.push_back(e.pinned ? "*" + key + "@" + std::to_string(e.position)
                           : key + "@" + std::to_string(e.position));
  }
  return out;
}

// Sorts rows given in chain order and returns their keys.
std::vector<std::string> Sorted(const std::vector<Row>& rows, Comparator cmp) {
  std::vector<SortEntry> entries = Entries(rows);
  std::sort(entries.begin(), entries.end(),
            [cmp](const SortEntry& a, const SortEntry& b) { return cmp(&a, &b) < 0; });
  return Keys(entries);
}

TEST(SortKeys, NumericAndTextOrder) {
  const std::vector<Row> rows = {{"10"}, {"9"}, {"100"}, {" -2.5e1x"}, {"abc"}, {"xyz"}, {"9"}};
  EXPECT_EQ(Sorted(rows, CompareSortKeysNumeric),
            (std::vector<std::string>{" -2.5e1x@40", "abc@50", "xyz@60", "9@20", "9@70", "10@10",
                                      "100@30"}));
  // Descending: equal keys (and the non-numbers) keep chain order.
  EXPECT_EQ(Sorted(rows, CompareSortKeysNumericReverse),
            (std::vector<std::string>{"100@30", "10@10", "9@20", "9@70", "abc@50", "xyz@60",
                                      " -2.5e1x@40"}));
  SortCollationFlags = 0;
  EXPECT_EQ(Sorted({{"b"}, {"a"}, {"c"}, {"a"}}, CompareSortKeysText),
            (std::vector<std::string>{"a@20", "a@40", "b@10", "c@30"}));
  EXPECT_EQ(Sorted({{"b"}, {"a"}, {"c"}, {"a"}}, CompareSortKeysTextReverse),
            (std::vector<std::string>{"c@30", "b@10", "a@20", "a@40"}));
}

TEST(SortKeys, PinnedRowsStayOnTop) {
  const std::vector<Row> rows = {{"5"}, {"Total", true}, {"7"}, {"Head", true}, {"1"}};
  for (Comparator cmp : {CompareSortKeysNumeric, CompareSortKeysNumericReverse, CompareSortKeysText,
                         CompareSortKeysTextReverse}) {
    const auto got = Sorted(rows, cmp);
    EXPECT_EQ(got[0], "*Total@20");
    EXPECT_EQ(got[1], "*Head@40");
  }
  EXPECT_EQ(Sorted(rows, CompareSortKeysNumericReverse)[2], "7@30");
}

TEST(SortKeys, CaseFlagOfTheCollation) {
  SortEntry lower{2, 2, "abc", 3, 0}, upper{1, 1, "ABC", 3, 0};
  SortCollationFlags = 0;  // case ignored: equal keys, so chain order decides
  EXPECT_GT(CompareSortKeysText(&lower, &upper), 0);
  SortCollationFlags = 2;  // case respected: the collation orders them
  EXPECT_LT(CompareSortKeysText(&lower, &upper), 0);
  EXPECT_GT(CompareSortKeysTextReverse(&lower, &upper), 0);
  SortCollationFlags = 0;
}

TEST(SortKeys, NumbersOfKeys) {
  struct Case {
    const char* key;
    double value;
  } cases[] = {{"42", 42},      {"  -3.5kg", -3.5}, {"+7", 7},   {"1e3", 1000}, {"1e", 1},
               {".5", 0.5},     {"abc", 0},         {"", 0},     {"-", 0},      {"12,5", 12}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(SortKeyNumber(c.key, static_cast<std::uint16_t>(std::string(c.key).size())), c.value)
        << c.key;
  EXPECT_DOUBLE_EQ(SortKeyNumber("123", 2), 12);  // the key's length bounds the number
}

// The sort of a whole list gives the order of its comparator, under every
// collation flag: ties, pinned rows, accents, case and numbers.
// The second list holds plain ASCII keys only, the third keys that share
// their first eight bytes and differ after them, the fourth keys that all
// share a long start, one of them being that start alone, and the fifth
// the same with accents.
TEST(SortKeys, SortingAListFollowsItsComparator) {
  const std::vector<std::vector<Row>> lists = {
      {{"b"}, {"A"}, {"a"}, {"\xC3\xA9"}, {"e"}, {"Total", true}, {"10"}, {"9"}, {""}, {"a"}, {"E"},
       {"Head", true}, {"b"}},
      {{"b"}, {"A"}, {"a b"}, {"ab"}, {"a-b"}, {"Total", true}, {"10"}, {"9"}, {""}, {"a"}, {"AB"}, {"_x"},
       {"Head", true}, {"~"}, {"a\tb"}, {"A"}, {"a\x7F"}},
      {{"Entry 12 of the sort"}, {"Entry 12 of the Sort"}, {"Entry 1"}, {"Entry 12"}, {"Entry 12 of"},
       {"entry 12 of the sort"}, {"Entry 120"}},
      {{"Shared start of every key 7"}, {"Shared start of every key"}, {"Shared start of every key 10", true},
       {"Shared start of every key 7"}, {"Shared start of every key 12345678b"}, {"Shared start of every key B"},
       {"Shared start of every key 12345678a"}, {"Shared start of every key E"},
       {"Shared start of every key e"}, {"Shared start of every key", true}},
      {{"Shared start of every key \xC3\xA9"}, {"Shared start of every key e"}, {"Shared start of every key"},
       {"Shared start of every key 12345678a"}, {"Shared start of every key \xC3\xA9 2"}},
  };
  for (const std::vector<Row>& rows : lists)
    for (std::uint32_t flags = 0; flags < 4; ++flags) {
      SortCollationFlags = flags;
      for (Comparator cmp : {CompareSortKeysNumeric, CompareSortKeysNumericReverse, CompareSortKeysText,
                             CompareSortKeysTextReverse}) {
        std::vector<SortEntry> entries = Entries(rows);
        SortEntriesInOrder(entries.data(), entries.size(), cmp);
        EXPECT_EQ(Keys(entries), Sorted(rows, cmp)) << "flags " << flags << " first " << rows[0].key;
      }
    }
  SortCollationFlags = 0;
}

// Lists long enough to be sorted by the radix of their key heads give the
// comparator's order too: keys that repeat, that share long starts or
// their first eight bytes after the shared start, empty keys and pinned
// rows among them, with plain keys only and with accented ones.
TEST(SortKeys, LongListsFollowTheirComparator) {
  const std::vector<Row> shortRows = {{"b"}, {"Entry 9"}, {"a"}, {"B", true}, {"entry 10"}, {""}, {"A"}};
  for (const bool accents : {false, true}) {
    std::vector<Row> rows;
    for (int i = 0; i < 5000; ++i) {
      const int n = (i * 7919) % 1500;
      std::string key = "Entry " + std::to_string(n) + " of the sort";
      if (i % 7 == 0) key = "Entry 12345678 " + std::to_string(n % 40);
      if (i % 11 == 0) key = n % 2 == 0 ? "entry " + std::to_string(n) : "ENTRY " + std::to_string(n);
      if (i % 97 == 0) key.clear();
      if (accents && i % 13 == 0) key = "Entr\xC3\xA9" + std::to_string(n);
      rows.push_back({key, i % 499 == 3});
    }
    for (std::uint32_t flags = 0; flags < 4; ++flags) {
      SortCollationFlags = flags;
      for (Comparator cmp : {CompareSortKeysText, CompareSortKeysTextReverse}) {
        std::vector<SortEntry> entries = Entries(rows);
        SortEntriesInOrder(entries.data(), entries.size(), cmp);
        EXPECT_EQ(Keys(entries), Sorted(rows, cmp)) << "flags " << flags << " accents " << accents;
        // A short sort right after a long one: the memory the long one
        // left holds nothing the short one reads.
        std::vector<SortEntry> few = Entries(shortRows);
        SortEntriesInOrder(few.data(), few.size(), cmp);
        EXPECT_EQ(Keys(few), Sorted(shortRows, cmp)) << "flags " << flags << " accents " << accents;
      }
    }
  }
  SortCollationFlags = 0;
}

}  // namespace
}  // namespace vorta
