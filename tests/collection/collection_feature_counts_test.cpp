// Rendering-feature counts over a collection's documents, and the reports
// of a failed stretch of the data export.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "collection/core/object/coll_add.h"
#include "collection/dataexport/engine/export_failures.h"
#include "collection/docexport/feature_counts.h"
#include "foundation/data/database.h"
#include "tests/collection/collection_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

// Stores documents with a known number of doclinks and rules and checks how they are counted, then
// feeds failure descriptions to the data export's error reporter and checks every sink it writes
// to. Both halves take their database and collections from the common collection fixture, which
// destroys the collections at tear-down. The log and the message suppression are global, so the
// reporting tests set or clear them before the call they examine.
constexpr std::size_t kDoclinks = 0;
// Like the constant above, a slot in the counter array and also a position in the filter string,
// which has one letter per feature.
constexpr std::size_t kHorizontalRules = 3;

class CollectionFeatureCounts : public CollectionTest {
 protected:
  // A stored document whose "Body" holds `doclinks` doclinks and `rules`
  // horizontal rules.
  void AddDocument(KeldoCollection* c, int doclinks, int rules) {
    NoteHandle note = 0;
    ASSERT_EQ(NoteCreate(db_, &note), 0);
    std::vector<std::uint8_t> body;
    // Appends a 16-byte record that starts with the signature, low byte first: 0xFF92 is stored as
    // 92 FF. The rest stays zero apart from the size in the third byte.
    auto record = [&body](std::uint16_t sig) {
      const std::uint8_t r[16] = {static_cast<std::uint8_t>(sig & 0xFF), static_cast<std::uint8_t>(sig >> 8), 16, 0};
      body.insert(body.end(), r, r + sizeof r);
    };
    const std::uint8_t run[] = {0x85, 0xFF, 12, 0, 1, 0, 0, 10, 'a', 'b', 'c', 'd'};
    body.insert(body.end(), run, run + sizeof run);
    for (int i = 0; i < doclinks; ++i) record(0xFF92);
    for (int i = 0; i < rules; ++i) record(0xFFC9);
    ASSERT_EQ(ItemAppend(note, 0, "Body", 4, 1, body.data(), static_cast<std::uint32_t>(body.size())), 0);
    ASSERT_EQ(NoteUpdate(note, 0), 0);
    EXPECT_EQ(CollectionAddDocument(c, note), 1);
    NoteClose(note);
  }
};

// The counters start at 7 to show that counting adds to what is there. In the "counts" row three
// doclinks give 7 + 3 = 10 and one rule gives 8, and two of three documents are improved. Counting
// documents only, 3 and 1 doclinks add one each, giving 9.
TEST_F(CollectionFeatureCounts, Walk) {
  const std::string all(kRenderingFeatureCount, 'Y');
  struct Case {
    const char* title;
    std::vector<std::pair<int, int>> documents;  // doclinks, rules
    std::string filter;
    std::uint32_t perDocument;
    std::uint32_t result;
    std::uint32_t doclinks;
    std::uint32_t rules;
    std::uint32_t improved;
    std::uint32_t examined;
  };
  // A filter may be shorter than the feature list: "N" switches off the doclinks in slot 0, yet
  // the rule in slot 3 is still counted. The result is 1 only where at least one document was
  // improved.
  const Case cases[] = {
      {"empty collection", {}, all, 0, 0, 7, 7, 0, 0},
      {"counts", {{3, 0}, {0, 1}, {0, 0}}, all, 0, 1, 10, 8, 2, 3},
      {"documents only", {{3, 0}, {1, 2}}, all, 1, 1, 9, 8, 2, 2},
      {"filtered doclinks", {{3, 1}}, "N", 0, 1, 7, 8, 1, 1},
      {"nothing to improve", {{0, 0}, {0, 0}}, all, 0, 0, 7, 7, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // A new collection for each row keeps the documents of earlier rows out of the examined count;
    // the fixture destroys them all at the end.
    KeldoCollection* collection = NewCollection();
    for (const auto& [doclinks, rules] : c.documents) AddDocument(collection, doclinks, rules);
    RenderingFeatureCounts counters{};
    counters[kDoclinks] = 7;
    counters[kHorizontalRules] = 7;
    std::uint32_t improved = 0;
    std::uint32_t examined = 0;
    EXPECT_EQ(CountRenderingFeatures(collection, c.filter.c_str(), counters, c.perDocument, &improved, &examined),
              c.result);
    EXPECT_EQ(counters[kDoclinks], c.doclinks);
    EXPECT_EQ(counters[kHorizontalRules], c.rules);
    EXPECT_EQ(improved, c.improved);
    EXPECT_EQ(examined, c.examined);
  }
  RenderingFeatureCounts untouched{};
  // Without a collection the answer is 0, and the null output pointers must not be written
  // through.
  EXPECT_EQ(CountRenderingFeatures(nullptr, nullptr, untouched, 0, nullptr, nullptr), 0u);
}

// The clean-up of a failed stretch, failing when asked to.
struct Cleanup {
  int calls = 0;
  bool fail = false;
  // Static, so that its address fits the plain release callback; the object comes back through the
  // context pointer.
  static void Run(void* context) {
    auto* self = static_cast<Cleanup*>(context);
    // Counted before the throw, so a failing clean-up still shows as called.
    ++self->calls;
    if (self->fail) throw std::runtime_error("item gone");
  }
};

class CollectionExportFailures : public CollectionTest {
 protected:
  // Reads the stream back from its start. The flush and the rewind are required, because C does
  // not allow reading straight after writing on the same stream. Lines longer than the buffer
  // arrive in pieces and are joined again.
  std::string LogFileText(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, file) != nullptr) out += buffer;
    return out;
  }
};

// Every stretch words its message differently for the platform log, the user and the log file, so
// the three texts are listed apart and no sink's wording can be derived from another's.
TEST_F(CollectionExportFailures, EachHandlerReportsToItsSinks) {
  struct Case {
    ExportStretch stretch;
    const char* platformLog;
    const char* shown;
    const char* logFile;
  };
  const Case cases[] = {
      {ExportStretch::kGeneratingHtml, "Vorta: Catastrophic error while generating HTML for Body field. Operation aborted. [Line 1101]",
       "Catastrophic error while generating HTML for  Body field. UNID: 0123",
       "Catastrophic error while generating HTML for Body field at 1101"},
      {ExportStretch::kRepeatingChunks,
       "Vorta: Catastrophic error while repeating chunks inside Body field.  [Line 1102] UNID: 0123. Operation aborted.",
       "Catastrophic error while repeating chunks inside Body field.  [Line 1102] UNID: 0123",
       "Catastrophic error while repeating chunks inside Body field"},
      {ExportStretch::kExportingHtml,
       "Vorta: Catastrophic error while exporting Body field to HTML.  [Line 1103] UNID: 0123. Operation aborted.",
       "Catastrophic error while exporting Body field to HTML.  [Line 1103] UNID: 0123",
       "Catastrophic error exporting Body field to HTML"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platformLog);
    KeldoCollection* collection = NewCollection();
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::uint32_t marker = 0;
    std::string html = "<p>half";
    Cleanup cleanup;
    // Starts at 1 so that the 0 checked below proves the report itself lifts the suppression.
    MessageSuppression = 1;
    LogClear();
    // The periodic counter is never reset here, so only its growth during the report is compared.
    const unsigned long periodic = HostPeriodicCount();
    ExportFailure f;
    f.collection = collection;
    f.errorMarker = &marker;
    f.logFile = file;
    f.logLevel = 1;
    f.unid = "0123";
    f.itemName = "Body";
    f.renderedHtml = &html;
    f.releaseItem = &Cleanup::Run;
    f.releaseContext = &cleanup;
    ReportDataExportFailure(c.stretch, f);
    EXPECT_EQ(marker, kExportErrorMarker);
    // The collection starts without a status, so the report supplies 257 and quotes it. The search
    // stops before the closing bracket, leaving open what follows the number.
    EXPECT_TRUE(LogContains(std::string(c.platformLog) + " [status 257")) << LogLines().front();
    EXPECT_TRUE(LogContains(std::string("[host] ") + c.shown));
    EXPECT_TRUE(LogContains("[INF]UNID: 0123"));
    const std::string logged = LogFileText(file);
    // The log file line must begin with the UNID: rfind with position 0 looks at the start of the
    // text only.
    EXPECT_EQ(logged.rfind("0123 (", 0), 0u) << logged;
    EXPECT_NE(logged.find(std::string(c.logFile) + "\n"), std::string::npos) << logged;
    EXPECT_EQ(cleanup.calls, 1);
    EXPECT_EQ(MessageSuppression, 0);
    EXPECT_EQ(collection->status, 257);
    // Only the HTML generation handler throws away the half-built HTML and makes one periodic
    // call; the other two leave "<p>half" as it was.
    const bool html_handler = c.stretch == ExportStretch::kGeneratingHtml;
    EXPECT_EQ(html.empty(), html_handler);
    EXPECT_EQ(HostPeriodicCount() - periodic, html_handler ? 1u : 0u);
    std::fclose(file);
  }
}

TEST_F(CollectionExportFailures, WithoutLogFileAndWithFailingCleanup) {
  KeldoCollection* collection = NewCollection();
  // Set beforehand to show that a report fills in 257 only when no status is held yet.
  collection->status = 1028;
  Cleanup cleanup;
  // The clean-up throws. The exception must not leave the report, which has to log the failed
  // clean-up and still name the document.
  cleanup.fail = true;
  LogClear();
  ExportFailure f;
  f.collection = collection;
  f.unid = "AB";
  f.itemName = "Text";
  f.releaseItem = &Cleanup::Run;
  f.releaseContext = &cleanup;
  ReportDataExportFailure(ExportStretch::kRepeatingChunks, f);
  EXPECT_TRUE(LogContains("[INF]Unable to clean up rich text item"));
  EXPECT_TRUE(LogContains("[INF]UNID: AB"));
  EXPECT_EQ(collection->status, 1028) << "a status already held stays";
  std::FILE* file = std::tmpfile();
  // The same description is used again, now with a log file but at level 0, so the level alone
  // keeps the file empty.
  f.logFile = file;
  f.logLevel = 0;
  ReportDataExportFailure(ExportStretch::kExportingHtml, f);
  EXPECT_EQ(LogFileText(file), "") << "level 0 writes no log file line";
  std::fclose(file);
}

}  // namespace
}  // namespace vorta::testing
