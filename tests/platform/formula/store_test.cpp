// Formulas over real notes of the store.
#include <unistd.h>

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "tests/platform/formula/formula_fixture.h"

namespace vorta {
namespace {

// Runs formulas over notes saved in a real database, singly through FormulaEvaluate and in bulk
// through FormulaSearch. FormulaStore gives each test its own temporary directory, an open
// database and the fixed clock, and its Eval turns a formula and a note into a readable outcome.
// FormulaStoreSearch adds a known set of notes and collects the reports of a search through Gather
// into a Found. Notes are written with NoteUpdate before their ids are taken, and the ids then
// serve to reopen notes or to check reports.
class FormulaStore : public FormulaClock {
 protected:
  void SetUp() override {
    // Comes first so that the database and its notes are made under the fixed clock.
    FormulaClock::SetUp();
    char tmpl[] = "/tmp/vorta-formula-XXXXXX";
    // mkdtemp writes the final name into its argument, so the template has to be a writable array
    // and not a pointer to a literal.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    SetDataDirectory(dir_);
    ASSERT_EQ(DbCreate("forms.rzd", "Forms"), st::kOk);
    ASSERT_EQ(DbOpen("forms.rzd", &db_), st::kOk);
  }
  void TearDown() override {
    // Databases are closed before their files are deleted.
    DbCloseAll();
    std::error_code ec;
    // With an error code remove_all reports failure without throwing, so the base class cleanup
    // below still runs.
    std::filesystem::remove_all(dir_, ec);
    FormulaClock::TearDown();
  }

  // Takes a value without its type word, as the fixture's builders make it. A failed ASSERT_EQ
  // leaves only this helper; the calling test goes on.
  void Append(NoteHandle note, const char* name, std::uint16_t type, const std::string& value,
              std::uint16_t flags = item_flag::kSummary) {
    ASSERT_EQ(ItemAppend(note, flags, name, static_cast<std::uint16_t>(std::strlen(name)), type, value.data(),
                         static_cast<std::uint32_t>(value.size())),
              st::kOk);
  }

  // Compiles, evaluates against `note`, describes the result.
  EvalOutcome Eval(std::string_view text, NoteHandle note) {
    EvalOutcome o;
    MemHandle compiled = 0;
    std::uint16_t len = 0;
    // No error position is asked for, so a compile failure reads "compile!Name" without the "@"
    // part that RunFormula adds.
    o.compile = FormulaCompile(text.data(), static_cast<std::uint16_t>(text.size()), nullptr, &compiled, &len,
                               nullptr);
    if (o.compile != st::kOk) {
      o.result = "compile!" + StatusName(o.compile);
      return o;
    }
    ComputeHandle c = 0;
    {
      const MemLockGuard lock(compiled);
      EXPECT_EQ(FormulaStart(lock.get(), len, &c), st::kOk);
    }
    MemFree(compiled);
    MemHandle result = 0;
    std::uint32_t resultLen = 0;
    o.eval = FormulaEvaluate(c, note, &result, &resultLen, &o.select, nullptr, &o.modified);
    if (o.eval == st::kOk) {
      const MemLockGuard lock(result);
      o.result = DescribeResult(lock.as<const std::uint8_t>(), resultLen);
      MemFree(result);
    } else {
      o.result = "!" + StatusName(o.eval);
    }
    FormulaEnd(c);
    return o;
  }

  std::string dir_;
  DbHandle db_ = 0;
};

TEST_F(FormulaStore, FieldsOfEveryItemType) {
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db_, &note), st::kOk);
  ASSERT_EQ(ItemSetText(note, "Form", "Memo"), st::kOk);
  ASSERT_EQ(ItemSetNumber(note, "Total", 150), st::kOk);
  ASSERT_EQ(ItemSetTime(note, "Due", MakeTd(2020, 12, 31, 9, 30, 0)), st::kOk);
  Append(note, "Tags", 0x0501, TextListValue({"red", "green"}));
  Append(note, "Scores", 0x0301, NumberListValue({1, 2, 3}));
  Append(note, "Dates", 0x0401, TimeListValue({MakeTd(2020, 1, 1), MakeTd(2020, 2, 1)}));
  // Two items share the name Body. The expected text joins them with a newline, just as it joins
  // the paragraphs within one item.
  Append(note, "Body", 0x0001, RichTextValue({"Hello", "world"}), 0);
  Append(note, "Body", 0x0001, RichTextValue({"again"}), 0);
  // After the count come the words 1, 2, 3, 4. The expected text shows each pair with its second
  // word first: 2, 1, 4, 3, each as eight hex digits.
  Append(note, "$REF", 0x0004, Bytes().u16(1).u32(1).u32(2).u32(3).u32(4).b);
  // Sixteen bytes precede the text. The word 3 is the length of "x@y", the only part the field
  // yields; "Header" after it is not part of the value.
  Append(note, "Hdr", 0x0502, Bytes().u32(0).u32(0).u16(3).u16(0).u32(0).raw("x@yHeader").b);
  // An item that exists but has a type formulas cannot read gives FieldType, whereas a missing
  // item reads as empty text.
  Append(note, "Pic", 0x0003, std::string(10, '\0'));
  ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
  const NoteId id = NoteGetId(note);
  ASSERT_EQ(NoteClose(note), st::kOk);
  // Closing and reopening makes the formulas read what was stored, not what the first handle still
  // held.
  ASSERT_EQ(NoteOpen(db_, id, 0, &note), st::kOk);

  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Form", R"("Memo")"},
      {"Total * 2", "300"},
      {"Due", "[31/12/2020 09:30:00]"},
      {"Tags", R"("red" : "green")"},
      {"Scores", "1 : 2 : 3"},
      {"@Month(Dates)", "1 : 2"},
      {"Body", "\"Hello\nworld\nagain\""},
      {"$REF", R"("00000002000000010000000400000003")"},
      {"Hdr", R"("x@y")"},
      {"Pic", "!FieldType"},
      {"Missing", R"("")"},
      {"@IsAvailable(Tags) : @IsAvailable(Missing)", "1 : 0"},
      {"@DbName", R"("" : "forms.rzd")"},
      {"@Length(@DocumentUniqueID)", "32"},
      {"@Left(@NoteID; 2)", R"("NT")"},
      {"@Created <= @Modified", "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text, note).result, c.expected) << c.text;
  // The id is known only at run time, so this case cannot be in the table. The expected text is
  // "NT" and eight hex digits.
  EXPECT_EQ(Eval("@NoteID", note).result, "\"NT" + [&] {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", id);
    return std::string(buf);
  }() + "\"");

  // Assignments reach neither the open note nor the database.
  const EvalOutcome o = Eval(R"(FIELD Form := "Changed"; @SetField("Extra"; 1); Form)", note);
  EXPECT_EQ(o.result, R"("Changed")");
  EXPECT_TRUE(o.modified);
  char buf[64];
  // The returned 4 is the length of "Memo".
  EXPECT_EQ(ItemGetText(note, "Form", buf, sizeof buf), 4);
  EXPECT_STREQ(buf, "Memo");
  EXPECT_FALSE(ItemExists(note, "Extra"));
  NoteClose(note);
}

TEST_F(FormulaStore, SelectAgainstNotes) {
  const char* forms[] = {"Memo", "Reply", "Memo"};
  std::vector<NoteId> ids;
  for (const char* form : forms) {
    NoteHandle n = 0;
    ASSERT_EQ(NoteCreate(db_, &n), st::kOk);
    ASSERT_EQ(ItemSetText(n, "Form", form), st::kOk);
    ASSERT_EQ(ItemSetText(n, "Subject", std::string(form) + " subject"), st::kOk);
    ASSERT_EQ(NoteUpdate(n, 0), st::kOk);
    ids.push_back(NoteGetId(n));
    NoteClose(n);
  }
  std::vector<bool> selected;
  for (NoteId id : ids) {
    NoteHandle n = 0;
    ASSERT_EQ(NoteOpen(db_, id, 0, &n), st::kOk);
    // The selection comes back apart from the result: the closing "" is the value in each case,
    // and only `select` differs between the notes.
    const EvalOutcome o = Eval(R"(SELECT Form = "Memo" & @Contains(Subject; "subject"); "")", n);
    EXPECT_EQ(o.result, R"("")");
    selected.push_back(o.select);
    NoteClose(n);
  }
  EXPECT_EQ(selected, (std::vector<bool>{true, false, true}));
  // Without a note, fields are empty.
  EXPECT_FALSE(Eval(R"(SELECT Form = "Memo")", 0).select);
}

TEST_F(FormulaStore, ClosedNoteIsRefused) {
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db_, &note), st::kOk);
  ASSERT_EQ(NoteClose(note), st::kOk);
  // The formula "1" reads no field, so the refusal must come from the handle itself. kBadHandle
  // has no short name in the fixture and shows as a number.
  EXPECT_EQ(Eval("1", note).result, "!status " + std::to_string(st::kBadHandle));
}

// Keeps whole copies of the reports in `all`, so that tests can check class and originator after
// the search has ended.
struct Found {
  std::vector<NoteId> matched, notMatched;
  std::vector<FormulaSearchMatch> all;
  std::size_t stopAt = 0;  // return kStop at this report (0: never)
};
// Differs from kOk, so that a search returning it must have passed on the callback's own status.
constexpr Status kStop = 0x3FF1;

Status Gather(void* context, const FormulaSearchMatch* m, const void* summary) {
  auto* f = static_cast<Found*>(context);
  EXPECT_EQ(summary, nullptr);
  ((m->matchFlags & kSearchMatch) != 0 ? f->matched : f->notMatched).push_back(m->id);
  f->all.push_back(*m);
  // The report is stored before the count is compared, so the size is at least 1 here and a stopAt
  // of 0 can never match.
  return f->all.size() == f->stopAt ? kStop : st::kOk;
}

// docs_ keeps the order of creation, and tests index it by hand: 0 and 2 hold "x", 1 holds "y", 3
// has no Form, 4 holds "X", 5 holds a number. The expected lists also rely on searches reporting
// in that order.
class FormulaStoreSearch : public FormulaStore {
 protected:
  // Documents with these Form values ("" for no Form), a design note with
  // Form "x", and a document whose Form is a number.
  void SetUp() override {
    // Must run first, as Add needs the open database.
    FormulaStore::SetUp();
    for (const char* form : {"x", "y", "x", "", "X"}) docs_.push_back(Add(form, note_class::kDocument));
    design_ = Add("x", note_class::kForm);
    NoteHandle n = 0;
    // No class is set on this note, yet the document searches expect it, so a new note has to be a
    // document by default.
    ASSERT_EQ(NoteCreate(db_, &n), st::kOk);
    ASSERT_EQ(ItemSetNumber(n, "Form", 1), st::kOk);
    ASSERT_EQ(NoteUpdate(n, 0), st::kOk);
    docs_.push_back(NoteGetId(n));
    NoteClose(n);
  }

  // Uses EXPECT checks because it returns a value, which ASSERT checks do not allow.
  NoteId Add(const char* form, std::uint16_t noteClass) {
    NoteHandle n = 0;
    EXPECT_EQ(NoteCreate(db_, &n), st::kOk);
    EXPECT_EQ(NoteSetClass(n, noteClass), st::kOk);
    // For "" no item is made at all, so the formula meets a missing field and not an empty one.
    if (*form != '\0') {
      EXPECT_EQ(ItemSetText(n, "Form", form), st::kOk);
    }
    EXPECT_EQ(NoteUpdate(n, 0), st::kOk);
    const NoteId id = NoteGetId(n);
    NoteClose(n);
    return id;
  }

  // text null: no formula.
  Status Search(const char* text, std::uint16_t noteClass, Found* found) {
    if (text == nullptr) return FormulaSearch(db_, nullptr, 0, noteClass, Gather, found);
    MemHandle h = 0;
    std::uint16_t len = 0;
    EXPECT_EQ(FormulaCompile(text, static_cast<std::uint16_t>(std::strlen(text)), nullptr, &h, &len, nullptr),
              st::kOk);
    Status s;
    {
      // The lock is held for the whole search, which reads the formula through this pointer, and
      // is released before MemFree.
      const MemLockGuard lock(h);
      s = FormulaSearch(db_, lock.get(), len, noteClass, Gather, found);
    }
    MemFree(h);
    return s;
  }

  std::vector<NoteId> docs_;
  NoteId design_ = 0;
};

TEST_F(FormulaStoreSearch, SelectsByField) {
  Found f;
  ASSERT_EQ(Search(R"(SELECT Form = "x")", note_class::kDocument, &f), st::kOk);
  EXPECT_EQ(f.matched, (std::vector<NoteId>{docs_[0], docs_[2]}));
  // "X" differs in case; the numeric Form fails to compare and does not match.
  EXPECT_EQ(f.notMatched, (std::vector<NoteId>{docs_[1], docs_[3], docs_[4], docs_[5]}));
  for (const auto& m : f.all) {
    Unid unid;
    // Looks the identifier up by another route, so that the originator in the report is checked
    // against the database.
    ASSERT_EQ(UnidFromNoteId(db_, m.id, &unid), st::kOk);
    EXPECT_EQ(m.originator.unid, unid);
    EXPECT_EQ(m.noteClass, note_class::kDocument);
  }

  Found both;
  // Classes are combined as bits. The design note was added after the first five documents, so it
  // follows docs_[2] in the matches.
  ASSERT_EQ(Search(R"(SELECT Form = "x")", note_class::kDocument | note_class::kForm, &both), st::kOk);
  EXPECT_EQ(both.matched, (std::vector<NoteId>{docs_[0], docs_[2], design_}));
  for (const auto& m : both.all) {
    EXPECT_EQ(m.noteClass, m.id == design_ ? note_class::kForm : note_class::kDocument);
  }
}

TEST_F(FormulaStoreSearch, NoFormulaAndSelectAllMatchEveryNote) {
  // The cast gives all three entries the type const char*; a bare nullptr would leave the list
  // without a single type.
  for (const char* text : {static_cast<const char*>(nullptr), "SELECT @All", ""}) {
    Found f;
    ASSERT_EQ(Search(text, note_class::kDocument, &f), st::kOk) << (text ? text : "(none)");
    EXPECT_EQ(f.matched, docs_) << (text ? text : "(none)");
    EXPECT_TRUE(f.notMatched.empty());
  }
  Found none;
  // A class without notes is no error: the search succeeds and the callback is not called.
  ASSERT_EQ(Search(nullptr, note_class::kAcl, &none), st::kOk);
  EXPECT_TRUE(none.all.empty());
}

TEST_F(FormulaStoreSearch, CallbackStatusEndsTheSearch) {
  for (const char* text : {static_cast<const char*>(nullptr), R"(SELECT Form = "x")"}) {
    Found f;
    // With the formula the second report is docs_[1], which does not match, so the stop counts
    // reports and not matches.
    f.stopAt = 2;
    EXPECT_EQ(Search(text, note_class::kDocument, &f), kStop);
    EXPECT_EQ(f.all.size(), 2u);
  }
}

TEST_F(FormulaStoreSearch, FailuresOfTheDatabaseAndTheFormula) {
  Found f;
  EXPECT_EQ(FormulaSearch(0, nullptr, 0, note_class::kDocument, Gather, &f), st::kBadHandle);
  const std::uint8_t corrupt[] = {1, 2, 3, 4};
  EXPECT_EQ(FormulaSearch(db_, corrupt, 4, note_class::kDocument, Gather, &f), st::kFormulaCorrupt);
  EXPECT_EQ(FormulaSearch(db_, nullptr, 0, note_class::kDocument, nullptr, &f), st::kBadArgument);
  // All three calls share `f`, so this shows that none of them reached the callback.
  EXPECT_TRUE(f.all.empty());
}

// A stored note whose body no longer decodes: its fields cannot be read, so
// a formula over fields does not select it, and the search goes on.
TEST_F(FormulaStoreSearch, UnreadableNoteDoesNotMatch) {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open((dir_ + "/forms.rzd").c_str(), &raw), SQLITE_OK);
  // Replaces the stored body of the first document with two bytes, through a separate SQLite
  // connection to the same file.
  const std::string sql = "UPDATE notes SET first_slice = x'0100' WHERE id = " + std::to_string(docs_[0]);
  EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(raw);

  Found f;
  ASSERT_EQ(Search(R"(SELECT Form = "x")", note_class::kDocument, &f), st::kOk);
  EXPECT_EQ(f.matched, (std::vector<NoteId>{docs_[2]}));
  // The damaged note is still reported in its usual place, as the first that does not match.
  EXPECT_EQ(f.notMatched.front(), docs_[0]);
  EXPECT_EQ(f.all.size(), docs_.size());
  Found all;
  ASSERT_EQ(Search("SELECT @All", note_class::kDocument, &all), st::kOk);
  // @All reads no field, so the damaged note is selected like the others.
  EXPECT_EQ(all.matched, docs_);
}

}  // namespace
}  // namespace vorta
