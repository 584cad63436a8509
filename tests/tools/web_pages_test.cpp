// Real article pages nobody here wrote: the saved pages of news sites,
// blogs and magazines in the shared corpus (shared/corpora/web-pages beside
// the project's folder), each imported from its file through the `vorta`
// program to its exit, saved, opened again, read and rendered. The run
// prints what the pages kept against html5lib's reading: pages refused,
// pages losing text, links whose target changed, list items emptied,
// pictures resized and hidden inputs shown, and apart from them what
// differs for a stated reason. None may be refused, none may lose more
// than 2% of its text, and beyond the stated reasons none may change a
// link's target, empty a list item, resize a picture, show a hidden input,
// lose an in-page link's target, render what html5lib's strict mode refuses
// or render with a nesting error under the Nu HTML checker (one run over
// all renderings; its other complaints are counted). Skips when the corpus
// is not there.
#include <gtest/gtest.h>
#include <zlib.h>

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

// The corpus beside the project's folder, or beside the folder of its
// work trees.
fs::path CorpusFolder() {
  for (const char* relative : {"../shared/corpora/web-pages", "../../shared/corpora/web-pages"}) {
    std::error_code ec;
    const fs::path folder = fs::path(VORTA_SOURCE_DIR) / relative;
    if (fs::is_directory(folder, ec)) return folder;
  }
  return {};
}

std::vector<fs::path> CorpusPages(const fs::path& folder) {
  std::vector<fs::path> pages;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 8 && name.ends_with(".html.gz")) pages.push_back(entry.path());
  }
  std::sort(pages.begin(), pages.end());
  return pages;
}

// The page's bytes as the site sent them.
std::string Gunzipped(const fs::path& path) {
  std::string bytes;
  gzFile in = gzopen(path.string().c_str(), "rb");
  if (in == nullptr) return bytes;
  char buffer[65536];
  for (int n = gzread(in, buffer, sizeof buffer); n > 0; n = gzread(in, buffer, sizeof buffer))
    bytes.append(buffer, static_cast<std::size_t>(n));
  gzclose(in);
  return bytes;
}

std::string PageName(std::size_t i) { return "web" + std::to_string(i); }

class WebPagesTest : public ::testing::Test {
 protected:
  test_support::TemporaryPageHost pages_{VORTA_HOST_PROGRAM, VORTA_MODULE_PATH, "vorta-web-pages"};
  const test_support::PageHost& host_ = pages_.host();
};

TEST_F(WebPagesTest, SavedArticlePagesImportWhole) {
  const fs::path folder = CorpusFolder();
  if (folder.empty()) GTEST_SKIP() << "no shared/corpora/web-pages beside the project";
  const std::vector<fs::path> pages = CorpusPages(folder);
  ASSERT_FALSE(pages.empty()) << folder;
  // Two programs at a time; each page is imported from its file, as a
  // saved page is.
  std::vector<test_support::PageRun> runs(pages.size());
  auto runShare = [&](std::size_t first) {
    for (std::size_t i = first; i < pages.size(); i += 2) {
      const std::string bytes = Gunzipped(pages[i]);
      const fs::path file = host_.folder / (PageName(i) + ".src.html");
      test_support::WriteWholeFile(file, bytes);
      runs[i] = test_support::RunPage(host_, PageName(i), bytes, "", file);
    }
  };
  std::thread second(runShare, 1);
  runShare(0);
  second.join();
  const auto counts = test_support::CountPageStructure(host_.folder);
  ASSERT_EQ(counts.count(""), 0u) << counts.at("").strict;
  std::vector<std::string> rendered;
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (!runs[i].Refused()) rendered.push_back((host_.folder / (PageName(i) + ".out.html")).string());
  const auto nu = test_support::NuRefusals(VORTA_VNU_JAR, rendered);
  ASSERT_EQ(nu.count(""), 0u) << nu.at("").first;
  std::size_t refused = 0, losing = 0, losingMuch = 0, notStrict = 0, nuRefused = 0, nesting = 0;
  int links = 0, items = 0, resized = 0, hidden = 0, emptyTargets = 0, roundedSides = 0, targetsGone = 0;
  int scriptLinks = 0;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const std::string page = pages[i].filename().string();
    EXPECT_FALSE(runs[i].Crashed()) << page << ": signal " << runs[i].signal;
    if (runs[i].Refused()) {
      ++refused;
      ADD_FAILURE() << page << " refused: " << runs[i].errors.substr(0, 600);
      continue;
    }
    const auto found = counts.find(PageName(i));
    if (found == counts.end()) {
      ADD_FAILURE() << page << ": not counted";
      continue;
    }
    const test_support::PageStructure& c = found->second;
    if (c.lost > 0) ++losing;
    if (c.lost > kMostTextLost) {
      ++losingMuch;
      ADD_FAILURE() << page << " lost " << c.lost * 100 << "% of its text";
    }
    if (!c.strict.empty()) ++notStrict;
    if (c.links + c.items + c.resized + c.hidden + c.targetsGone > 0 || !c.strict.empty())
      ADD_FAILURE() << page << ": " << c.links << " links whose target changed, " << c.items
                    << " list items emptied, " << c.resized << " pictures resized, " << c.hidden
                    << " hidden inputs shown, " << c.targetsGone << " in-page links whose target is gone; strict: "
                    << c.strict;
    targetsGone += c.targetsGone;
    if (const auto r = nu.find((host_.folder / (PageName(i) + ".out.html")).string()); r != nu.end()) {
      ++nuRefused;
      if (r->second.nesting > 0) {
        ++nesting;
        ADD_FAILURE() << page << ": " << r->second.nesting << " nesting errors under the Nu checker, first: "
                      << r->second.first;
      }
    }
    links += c.links;
    items += c.items;
    resized += c.resized;
    hidden += c.hidden;
    emptyTargets += c.emptyTargets;
    roundedSides += c.roundedSides;
    scriptLinks += c.scriptLinks;
  }
  std::ostringstream line;
  line << "corpus saved web pages: " << pages.size() << " pages (all of them): " << refused << " refused, "
            << losing << " losing text (" << losingMuch
            << " over 2%), " << links << " links whose target changed, " << items << " list items emptied, "
            << resized << " pictures resized, " << hidden << " hidden inputs shown, " << targetsGone
            << " in-page links whose target is gone, " << notStrict << " renderings html5lib's strict mode refuses, "
            << nuRefused << " renderings the Nu checker refuses (" << nesting
            << " with a nesting error); for a stated reason: " << emptyTargets
            << " links to the page itself (an empty target, kept as a link without a URL, renders as no link), "
            << roundedSides << " picture sides given in a fraction of a pixel (kept in whole pixels), " << scriptLinks
            << " links whose target would run a script (left out, their text kept)";
  test_support::ReportCorpusCounts(line.str());
}

}  // namespace
}  // namespace vorta
