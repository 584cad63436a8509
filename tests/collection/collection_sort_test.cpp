// Sort keys from item names and formulas, and the order the sort gives:
// the edge cases of each sort word, categories, blanks and cuts, and
// random keys against an adjacent-swap sort.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "collection/core/object/coll_add.h"
#include "collection/core/object/coll_entries.h"
#include "collection/core/object/coll_slots.h"
#include "collection/core/object/coll_sort.h"
#include "foundation/base/member_ids.h"
#include "platform/core/log.h"
#include "tests/collection/collection_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

using Names = std::vector<std::string>;
using Items = std::vector<std::pair<std::string, std::string>>;

// Each test gets its titles from documents stored in the fixture's db_, so the keys come from real
// items. Of and OfSubjects build a collection in a known order, a sort or key run changes it, and
// Titles reads the outcome back for comparison.
class CollectionSort : public CollectionTest {
 protected:
  // A collection of the documents, in this order.
  KeldoCollection* Of(const std::vector<Items>& docs) {
    KeldoCollection* c = NewCollection();
    ReplicaId replica;
    EXPECT_EQ(DbReplicaId(db_, &replica), 0);
    // Entries are made straight from replica id and note, in the order given, so that order is
    // what a stable sort has to keep for equal keys.
    for (const Items& items : docs) {
      EntryIdentity id;
      id.replica = replica;
      id.note = Doc(db_, items);
      InitCollectionEntry(NewCollectionEntry(c), c, &id, false);
    }
    // The entries name their notes by replica id; this slot ties that id to a database.
    EXPECT_EQ(RegisterCollectionDatabase(c, db_), 1);
    return c;
  }
  // One document per string, so equal subjects stay separate entries and ties can be observed.
  KeldoCollection* OfSubjects(const Names& subjects) {
    std::vector<Items> docs;
    for (const std::string& s : subjects) docs.push_back({{"Subject", s}});
    return Of(docs);
  }
  static Names Titles(KeldoCollection* c) {
    Names out;
    for (CollectionEntry* e = c->entries.first; e != nullptr; e = e->next)
      out.push_back(e->key != nullptr ? e->key->titleKey : "<none>");
    return out;
  }
};

TEST_F(CollectionSort, TheWordsOfEachLevel) {
  struct Case {
    Names subjects;
    const char* options;
    Names sorted;
  };
  // In the last row " 2.5e1" counts as 25 in spite of its leading blank and goes after 4, while
  // "nan" and "inf" land between -3 and 4 in their incoming order, as text that is no number does:
  // "x" likewise precedes 9. Descending order keeps ties in place too: "b" stays before "B".
  const Case cases[] = {
      {{"b", "B", "a"}, "TitleSort='desc'", {"b", "B", "a"}},
      {{"b", "a", "C"}, "", {"a", "b", "C"}},
      {{"b", "B", "a", "A"}, "TitleSort='case'", {"A", "B", "a", "b"}},
      {{"ab", "A", "a", "Ab"}, "", {"A", "a", "ab", "Ab"}},  // equal keys keep their order
      {{"ab", "A", "a", "Ab"}, "TitleSort='case'", {"A", "Ab", "a", "ab"}},
      {{"10", "9", "x"}, "TitleSort='num'", {"x", "9", "10"}},
      {{"10", "9", "x"}, "TitleSort='num desc'", {"10", "9", "x"}},
      {{"b", "a"}, "TitleSort='nocase'", {"b", "a"}},  // holds "no": off
      {{"b", "a"}, "Sort='No'", {"b", "a"}},
      {{" 2.5e1", "-3", "nan", "inf", "4"}, "TitleSort='num'", {"-3", "nan", "inf", "4", " 2.5e1"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.options);
    KeldoCollection* c = OfSubjects(k.subjects);
    const std::string options = std::string(k.options) + " Sort='Yes'";
    // A row that begins with Sort='No' is passed alone; the others get Sort='Yes' appended, so
    // "TitleSort='desc'" becomes "TitleSort='desc' Sort='Yes'". The test for position 0 matters,
    // since "TitleSort='...'" also contains the word Sort.
    const std::string own = std::string(k.options).find("Sort='No'") == 0 ? k.options : options;
    // The result is 1 even for the rows that switch sorting off, so the order has to be checked
    // separately.
    EXPECT_EQ(SortCollectionEntries(c, "Subject", nullptr, nullptr, own.c_str()), 1);
    EXPECT_EQ(Titles(c), k.sorted);
    EXPECT_EQ(c->count, k.subjects.size());
  }
}

TEST_F(CollectionSort, KeysFromFormulasItemsAndFallbacks) {
  // Eight characters over the limit: the key keeps 62.
  const std::string seventy(70, 'x');
  // A key counts characters, an entity as the one it stands for: at the
  // cut the entity is whole.
  const std::string entity = std::string(61, 'y') + "&z";
  struct Case {
    std::vector<Items> docs;
    const char* title;
    const char* options;
    Names keys;
  };
  // The entity row has 61 y's, "&" and "z", 63 characters. The cut at 62 drops the "z", and "&" is
  // then written as "&amp;", so the stored key is 66 bytes long. With AllowBlanks='No' a missing
  // item falls back to Title or Subject, and a document with neither gets "Document 1"; without
  // that option the key stays empty. A null title takes the item name from the Title= option.
  const Case cases[] = {
      {{{{"Subject", "s"}}}, "@Explode(\"a b c\"; \" \")", "", {"a;b;c"}},
      {{{{"Subject", seventy}}}, "Subject", "", {std::string(62, 'x')}},
      {{{{"Subject", entity}}}, "Subject", "", {std::string(61, 'y') + "&amp;"}},
      {{{{"Subject", "a<b"}}}, "Subject", "", {"a&lt;b"}},
      {{{{"Subject", "a<b"}}}, "Subject", "Charset='UTF-8'", {"a<b"}},
      {{{{"Other", "o"}}, {{"Title", "t"}}, {{"Subject", "s"}}}, "Missing", "AllowBlanks='No'",
       {"Document 1", "t", "s"}},
      {{{{"Other", "o"}}}, "Missing", "", {""}},
      {{{{"Subject", "s"}}}, "@If(1; \"\"; \"x\")", "AllowBlanks='No'", {""}},  // no fallback for a formula
      {{{{"Subject", "s"}}}, nullptr, "Title='Subject' TitleSort='no'", {"s"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.title != nullptr ? k.title : "option");
    KeldoCollection* c = Of(k.docs);
    // Computing keys does not reorder: "Document 1", "t", "s" come back in document order, where a
    // sort would put "s" before "t".
    EXPECT_EQ(ComputeSortKeys(c, k.title, nullptr, nullptr, k.options), 0);
    EXPECT_EQ(Titles(c), k.keys);
  }
}

TEST_F(CollectionSort, AFormulaThatDoesNotCompileKeepsTheKeys) {
  KeldoCollection* c = OfSubjects({"b", "a"});
  ASSERT_EQ(SortCollectionEntries(c, "Subject", nullptr, nullptr, ""), 1);
  // The same broken formula must give the same status on a repeated call; the next line checks
  // that this status is an error.
  EXPECT_EQ(ComputeSortKeys(c, "@If(", nullptr, nullptr, ""), ComputeSortKeys(c, "@If(", nullptr, nullptr, ""));
  EXPECT_NE(ComputeSortKeys(c, "@If(", nullptr, nullptr, ""), 0);
  EXPECT_TRUE(LogContains("VORTA: Title formula '@If(' failed to compile."));
  // Keys and order are still those of the sort before the failures.
  EXPECT_EQ(Titles(c), (Names{"a", "b"}));
  EXPECT_NE(ComputeSortKeys(c, "Subject", "@Left(", nullptr, ""), 0);
  EXPECT_TRUE(LogContains("VORTA: Category formula '@Left(' failed to compile."));
  // An empty collection has a status of its own, even with a valid title.
  EXPECT_EQ(ComputeSortKeys(NewCollection(), "Subject", nullptr, nullptr, ""), st::kNotFound);
  // A second run compiles the formula again: "@..." is never an item name.
  KeldoCollection* d = OfSubjects({"q"});
  EXPECT_EQ(ComputeSortKeys(d, "@UpperCase(Subject)", nullptr, nullptr, ""), 0);
  EXPECT_EQ(ComputeSortKeys(d, "@UpperCase(Subject)", nullptr, nullptr, ""), 0);
  EXPECT_EQ(Titles(d), Names{"Q"});
}

TEST_F(CollectionSort, CategoriesThenTheirChainsThenTheRest) {
  KeldoCollection* c = Of({{{"Cat", "B"}, {"Subject", "b2"}},
                           {{"Subject", "none2"}},
                           {{"Cat", "a"}, {"Subject", "a1"}},
                           {{"Cat", "B"}, {"Subject", "b1"}},
                           {{"Subject", "none1"}}});
  // Categories ignore case by default, so "a" precedes "B". Titles are sorted inside each
  // category, and entries without a category follow, sorted among themselves.
  ASSERT_EQ(SortCollectionEntries(c, "Subject", "Cat", nullptr, ""), 1);
  EXPECT_EQ(Titles(c), (Names{"a1", "b1", "b2", "none1", "none2"}));
  ASSERT_NE(c->entries.firstCategory, nullptr);
  EXPECT_EQ(c->entries.firstCategory->key1, "a");
  EXPECT_EQ(c->entries.lastCategory->key1, "B");
  EXPECT_EQ(c->entries.lastCategory->next, nullptr);
  EXPECT_EQ(c->count, 5u);
  // Case-sensitive categories: B before a.
  ASSERT_EQ(SortCollectionEntries(c, "Subject", "Cat", nullptr, "Cat1Sort='case'"), 1);
  EXPECT_EQ(Titles(c), (Names{"b1", "b2", "a1", "none1", "none2"}));
  // Every entry stays in at most one chain, and the chains end.
  int chained = 0;
  // The bound of 10 stops the walk if a chain loops, so the count below fails instead of the test
  // hanging. The expected 3 are b1, b2 and a1; the two entries without a category belong to no
  // chain.
  for (CollectionCategory* k = c->entries.firstCategory; k != nullptr; k = k->next)
    for (CollectionEntry* e = k->firstEntry; e != nullptr && chained < 10; e = e->key->nextInCategory) ++chained;
  EXPECT_EQ(chained, 3);
  // The second key splits a category; the list is renewed on each run.
  KeldoCollection* d = Of({{{"Cat", "x"}, {"Sub", "2"}, {"Subject", "p"}},
                           {{"Cat", "x"}, {"Sub", "1"}, {"Subject", "q"}}});
  ASSERT_EQ(SortCollectionEntries(d, "Subject", "Cat", "Sub", ""), 1);
  EXPECT_EQ(Titles(d), (Names{"q", "p"}));
  ASSERT_EQ(SortCollectionEntries(d, "Subject", "Cat", "Sub", "Cat2Sort='desc'"), 1);
  EXPECT_EQ(Titles(d), (Names{"p", "q"}));
  // Two runs over the pairs x/1 and x/2 must leave 2 categories; a list that kept the first run's
  // would hold 4.
  int categories = 0;
  for (CollectionCategory* k = d->entries.firstCategory; k != nullptr; k = k->next) ++categories;
  EXPECT_EQ(categories, 2);
}

// The adjacent-swap passes the sort's order is defined by.
Names BubbleSort(Names keys, const SortLevel& level) {
  bool swapped = true;
  while (swapped) {
    swapped = false;
    // Written as i + 1 < size because size() - 1 would wrap around for an empty list.
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
      const int r = CompareSortLevel(level, keys[i], keys[i + 1]);
      // Strict comparisons leave equal keys unswapped, which makes this order stable. Descending
      // flips the sign instead of reversing the result, so ties keep their order there as well. A
      // swapped pair is not swapped back as long as the comparison is antisymmetric, so 60 keys
      // take at most 60 * 59 / 2 = 1770 swaps.
      if ((level.descending && r < 0) || (!level.descending && r > 0)) {
        std::swap(keys[i], keys[i + 1]);
        swapped = true;
      }
    }
  }
  return keys;
}

TEST_F(CollectionSort, RandomKeysSortAsAdjacentSwapsDo) {
  // The fixed seed gives the same keys on every run, so a failure can be repeated.
  std::mt19937 random(7);
  const char* alphabet[] = {"a", "A", "b", "B", "1", "2", " ", "-", ".", "e", "10"};
  Names subjects;
  for (int i = 0; i < 60; ++i) {
    std::string s;
    // One to four pieces, so no subject is empty, and at most 8 characters as "10" has two, well
    // under the length at which keys are cut.
    const int n = 1 + static_cast<int>(random() % 4);
    for (int j = 0; j < n; ++j) s += alphabet[random() % std::size(alphabet)];
    subjects.push_back(s);
  }
  for (const char* words : {"", "desc", "case", "case desc", "num", "num desc"}) {
    SCOPED_TRACE(words);
    KeldoCollection* c = OfSubjects(subjects);
    // No Sort= option is given: sorting is on unless it is switched off.
    const std::string options = std::string("TitleSort='") + words + "'";
    ASSERT_EQ(SortCollectionEntries(c, "Subject", nullptr, nullptr, options.c_str()), 1);
    // The keys are written as HTML: sort what the entries hold.
    KeldoCollection* unsorted = OfSubjects(subjects);
    ASSERT_EQ(ComputeSortKeys(unsorted, "Subject", nullptr, nullptr, ""), 0);
    // Both sides start from the same document order, so a tie such as "a" and "A" resolved
    // differently shows up as a mismatch.
    EXPECT_EQ(Titles(c), BubbleSort(Titles(unsorted), ParseSortLevel(words)));
  }
}

TEST_F(CollectionSort, TheScriptMethod) {
  KeldoCollection* empty = NewCollection();
  // Element 0 receives the method's result; the arguments start at element 1.
  std::vector<RsxValue> args = {Int(0), Text("Subject")};
  RsxMethodCall call = Call(collection_member::kSortCollection, args);
  empty->ExecuteMethod(&call);
  EXPECT_EQ(args[0].v.integer, 0);
  EXPECT_TRUE(LogContains("No use sorting an empty collection"));
  KeldoCollection* c = OfSubjects({"b", "a"});
  std::vector<RsxValue> sortArgs = {Int(0), Text("Subject"), Text(""), Text(""), Text("Sort='No'")};
  RsxMethodCall sort = Call(collection_member::kSortCollection, sortArgs);
  c->ExecuteMethod(&sort);
  // Success reaches the script as -1, not as the 1 of SortCollectionEntries, and it is reported
  // even though Sort='No' leaves the order alone.
  EXPECT_EQ(sortArgs[0].v.integer, -1);
  // " Sort='Yes'" comes after the caller's options, whose own Sort= is found first.
  EXPECT_EQ(Titles(c), (Names{"b", "a"}));
  // Neither call may leave a runtime text unreleased, the one that ends early on the empty
  // collection included.
  EXPECT_EQ(rt_.liveTexts(), 0u);
}

}  // namespace
}  // namespace vorta::testing
