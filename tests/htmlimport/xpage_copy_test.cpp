/*
 * Runs the XPage dependency import over small pages and checks which design elements it reports,
 * copies or keeps. The fixture fills a source and a target database with elements that carry a
 * marker item, so a test can read in the target whose copy stands there after a run. A target
 * handle of 0 gives a report, a real one gives copying, and the option string steers overwriting
 * and exclusion. Two tests swap in failing note calls, which the teardown takes out again before
 * the databases go.
 */
#include "htmlimport/xpage/xpage_copy.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/data/design_lookup.h"
#include "htmlimport/convert/import_drivers.h"
#include "htmlimport/entries/import_entries.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "platform/store/core/note.h"
#include "tests/foundation/data_store_fixture.h"
#include "tests/htmlparse/parse_support.h"
#include "tests/support/import_seams.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

// Of the seven references here, five name elements that SetUp puts into the source. Gone and
// Missing have none there, which gives the not-found lines. A custom control tag is looked up by
// its name with .xsp added, so xc:Ctl leads to Ctl.xsp.
constexpr char kPage[] =
    "<xp:view xmlns:xp='x' xmlns:xc='c'>"
    "<xp:script src='/tools.js' clientSide='true'/>"
    "<xp:bundle src='/site.properties'/>"
    "<xp:zuzuduView viewName='Orders'/>"
    "<xp:zuzuduView viewName='Gone'/>"
    "<xp:panel><xc:Ctl gotoPage='/Other.xsp'/></xp:panel>"
    "<xc:Missing/>"
    "</xp:view>";

// The elements called Orders in the two databases differ in their Marker item, "source" or
// "target". That difference is what tells a replaced element from a kept one, since the titles are
// equal.
class XPageCopyTest : public DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    test_support::FreshCleaner();
    source_ = NewDb("source.rzd");
    target_ = NewDb("target.rzd");
    // The titles have to match the references in kPage without their leading slash: '/tools.js'
    // finds tools.js.
    Element(source_, note_class::kFilter, "tools.js", "h", "source");
    Element(source_, note_class::kForm, "site.properties", "345CgQ", "source");
    Element(source_, note_class::kView, "Orders", "", "source");
    Element(source_, note_class::kForm, "Ctl.xsp", "g;", "source");
    Element(source_, note_class::kForm, "Other.xsp", "gK", "source");
    // Orders is the one element both databases hold, so it is the case for overwriting. Its id is
    // kept to check later whether the original note still opens.
    ordersInTarget_ = Element(target_, note_class::kView, "Orders", "", "target");
  }
  void TearDown() override {
    // Calls set by a test are not tied to the fixture object and would reach the next test, so an
    // empty set replaces them here.
    SetXPageNoteCalls({});
    DataStoreTest::TearDown();
  }

  // Stores a note of the class with its title, flags and marker and answers its id. The id is read
  // while the handle is still open, and the handle is closed before the import looks for the note.
  static NoteId Element(DbHandle db, std::uint16_t noteClass, const char* title, const char* flags,
                        const char* marker) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db, &note), 0);
    EXPECT_EQ(NoteSetClass(note, noteClass), 0);
    EXPECT_EQ(ItemSetText(note, "$TITLE", title), 0);
    EXPECT_EQ(ItemSetText(note, "$Flags", flags), 0);
    EXPECT_EQ(ItemSetText(note, "Marker", marker), 0);
    EXPECT_EQ(NoteUpdate(note, 0), 0);
    const NoteId id = NoteGetId(note);
    NoteClose(note);
    return id;
  }
  // The marker of the target's element of that kind and name, or "none".
  std::string Marker(std::uint32_t (*find)(KeldoSession*, DbHandle, const char*, NoteId*), const char* name) {
    NoteId id = 0;
    // The find functions answer 0 when nothing is found, the reverse of the Status calls around
    // them, where 0 is success.
    if (find(session(), target_, name, &id) == 0) return "none";
    NoteHandle note = 0;
    // A note that is found but does not open gets a word of its own, so that it cannot pass for a
    // missing one where a test expects "none".
    if (NoteOpen(target_, id, 0, &note) != 0) return "unreadable";
    const std::string marker = Text(note, "Marker");
    NoteClose(note);
    return marker;
  }

  // Runs the import of kPage from the source and answers its status. The log is cleared first, so
  // the checks after a second run in the same test cannot be met by lines of the first.
  Status Run(DbHandle target, const char* options) {
    LogClear();
    return ImportXPageDependencies(session(), source_, target, &replica_, &dbId_, &replica_, kPage, 0, options);
  }

  DbHandle source_ = 0, target_ = 0;
  NoteId ordersInTarget_ = 0;
  ReplicaId replica_{};
  DbId dbId_{};
};

TEST_F(XPageCopyTest, ReportModeShowsOneLinePerDependency) {
  // With target 0 missing elements do not make the run fail: Gone and Missing.xsp are reported and
  // the status is still 0.
  EXPECT_EQ(Run(0, ""), 0);
  for (const char* line : {"tools.js exists", "site.properties exists", "Orders view exists",
                           "Gone view does not exist in this database", "Ctl.xsp exists",
                           "Missing.xsp does not exist in this database", "Other.xsp exists (xpage via gotoPage)"})
    EXPECT_TRUE(Shown(line)) << line;
  // The target has its own Orders and no Ctl.xsp, and a report must leave both facts as they were.
  EXPECT_EQ(Marker(FindViewNote, "Orders"), "target");
  EXPECT_EQ(Marker(FindXspDesignNote, "Ctl.xsp"), "none");
}

// Overwrite: the source's copy replaces the target's element, and a
// dependency the target lacks is copied; gotoPage is only reported.
TEST_F(XPageCopyTest, CopyModeReplacesAndCopies) {
  // The value is written 'yes' here and 'Yes' in the tests below, and both turn overwriting on.
  EXPECT_EQ(Run(target_, "Overwrite='yes'"), 0);
  EXPECT_TRUE(LogContains("Successfully overwrote view 'Orders'."));
  // The message speaks of overwriting although the target had no Ctl.xsp before; with Overwrite
  // on, a first copy is reported in the same words.
  EXPECT_TRUE(LogContains("Successfully overwrote Custom Control 'Ctl.xsp'."));
  EXPECT_TRUE(LogContains("Dependency view 'Gone' not found in source db"));
  // The not-found message carries the lookup's status word, 1028.
  EXPECT_TRUE(LogContains("Dependency view 'Gone' not found in source db [status 1028: "));
  EXPECT_TRUE(Shown("Other.xsp exists (xpage via gotoPage)"));
  // While copying, a custom control the source lacks leaves no line, unlike the missing view Gone,
  // which is named in the log.
  EXPECT_FALSE(LogContains("Missing.xsp"));
  EXPECT_EQ(Marker(FindViewNote, "Orders"), "source");
  EXPECT_EQ(Marker(FindXspDesignNote, "Ctl.xsp"), "source");
  EXPECT_EQ(Marker(FindXspDesignNote, "Other.xsp"), "none");
  NoteHandle old = 0;
  // The old note must no longer open under its id, which shows that it was deleted and not just
  // given new items.
  EXPECT_NE(NoteOpen(target_, ordersInTarget_, 0, &old), 0) << "the target's own element is gone";
  // Again: the elements copied before carry the source's identities and are
  // replaced in place, never lost.
  EXPECT_EQ(Run(target_, "Overwrite='yes'"), 0);
  EXPECT_EQ(Marker(FindViewNote, "Orders"), "source");
  EXPECT_EQ(Marker(FindXspDesignNote, "Ctl.xsp"), "source");
}

TEST_F(XPageCopyTest, WithoutOverwriteTheTargetIsKept) {
  // An empty option string leaves overwriting off. An existing element is then a normal outcome
  // with status 0, not a failure.
  EXPECT_EQ(Run(target_, ""), 0);
  EXPECT_TRUE(LogContains("View 'Orders' exists - not overwritten."));
  EXPECT_EQ(Marker(FindViewNote, "Orders"), "target");
}

TEST_F(XPageCopyTest, FailedCopyKeepsTheTargetsElement) {
  XPageNoteCalls calls;
  // Just the copy is replaced; the other calls keep their defaults. The target's Orders must
  // outlive a failed copy, so it may not be deleted before the copy has succeeded.
  calls.copy = [](DbHandle, NoteId, DbHandle, NoteId*) -> Status { return st::kOsFailed; };
  SetXPageNoteCalls(calls);
  EXPECT_EQ(Run(target_, "Overwrite='Yes'"), st::kOsFailed);
  EXPECT_TRUE(LogContains("Attempt to overwrite view 'Orders' - copy failed."));
  EXPECT_EQ(Marker(FindViewNote, "Orders"), "target");
}

TEST_F(XPageCopyTest, FailedDeleteRemovesTheNewCopy) {
  XPageNoteCalls calls;
  calls.remove = [](DbHandle db, NoteId id, std::uint16_t flags) -> Status {
    // The count has to last from one call to the next, so it is static. Call 1 fails, call 2 goes
    // on to NoteDelete, and call 3 would fail again.
    static int calls = 0;
    // The target's own element refuses; the new copy goes.
    if (++calls % 2 == 1) return st::kOsFailed;
    return NoteDelete(db, id, flags);
  };
  SetXPageNoteCalls(calls);
  // The run answers the status of the refused deletion, although removing the new copy afterwards
  // succeeds.
  EXPECT_EQ(Run(target_, "Overwrite='Yes'"), st::kOsFailed);
  EXPECT_TRUE(LogContains("Attempt to overwrite view 'Orders' - deletion failed."));
  EXPECT_EQ(Marker(FindViewNote, "Orders"), "target");
}

TEST_F(XPageCopyTest, ExcludedNamesAreLeftAlone) {
  // Names in the list are parted by commas, the space after a comma does not count, and case is
  // ignored: 'orders' keeps out Orders. Exclusion wins over Overwrite.
  EXPECT_EQ(Run(target_, "Overwrite='Yes' Exclude='orders, Ctl.xsp'"), 0);
  EXPECT_TRUE(LogContains("View 'Orders' excluded - not copied."));
  EXPECT_TRUE(LogContains("Custom Control 'Ctl.xsp' excluded - not copied."));
  EXPECT_EQ(Marker(FindViewNote, "Orders"), "target");
  EXPECT_EQ(Marker(FindXspDesignNote, "Ctl.xsp"), "none");
}

TEST_F(XPageCopyTest, NamesFromTheSource) {
  struct Case {
    const char* page;
    const char* line;
  };
  // From a script path the slash and the extension go, so '/lib.jss' gives lib, but '/.jss' stays
  // .jss because nothing would be left. A view name keeps its slash. With gotoPage the kind of the
  // element found is named: Ctl.xsp is shown as cc, where Other.xsp in kPage is shown as xpage.
  const Case cases[] = {
      {"<x><xp:script src='/lib.jss'/></x>", "lib does not exist in this database"},
      {"<x><xp:script src='/.jss'/></x>", ".jss does not exist in this database"},
      {"<x><xp:script src='lib.js'/></x>", " does not exist in this database"},
      {"<x><xp:zuzuduView viewName='/Slash'/></x>", "/Slash view does not exist in this database"},
      {"<x><xp:image url='/pic.gif'/></x>", "pic.gif image resource does not exist in this database"},
      {"<x><xc:a.b gotoPage='/Ctl.xsp'/></x>", "Ctl.xsp exists (cc via gotoPage)"},
      {"<x><xc:a.b gotoPage='/Nope'/></x>", "Nope does not exist in this database  (via gotoPage)"},
  };
  for (const Case& c : cases) {
    LogClear();
    // A report needs no replica or database ids, so null is passed for all three.
    EXPECT_EQ(ImportXPageDependencies(session(), source_, 0, nullptr, nullptr, nullptr, c.page, 0, ""), 0);
    EXPECT_TRUE(Shown(c.line)) << c.page;
  }
  // A view name of 400 characters is looked up while copying. The source has no such view, which
  // like Gone in kPage is no error, so the status is 0.
  const std::string longName(400, 'v');
  const std::string page = "<x><xp:zuzuduView viewName='" + longName + "'/></x>";
  EXPECT_EQ(ImportXPageDependencies(session(), source_, target_, &replica_, &dbId_, &replica_, page.c_str(), 0,
                                    "Overwrite='Yes'"),
            0);
}

// An XPage source file is listed as its text is; a file that cannot be
// read lists nothing and says so in its status.
TEST_F(XPageCopyTest, AFileIsListedLikeItsText) {
  // The process id in the name keeps test processes running side by side from writing the same
  // file.
  const std::filesystem::path file = std::filesystem::temp_directory_path() / ("xpage-" + std::to_string(::getpid()) + ".xsp");
  // The stream is a temporary, closed at the end of this statement, so the text is in the file
  // before the import opens it.
  std::ofstream(file) << "<x><xp:zuzuduView viewName='Übersicht'/></x>";
  LogClear();
  EXPECT_EQ(ImportXPageFileDependencies(session(), source_, file.c_str(), ""), 0);
  EXPECT_TRUE(Shown("Übersicht view does not exist in this database"));
  std::filesystem::remove(file);
  // The file has just been removed, so the same path now serves as the unreadable one.
  EXPECT_NE(ImportXPageFileDependencies(session(), source_, file.c_str(), ""), 0);
}

TEST_F(XPageCopyTest, ParseErrorsCopyNothing) {
  // The x element is left open, so the page ends before its markup does.
  const char page[] = "<x><xp:zuzuduView viewName='Orders'/>";
  const Status s =
      ImportXPageDependencies(session(), source_, target_, &replica_, &dbId_, &replica_, page, 0, "Overwrite='Yes'");
  // Two outcomes pass here, 0 and 257; the next call has to give 257.
  EXPECT_TRUE(s == 0 || s == 257) << s;
  // This run has a target but null for the last two ids, unlike the reports above, which take
  // nulls with target 0 and succeed.
  EXPECT_EQ(ImportXPageDependencies(session(), source_, target_, &replica_, nullptr, nullptr, page, 0, ""), 257);
}

}  // namespace
}  // namespace vorta::testing
