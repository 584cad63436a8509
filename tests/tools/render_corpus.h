// Documents built through the chunk's methods as a script builds them, each
// rendered as an HTML page and as an XHTML page through the `vorta` host.
#pragma once

#include <gd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "tests/tools/host_fixture.h"

namespace vorta {

// One document: the steps on the chunk "all" of a new document's Body (a
// JSON fragment of steps), the text a reader sees (paragraphs and line
// breaks as "\n", table cells after the first of a row as "\t"), and the
// options both renderings add. "@DATA@" in the steps stands for the data
// directory.
struct CorpusCase {
  const char* name;
  const char* steps;
  std::string text;
  const char* options = "";
  const char* subject = "Corpus";
  const char* items = "";  // more items of the document, as JSON pairs after the Subject
};

class RenderCorpusRun : public HostRunTest {
 protected:
  void SetUp() override {
    HostRunTest::SetUp();
    std::filesystem::create_directories(dir_ / "data");
    WritePicture("picture.png", 96, 64, 0x2040C0, false);
    WritePicture("picture.gif", 96, 64, 0x2040C0, true);
    std::ofstream(dir_ / "data" / "Report (2024).csv") << "a,b\n1,2\n";
  }

  // A picture of one colour, the one a browser test looks for.
  void WritePicture(const std::string& name, int width, int height, int rgb, bool gif) {
    gdImagePtr im = gif ? gdImageCreate(width, height) : gdImageCreateTrueColor(width, height);
    const int colour = gdImageColorAllocate(im, (rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
    gdImageFilledRectangle(im, 0, 0, width - 1, height - 1, colour);
    int size = 0;
    void* data = gif ? gdImageGifPtr(im, &size) : gdImagePngPtr(im, &size);
    std::ofstream(dir_ / "data" / name, std::ios::binary).write(static_cast<const char*>(data), size);
    gdFree(data);
    gdImageDestroy(im);
  }

  // The script of a case: the document, its Body, the steps, then both
  // renderings between markers.
  std::string Script(const CorpusCase& c, const std::string& htmlOptions, const std::string& xhtmlOptions) const {
    const std::string dataDir = (dir_ / "data").string();
    auto quoted = [](std::string_view text) {
      std::string out = "\"";
      for (char ch : text) {
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
      }
      return out + "\"";
    };
    std::string s = "{\"steps\": [\n";
    s += "{\"document\": {\"db\": \"corpus.rzd\", \"create\": true, \"items\": {\"Subject\": " + quoted(c.subject) + c.items +
         "}}, \"as\": \"doc\"},\n";
    s += "{\"create\": \"KeldoRTItem\", \"as\": \"item\"},\n";
    s += "{\"call\": \"item.ConnectBackend\", \"args\": [\"$doc\", \"Body\", true]},\n";
    s += "{\"call\": \"item.DefineChunk\", \"args\": [\"Everything\"], \"as\": \"all\"},\n";
    std::string steps = c.steps;
    for (std::size_t at; (at = steps.find("@DATA@")) != std::string::npos;) steps.replace(at, 6, dataDir);
    s += steps;
    s += ",\n{\"call\": \"item.DefineChunk\", \"args\": [\"Everything\"], \"as\": \"page\"},\n";
    s += "{\"call\": \"page.GenerateHTML\", \"args\": [\"\", \"HTML\", " + quoted(htmlOptions) + "], \"as\": \"html\"},\n";
    s += "{\"print\": [\"BEGIN HTML\"]}, {\"print\": [\"$html\"]}, {\"print\": [\"END HTML\"]},\n";
    s += "{\"call\": \"page.GenerateXML\", \"args\": [\"\", \"XHTML\", " + quoted(xhtmlOptions) + "], \"as\": \"xhtml\"},\n";
    s += "{\"print\": [\"BEGIN XHTML\"]}, {\"print\": [\"$xhtml\"]}, {\"print\": [\"END XHTML\"]}\n]}\n";
    return s;
  }

};

}  // namespace vorta
