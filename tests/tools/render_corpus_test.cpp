// The renderer corpus: documents of every element kind, built as a script
// builds them, each rendered as HTML (HTML5 doctype) and as XHTML. Every
// HTML page parses with html5lib in strict mode, passes the Nu HTML checker
// (one run over all pages) and shows the text that was put in; every XHTML
// page is valid against its DTD.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/run_command.h"
#include "tests/tools/render_corpus.h"

namespace vorta {
namespace {

const std::string kLongText = [] {
  std::string text;
  while (text.size() < 70000) text += "All work and no play makes a long body. ";
  return text;
}();

std::string LongTextSteps() {
  return "{\"call\": \"all.AppendText\", \"args\": [\"" + kLongText + "\"]}";
}

const std::string kLongSteps = LongTextSteps();

const CorpusCase kCases[] = {
    {"plain", R"({"call": "all.AppendText", "args": ["Hello world"]})", "Hello world"},
    {"styled",
     R"({"call": "all.AppendText", "args": ["Bold ", "Bold"]},
        {"call": "all.AppendText", "args": ["italic ", "Italic"]},
        {"call": "all.AppendText", "args": ["plain", "Plain"]})",
     "Bold italic plain"},
    {"accents", R"({"call": "all.AppendText", "args": ["caf\u00e9 na\u00efve \u00c5ngstr\u00f6m \u20ac5"]})",
     "caf\u00e9 na\u00efve \u00c5ngstr\u00f6m \u20ac5"},
    {"escapes", R"({"call": "all.AppendText", "args": ["a < b & c > \"d\" 'e'"]})", "a < b & c > \"d\" 'e'"},
    {"paragraphs",
     R"({"call": "all.AppendText", "args": ["One"]},
        {"call": "all.AppendParagraph", "args": [""]},
        {"call": "all.AppendText", "args": ["Two"]},
        {"call": "all.AppendParagraph", "args": [""]},
        {"call": "all.AppendText", "args": ["Three"]})",
     "One\nTwo\nThree"},
    {"long_body", kLongSteps.c_str(), kLongText.substr(0, kLongText.size() - 1)},
};

class RenderCorpusTest : public RenderCorpusRun {};

TEST_F(RenderCorpusTest, EveryPageIsValidAndShowsItsText) {
  const char* keep = std::getenv("VORTA_CORPUS_DIR");
  const std::filesystem::path pages = keep != nullptr && keep[0] != '\0' ? std::filesystem::path(keep) : dir_ / "pages";
  std::filesystem::create_directories(pages);
  for (const CorpusCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string html = std::string("Doctype='<!DOCTYPE html>' ") + c.options;
    const std::string xhtml = std::string("Charset=UTF-8 ") + c.options;
    ASSERT_EQ(Run(std::string(c.name) + ".json", Script(c, html, xhtml)), 0) << out_.str() << err_.str();
    const std::string htmlPage = Between("HTML"), xhtmlPage = Between("XHTML");
    EXPECT_FALSE(htmlPage.empty());
    EXPECT_FALSE(xhtmlPage.empty());
    std::ofstream(pages / (std::string(c.name) + ".html"), std::ios::binary) << htmlPage;
    std::ofstream(pages / (std::string(c.name) + ".xhtml"), std::ios::binary) << xhtmlPage;
    std::ofstream(pages / (std::string(c.name) + ".txt"), std::ios::binary) << c.text;
  }
  std::string out;
  const int status = test_support::RunCommand(
      "/usr/bin/python3 " VORTA_CORPUS_CHECK " " + pages.string() + " " VORTA_VNU_JAR, &out);
  EXPECT_EQ(status, 0) << out;
}

}  // namespace
}  // namespace vorta
