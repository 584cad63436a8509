// Real pages nobody here wrote: the HTML documentation that Debian's
// packages install, made by several generators (python3-doc and
// python-requests-doc by Sphinx, git-doc by AsciiDoc, debian-reference-en
// by DocBook, libjsoncpp-doc by Doxygen, junit4-doc by javadoc, libffi-dev
// by Texinfo, libxslt1-dev by libxml2's own generator, nodejs's API pages by
// its own HTML5 generator). Each page
// is imported through the `vorta` program to its exit, saved, opened again,
// read and rendered. The run prints, for each set: its pages (and how they
// were sampled), the refused, those losing over 2% of html5lib's text, the
// in-page links whose target is gone, the list items emptied, and the
// renderings the Nu HTML checker refuses (with those holding a nesting
// error), on a line starting "corpus " that scripts/test shows again. None may crash, be refused, lose over 2% of its text, lose an
// in-page target, empty a list item or render with a nesting error. Sets
// whose package is not installed skip. Each set is a test of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/html_pages.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

constexpr double kMostTextLost = 0.02;

struct DocSet {
  const char* id;  // the test's name
  const char* name;
  const char* folder;
  const char* suffix;
  std::size_t every;  // every n-th page of the sorted list
  // Imported from their files, as a user imports pages in a legacy set
  // that a script's text cannot carry; the others are given inline.
  bool fromFile = false;
  const char* leftOut = nullptr;  // the name of a page not taken
};

// The large sets are sampled: every n-th page of the sorted list stands for
// the rest, which keeps each set's run near a minute on two cores.
constexpr DocSet kDocSets[] = {
    {"Python", "python3-doc (Sphinx)", "/usr/share/doc/python3/html", ".html", 3},
    {"Requests", "python-requests-doc (Sphinx)", "/usr/share/doc/python-requests-doc/html", ".html", 1},
    {"Git", "git-doc (AsciiDoc)", "/usr/share/doc/git-doc", ".html", 1},
    {"DebianReference", "debian-reference-en (DocBook)", "/usr/share/debian-reference", ".en.html", 1},
    {"JsonCpp", "libjsoncpp-doc (Doxygen)", "/usr/share/doc/libjsoncpp-doc", ".html", 2},
    {"JUnit", "junit4-doc (javadoc)", "/usr/share/doc/junit4/api", ".html", 3},
    {"Libffi", "libffi-dev (Texinfo)", "/usr/share/doc/libffi8/html", ".html", 1},
    // Tables of navigation lists in the cells of an outer table; some
    // pages in Latin-1 with no set named.
    {"Xslt", "libxslt1-dev (libxml2's generator)", "/usr/share/doc/libxslt1-dev/html", ".html", 2, true},
    // HTML5 of sections, headings whose ids the pages' marks and tables of
    // contents link, history tables in details, code of two kinds; all.html
    // is every other page in one.
    {"Node", "nodejs (Node.js's own generator)", "/usr/share/doc/nodejs/api", ".html", 2, false, "all.html"},
};

void PrintTo(const DocSet& set, std::ostream* out) { *out << set.name; }

std::vector<fs::path> SetPages(const DocSet& set) {
  std::vector<fs::path> found, pages;
  std::error_code ec;
  if (!fs::is_directory(set.folder, ec)) return pages;
  const std::string suffix = set.suffix;
  for (auto it = fs::recursive_directory_iterator(set.folder, fs::directory_options::follow_directory_symlink, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (it->is_regular_file(ec) && name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
        (set.leftOut == nullptr || name != set.leftOut))
      found.push_back(it->path());
  }
  std::sort(found.begin(), found.end());
  for (std::size_t i = 0; i < found.size(); i += set.every) pages.push_back(found[i]);
  return pages;
}

struct Page {
  const DocSet* set;
  fs::path path;
  std::string name;  // of its files in the run folder
};

class HtmlDocPagesTest : public ::testing::TestWithParam<DocSet> {
 protected:
  test_support::TemporaryPageHost pages_{VORTA_HOST_PROGRAM, VORTA_MODULE_PATH, "vorta-doc-pages"};
  const test_support::PageHost& host_ = pages_.host();
};

TEST_P(HtmlDocPagesTest, InstalledDocumentationImportsWhole) {
  const DocSet& set = GetParam();
  std::vector<Page> pages;
  for (const fs::path& path : SetPages(set)) pages.push_back({&set, path, "page" + std::to_string(pages.size())});
  if (pages.empty()) GTEST_SKIP() << set.name << " is not installed";
  // Two programs at a time; each page is given inline, as a script that
  // read it gives it, or from a copy of its file.
  std::vector<test_support::PageRun> runs(pages.size());
  auto runShare = [&](std::size_t first) {
    for (std::size_t i = first; i < pages.size(); i += 2) {
      const std::string page = test_support::ReadWholeFile(pages[i].path);
      fs::path file;
      if (set.fromFile) {
        file = host_.folder / (pages[i].name + ".source.html");
        test_support::WriteWholeFile(file, page);
      }
      runs[i] = test_support::RunPage(host_, pages[i].name, page, "", file);
    }
  };
  std::thread second(runShare, 1);
  runShare(0);
  second.join();
  const auto counts = test_support::CountPageStructure(host_.folder);
  ASSERT_EQ(counts.count(""), 0u) << counts.at("").strict;
  std::vector<std::string> rendered;
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (!runs[i].Refused()) rendered.push_back((host_.folder / (pages[i].name + ".out.html")).string());
  const auto nu = test_support::NuRefusals(VORTA_VNU_JAR, rendered);
  ASSERT_EQ(nu.count(""), 0u) << nu.at("").first;
  std::size_t refused = 0, losing = 0, nuRefused = 0, nesting = 0;
  int gone = 0, emptied = 0;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const std::string page = pages[i].path.string();
    EXPECT_FALSE(runs[i].Crashed()) << page << ": signal " << runs[i].signal;
    if (runs[i].Refused()) {
      ++refused;
      ADD_FAILURE() << page << " refused: " << runs[i].errors.substr(0, 600);
      continue;
    }
    const auto c = counts.find(pages[i].name);
    if (c == counts.end()) {
      ADD_FAILURE() << page << ": not counted";
      continue;
    }
    if (c->second.lost > kMostTextLost) {
      ++losing;
      ADD_FAILURE() << page << " lost " << c->second.lost * 100 << "% of its text";
    }
    gone += c->second.targetsGone;
    emptied += c->second.items;
    EXPECT_EQ(c->second.targetsGone, 0) << page << ": in-page links whose target is gone";
    EXPECT_EQ(c->second.items, 0) << page << ": list items emptied";
    const auto r = nu.find((host_.folder / (pages[i].name + ".out.html")).string());
    if (r == nu.end()) continue;
    ++nuRefused;
    if (r->second.nesting == 0) continue;
    ++nesting;
    ADD_FAILURE() << page << ": " << r->second.nesting << " nesting errors under the Nu checker, first: "
                  << r->second.first;
  }
  std::ostringstream line;
  line << "corpus " << set.name << ": " << pages.size() << " pages (1 in " << set.every << " of " << set.folder << "), " << refused << " refused, " << losing
            << " losing over 2% of html5lib's text, " << gone << " in-page links whose target is gone, " << emptied
            << " list items emptied, " << nuRefused << " renderings the Nu checker refuses (" << nesting
            << " with a nesting error)";
  test_support::ReportCorpusCounts(line.str());
}

INSTANTIATE_TEST_SUITE_P(Sets, HtmlDocPagesTest, ::testing::ValuesIn(kDocSets),
                         [](const ::testing::TestParamInfo<DocSet>& info) { return std::string(info.param.id); });

}  // namespace
}  // namespace vorta
