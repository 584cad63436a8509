// Rendered pages as a reader sees them: headless Chromium takes a
// screenshot of each page, and its pixels show the coloured cell, the
// centred and the right-aligned paragraph and the picture where they belong.
#include <gd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/support/run_command.h"
#include "tests/tools/render_corpus.h"

namespace vorta {
namespace {

constexpr int kWidth = 800, kHeight = 600;

struct Shot {
  std::unique_ptr<gdImage, decltype(&gdImageDestroy)> image{nullptr, &gdImageDestroy};
  int rgb(int x, int y) const { return gdImageGetTrueColorPixel(image.get(), x, y) & 0xFFFFFF; }
  // The columns from the first to the last pixel of at most `level` in
  // every channel (dark text), over the whole height; -1 when none.
  std::pair<int, int> DarkColumns(int level = 96) const {
    int from = -1, to = -1;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const int p = rgb(x, y);
        if (((p >> 16) & 255) <= level && ((p >> 8) & 255) <= level && (p & 255) <= level) {
          if (from < 0 || x < from) from = x;
          if (x > to) to = x;
        }
      }
    return {from, to};
  }
  // Pixels within `tolerance` of `want` in every channel.
  int Count(int want, int tolerance = 24) const {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const int p = rgb(x, y);
        bool near = true;
        for (int shift : {16, 8, 0}) near = near && std::abs(((p >> shift) & 255) - ((want >> shift) & 255)) <= tolerance;
        n += near ? 1 : 0;
      }
    return n;
  }
};

class RenderBrowserTest : public RenderCorpusRun {
 protected:
  // Renders the case as an HTML page and takes the browser's screenshot.
  Shot Screenshot(const CorpusCase& c) {
    Shot shot;
    const std::string options = std::string("Doctype='<!DOCTYPE html>' Charset=UTF-8 DataImages=Max ") + c.options;
    if (Run(std::string(c.name) + ".json", Script(c, options, "Charset=UTF-8")) != 0) {
      ADD_FAILURE() << out_.str() << err_.str();
      return shot;
    }
    const std::filesystem::path page = dir_ / (std::string(c.name) + ".html");
    const std::filesystem::path png = dir_ / (std::string(c.name) + ".png");
    std::ofstream(page, std::ios::binary) << Between("HTML");
    std::string out;
    const std::string command = "chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=" +
                                std::to_string(kWidth) + "," + std::to_string(kHeight) + " --screenshot=" +
                                png.string() + " file://" + page.string();
    const int status = test_support::RunCommand(command, &out);
    if (status != 0 || !std::filesystem::exists(png)) {
      ADD_FAILURE() << command << "\n" << out;
      return shot;
    }
    std::FILE* f = std::fopen(png.c_str(), "rb");
    if (f != nullptr) {
      shot.image.reset(gdImageCreateFromPng(f));
      std::fclose(f);
    }
    EXPECT_NE(shot.image, nullptr) << png;
    if (shot.image != nullptr) {
      EXPECT_EQ(gdImageSX(shot.image.get()), kWidth);
      EXPECT_EQ(gdImageSY(shot.image.get()), kHeight);
    }
    return shot;
  }
};

constexpr char kLine[] = "Centre of attention";

TEST_F(RenderBrowserTest, ElementsStandWhereTheyBelong) {
  const CorpusCase centred{"centred", R"({"call": "all.AppendParagraph", "args": ["Justify=CENTER"]},
        {"call": "all.AppendText", "args": ["Centre of attention", "Bold 18pt Black"]})", kLine};
  const CorpusCase right{"right", R"({"call": "all.AppendParagraph", "args": ["Justify=RIGHT"]},
        {"call": "all.AppendText", "args": ["Centre of attention", "Bold 18pt Black"]})", kLine};
  const CorpusCase left{"left", R"({"call": "all.AppendText", "args": ["Centre of attention", "Bold 18pt Black"]})",
                        kLine};
  const CorpusCase cell{"cell", R"({"call": "all.AppendTable", "args": [1, 2, ""]},
        {"call": "item.DefineChunk", "args": ["Table 1; Row 1; Column 1"], "as": "cell"},
        {"call": "cell.AppendText", "args": ["Orange"]},
        {"call": "cell.SetCellColor", "args": ["#FF8800"]})", "Orange"};
  const CorpusCase picture{"picture", R"({"call": "all.AppendGraphic", "args": ["File", "picture.gif", ""]})", ""};

  const Shot l = Screenshot(left), m = Screenshot(centred), r = Screenshot(right);
  ASSERT_TRUE(l.image && m.image && r.image);
  // The same line of text: at the left margin, around the middle, at the
  // right margin.
  const auto [lFrom, lTo] = l.DarkColumns();
  const auto [mFrom, mTo] = m.DarkColumns();
  const auto [rFrom, rTo] = r.DarkColumns();
  ASSERT_GE(lFrom, 0);
  ASSERT_GE(mFrom, 0);
  ASSERT_GE(rFrom, 0);
  EXPECT_LT(lFrom, 40) << lFrom;
  EXPECT_NEAR((mFrom + mTo) / 2, kWidth / 2, 24) << mFrom << ".." << mTo;
  EXPECT_GT(rTo, kWidth - 40) << rTo;
  EXPECT_NEAR(mTo - mFrom, lTo - lFrom, 4);

  // The orange cell fills part of the left half of its row.
  const Shot c = Screenshot(cell);
  ASSERT_TRUE(c.image);
  EXPECT_GT(c.Count(0xFF8800), 1000);
  EXPECT_EQ(c.rgb(600, 300) & 0xFFFFFF, 0xFFFFFF) << std::hex << c.rgb(600, 300);

  // The picture: 96 x 64 pixels of its blue near the top left.
  const Shot p = Screenshot(picture);
  ASSERT_TRUE(p.image);
  EXPECT_NEAR(p.Count(0x2040C0, 8), 96 * 64, 96 * 4);
  EXPECT_EQ(p.rgb(40, 40), 0x2040C0) << std::hex << p.rgb(40, 40);
}

}  // namespace
}  // namespace vorta
