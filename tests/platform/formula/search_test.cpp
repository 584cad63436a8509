// The formula search loop over a source of notes.
#include <vector>

#include "platform/store/core/note.h"
#include "tests/platform/formula/formula_fixture.h"

namespace vorta {
namespace {

// Runs the search loop over notes held in memory and checks which ids are reported, in which order
// and with which final status. Database fills a VectorSource, Compiled turns a formula into bytes,
// and FormulaSearchNotes pulls candidates from the source and reports them to Record, which sorts
// the ids into a Seen. A source keeps its position between calls, so a search that must see all
// the notes needs a fresh Database.
class VectorSource final : public FormulaSearchSource {
 public:
  std::vector<FakeNote> notes;
  // Runs parallel to `notes`: a class must be added with each note, as Next reads both at the same
  // index.
  std::vector<std::uint16_t> classes;
  std::size_t next = 0;
  Status failAt = 0;  // a source failure after this many notes (0: none)

  bool Next(FormulaSearchCandidate* out, Status* status) override {
    // With failAt = 3 three notes are delivered and the fourth call fails. At the plain end Next
    // also returns false, but leaves `status` alone.
    if (failAt != 0 && next == failAt) {
      *status = st::kIoError;
      return false;
    }
    if (next >= notes.size()) return false;
    FakeNote& n = notes[next];
    out->id = n.id;
    out->originator = n.oid;
    out->noteClass = classes[next];
    // Points into `notes`, so the vector must not grow during a search.
    out->note = &n;
    ++next;
    return true;
  }
  std::uint32_t Count() const override { return static_cast<std::uint32_t>(notes.size()); }
};

struct Seen {
  std::vector<NoteId> matched, notMatched;
  Status stopAfter = 0;  // return this after the second report
};

Status Record(void* context, const FormulaSearchMatch* m, const void* summary) {
  auto* seen = static_cast<Seen*>(context);
  EXPECT_EQ(summary, nullptr);
  ((m->matchFlags & kSearchMatch) != 0 ? seen->matched : seen->notMatched).push_back(m->id);
  // Counts both lists, so a note that does not match also brings the stop nearer.
  if (seen->stopAfter != 0 && seen->matched.size() + seen->notMatched.size() == 2) return seen->stopAfter;
  return st::kOk;
}

VectorSource Database() {
  VectorSource src;
  const char* forms[] = {"Memo", "Reply", "Memo", "Memo", ""};
  const double totals[] = {50, 500, 150, 200, 10};
  for (int k = 0; k < 5; ++k) {
    FakeNote n;
    // Gives the ids 4, 8, 12, 16 and 20, which the expected lists below use.
    n.id = static_cast<NoteId>(k + 1) * 4;
    n.Text("Form", forms[k]).Number("Total", totals[k]);
    src.notes.push_back(n);
    src.classes.push_back(note_class::kDocument);
  }
  // A design note: not of the class searched.
  FakeNote view;
  view.id = 100;
  view.Text("Form", "Memo");
  src.notes.push_back(view);
  src.classes.push_back(0x0008);
  // A note whose Total is text: the comparison fails, the note does not match.
  FakeNote odd;
  odd.id = 200;
  odd.Text("Form", "Memo").Text("Total", "many");
  src.notes.push_back(odd);
  src.classes.push_back(note_class::kDocument);
  return src;
}

// Copies the bytes out so that tests need not manage a memory handle. The formula is expected to
// compile.
std::vector<std::uint8_t> Compiled(std::string_view text) {
  MemHandle h = 0;
  std::uint16_t len = 0;
  EXPECT_EQ(FormulaCompile(text.data(), static_cast<std::uint16_t>(text.size()), nullptr, &h, &len, nullptr),
            st::kOk);
  const MemLockGuard lock(h);
  std::vector<std::uint8_t> b(lock.as<const std::uint8_t>(), lock.as<const std::uint8_t>() + len);
  MemFree(h);
  return b;
}

TEST(FormulaSearch, ReportsEveryNoteOfTheClass) {
  VectorSource src = Database();
  Seen seen;
  // Note 4 fails on its total of 50, note 8 on its form, note 20 on both, and note 200 on its text
  // total. Note 100 appears in neither list because its class is not searched.
  const auto f = Compiled(R"(SELECT Form = "Memo" & Total > 100; "")");
  ASSERT_EQ(FormulaSearchNotes(src, f.data(), static_cast<std::uint16_t>(f.size()), 0x0001, Record, &seen),
            st::kOk);
  EXPECT_EQ(seen.matched, (std::vector<NoteId>{12, 16}));
  EXPECT_EQ(seen.notMatched, (std::vector<NoteId>{4, 8, 20, 200}));
}

TEST(FormulaSearch, NoFormulaMatchesAll) {
  VectorSource src = Database();
  Seen seen;
  ASSERT_EQ(FormulaSearchNotes(src, nullptr, 0, 0x0001, Record, &seen), st::kOk);
  EXPECT_EQ(seen.matched, (std::vector<NoteId>{4, 8, 12, 16, 20, 200}));
  VectorSource again = Database();
  Seen empty;
  // Empty text compiles to a formula that selects everything. The mask 0x0009 joins classes 0x0001
  // and 0x0008, which adds the seventh note.
  const auto f = Compiled("");
  ASSERT_EQ(FormulaSearchNotes(again, f.data(), static_cast<std::uint16_t>(f.size()), 0x0009, Record, &empty),
            st::kOk);
  EXPECT_EQ(empty.matched.size(), 7u);  // the design note too
}

TEST(FormulaSearch, StopsOnCallbackStatusAndFailures) {
  VectorSource src = Database();
  Seen seen;
  seen.stopAfter = 0x3FF0;
  EXPECT_EQ(FormulaSearchNotes(src, nullptr, 0, 0x0001, Record, &seen), 0x3FF0);
  EXPECT_EQ(seen.matched.size(), 2u);

  VectorSource failing = Database();
  failing.failAt = 3;
  Seen partial;
  EXPECT_EQ(FormulaSearchNotes(failing, nullptr, 0, 0x0001, Record, &partial), st::kIoError);
  // Reports made before the source failed stand; the failure shows only in the returned status.
  EXPECT_EQ(partial.matched.size(), 3u);

  // A formula that runs away ends the search instead of being taken as "no".
  VectorSource src2 = Database();
  Seen none;
  // `t` holds ten "a", and each replacement multiplies them by ten: 100, 1000, then 10000.
  // Comparing the exploded list pairwise with one of 10001 entries would take about 100 million
  // comparisons.
  const auto hostile = Compiled(
      R"(t := "a a a a a a a a a a"; s := @ReplaceSubstring(t; "a"; t); s := @ReplaceSubstring(s; "a"; t); )"
      R"(s := @ReplaceSubstring(s; "a"; t); x := @Explode(s); SELECT x *= "b" : x)");
  EXPECT_EQ(FormulaSearchNotes(src2, hostile.data(), static_cast<std::uint16_t>(hostile.size()), 0x0001,
                               Record, &none),
            st::kFormulaLimit);

  // Bytes that are not a compiled formula give an error status, not a list of notes that fail to
  // match.
  const std::vector<std::uint8_t> corrupt = {1, 2, 3, 4};
  EXPECT_EQ(FormulaSearchNotes(src2, corrupt.data(), 4, 0x0001, Record, &none), st::kFormulaCorrupt);
  EXPECT_EQ(FormulaSearchNotes(src2, nullptr, 0, 0x0001, nullptr, &none), st::kBadArgument);
}

}  // namespace
}  // namespace vorta
