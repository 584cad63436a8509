// Conversion filters: the preloaded list, built-in modules, the image
// imports' CD files and the plain-text export.
#include "platform/filter/filter.h"

#include <cstring>
#include <functional>
#include <string>

#include "platform/core/settings.h"
#include "platform/graphic/bitmap_layout.h"
#include "platform/store/base/bytes.h"
#include "tests/platform/graphic/bitmap_fixture.h"
#include "tests/platform/os/os_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

// The size is read after the call that fills it (a reference, not a copy).
Bytes GdBytes(void* data, const int& size) {
  // Takes ownership of a buffer allocated by gd: the bytes are copied out and the buffer goes back
  // through gdFree.
  Bytes b(static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
  gdFree(data);
  return b;
}

// A true-colour picture of four flat quarters.
GdImage Quarters(int w, int h) {
  GdImage im(gdImageCreateTrueColor(w, h));
  const int colors[] = {0xC01020, 0x20C040, 0x2040C0, 0xF0F0F0};
  // q % 2 is the column and q / 2 the row. The right and bottom edges are one less because gd
  // includes both corners: at 64 x 48 the last quarter covers x 32 to 63 and y 24 to 47.
  for (int q = 0; q < 4; ++q)
    gdImageFilledRectangle(im.get(), (q % 2) * w / 2, (q / 2) * h / 2, (q % 2 + 1) * w / 2 - 1,
                           (q / 2 + 1) * h / 2 - 1, colors[q]);
  return im;
}

// Colours are allocated in source order into an empty palette, so the indices in src.pixels can be
// used unchanged.
GdImage PaletteOf(const Image& src) {
  GdImage im(gdImageCreate(src.width, src.height));
  for (std::size_t i = 0; i < src.rgb.size(); i += 3)
    gdImageColorAllocate(im.get(), src.rgb[i], src.rgb[i + 1], src.rgb[i + 2]);
  for (int y = 0; y < src.height; ++y)
    for (int x = 0; x < src.width; ++x)
      gdImageSetPixel(im.get(), x, y, src.pixels[std::size_t(y) * src.width + x]);
  return im;
}

// Compares the three low bytes one by one and ignores the top one. With tolerance 12, 0x10 and
// 0x1C still match, while 0x10 and 0x1D do not.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int s = 0; s < 24; s += 8)
    if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > tolerance)
      return false;
  return true;
}

// The two lists run in parallel: records[i] is the whole record, head included, whose signature is
// sigs[i].
struct Seen {
  std::vector<std::uint16_t> sigs;
  std::vector<Bytes> records;
};

Status Remember(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length, void* state) {
  auto* seen = static_cast<Seen*>(state);
  seen->sigs.push_back(signature);
  seen->records.emplace_back(record, record + length);
  return st::kOk;
}

// Load fills module_, entry_ and entryPoint_, and Run needs them, so Load comes first. A nonzero
// module_ means TearDown has to unload it. A test that unloads by itself must set it back to 0, or
// TearDown would unload a stale handle.
class FilterTest : public OsSandbox {
 protected:
  // Loads the module of a filter setting (field 3, entry point field 4).
  void Load(const char* setting) {
    char value[4096];
    ASSERT_TRUE(EnvText(setting, value, sizeof value)) << setting;
    std::string fields[5];
    std::size_t n = 0;
    // Splits the value at its commas. "Other,0,IGIF,,.GIF" gives fields[2] "IGIF", an empty
    // fields[3] and n = 4. The loop stops at the fifth comma, which keeps n inside the array.
    for (const char* p = value; *p != '\0' && n < 5; ++p) {
      if (*p == ',')
        ++n;
      else
        fields[n] += *p;
    }
    ASSERT_GE(n, 4u) << value;
    ASSERT_EQ(FilterLoad(fields[2].c_str(), fields[3].c_str(), &module_, &entry_), st::kOk) << value;
    entryPoint_ = fields[3];
  }
  // workFile is the CD file, written by the imports and read by the text export; file is the
  // picture or text on the other side.
  Status Run(const char* workFile, const std::string& file) {
    FilterWork work{};
    // Copying one byte less than the field into a zeroed struct keeps the name terminated.
    std::strncpy(work.fileName, workFile, sizeof work.fileName - 1);
    work.fontId = 0x0A000001;
    const Status s = entry_(&work, kFilterCall, module_, entryPoint_.c_str(), file.c_str());
    // The filter must leave the caller's file name as it was.
    EXPECT_STREQ(work.fileName, workFile);
    return s;
  }
  void TearDown() override {
    if (module_ != 0) {
      EXPECT_EQ(FilterUnload(module_), st::kOk);
    }
    OsSandbox::TearDown();
  }

  FilterModule module_ = 0;
  FilterEntry entry_ = nullptr;
  std::string entryPoint_;
};

TEST_F(FilterTest, PreloadedFiltersNameBuiltInModulesAndExtensions) {
  struct Case {
    const char* setting;
    const char* module;
    const char* extension;
  };
  // The commas around the module make the search match a whole field and not part of a longer
  // name.
  for (const Case& c : {Case{"EDITIMP1", ",IJPEG,", ".JPG"}, Case{"EDITIMP2", ",IGIF,", ".GIF"},
                        Case{"EDITIMP3", ",IBMP,", ".BMP"}, Case{"EDITEXP1", ",ETEXT,", ".TXT"}}) {
    const std::string value = EnvString(c.setting);
    EXPECT_NE(value.find(c.module), std::string::npos) << c.setting;
    EXPECT_NE(value.find(c.extension), std::string::npos) << c.setting;
  }
  EXPECT_FALSE(EnvHas("EDITIMP4"));
  EnvSetOverride("EDITIMP1", "Other,0,IGIF,,.GIF");
  EXPECT_EQ(EnvString("EDITIMP1"), "Other,0,IGIF,,.GIF");
  // Clearing removes only the override, so the preloaded value shows through again.
  EnvClearOverrides();
  EXPECT_NE(EnvString("EDITIMP1").find("IJPEG"), std::string::npos);
}

TEST_F(FilterTest, ModulePathsNameBuiltInModulesOnly) {
  struct Case {
    const char* path;
    Status want;
  };
  // Only the base name decides: directories with either kind of slash, the extension and the case
  // are ignored. The name must match as a whole, so IJPEGX is unknown. The paths need not exist,
  // as the test creates no such files.
  for (const Case& c : {Case{"IJPEG", st::kOk}, Case{"c:\\raziz\\ijpeg.dll", st::kOk},
                        Case{"/opt/lib/IGIF.so", st::kOk}, Case{"ibmp", st::kOk}, Case{"ETEXT.DLL", st::kOk},
                        Case{"c:\\evil\\IJPEGX.dll", st::kFilterUnknownModule},
                        Case{"nothing", st::kFilterUnknownModule}, Case{"", st::kFilterUnknownModule}}) {
    FilterModule module = 0;
    FilterEntry entry = nullptr;
    EXPECT_EQ(FilterLoad(c.path, "", &module, &entry), c.want) << c.path;
    if (c.want == st::kOk) {
      EXPECT_NE(entry, nullptr);
      EXPECT_EQ(FilterUnload(module), st::kOk);
      // A module handle is good for one unload.
      EXPECT_EQ(FilterUnload(module), st::kBadHandle);
    }
  }
}

TEST_F(FilterTest, JpegImportWritesACdFileTheEnumerationReadsBack) {
  GdImage picture = Quarters(64, 48);
  int size = 0;
  WriteRaw(Data() + "/photo.jpg", GdBytes(gdImageJpegPtr(picture.get(), &size, 95), size));
  Load("EDITIMP1");
  ASSERT_EQ(Run("default.cd", "photo.jpg"), st::kOk);

  Seen seen;
  ASSERT_EQ(EnumerateCdFileRecords((Data() + "/default.cd").c_str(), Remember, &seen), st::kOk);
  // A graphic record, a bitmap header, a colour table and at least one segment, in this order.
  ASSERT_GE(seen.sigs.size(), 4u);
  EXPECT_EQ(seen.sigs[0], bitmap::kSigGraphic);
  EXPECT_EQ(seen.sigs[1], bitmap::kSigBitmapHeader);
  EXPECT_EQ(seen.sigs[2], bitmap::kSigColorTable);
  const Bytes& header = seen.records[1];
  EXPECT_EQ(store::GetU16(header.data() + bitmap::kWidthAt), 64);
  EXPECT_EQ(store::GetU16(header.data() + bitmap::kHeightAt), 48);
  // The header's segment count has to agree with what follows the first three records.
  EXPECT_EQ(store::GetU16(header.data() + bitmap::kSegmentsAt), seen.sigs.size() - 3);
  for (std::size_t i = 3; i < seen.sigs.size(); ++i) EXPECT_EQ(seen.sigs[i], bitmap::kSigBitmapSegment);

  // The native bitmap converts back to the picture.
  const std::string cd = ReadRaw(Data() + "/default.cd");
  Bytes gif;
  ASSERT_EQ(GifOf(Bytes(cd.begin(), cd.end()), &gif), st::kOk);
  GdImage back = DecodeGif(gif);
  ASSERT_TRUE(back);
  EXPECT_EQ(gdImageSX(back.get()), 64);
  EXPECT_EQ(gdImageSY(back.get()), 48);
  // One point well inside each quarter, away from the borders at x = 32 and y = 24, where JPEG
  // compression blurs the colours. The tolerance allows for the loss in the flat areas.
  for (auto [x, y] : {std::pair{8, 8}, {56, 8}, {8, 40}, {56, 40}})
    EXPECT_TRUE(
        Near(RgbAt(back.get(), x, y), static_cast<std::uint32_t>(gdImageGetPixel(picture.get(), x, y)), 12))
        << x << "," << y;
}

TEST_F(FilterTest, GifAndBmpImportsKeepTheirPixels) {
  const Image bands = Bands(50, 30, 6);
  GdImage palette = PaletteOf(bands);
  int size = 0;
  WriteRaw(Drive() + "/bands.gif", GdBytes(gdImageGifPtr(palette.get(), &size), size));
  // This file has a palette, while quarters.bmp is true colour, so the BMP import is tested on
  // both kinds.
  WriteRaw(Drive() + "/bands.bmp", GdBytes(gdImageBmpPtr(palette.get(), &size, 0), size));
  GdImage quarters = Quarters(20, 10);
  WriteRaw(Drive() + "/quarters.bmp", GdBytes(gdImageBmpPtr(quarters.get(), &size, 0), size));

  struct Case {
    const char* setting;
    const char* file;
    // A function lets one table compare against either the banded image or the gd picture.
    std::function<std::uint32_t(int, int)> want;
    int w, h;
  };
  const Case cases[] = {
      {"EDITIMP2", "c:\\bands.gif", [&](int x, int y) { return RgbAt(bands, x, y); }, 50, 30},
      {"EDITIMP3", "c:\\bands.bmp", [&](int x, int y) { return RgbAt(bands, x, y); }, 50, 30},
      {"EDITIMP3", "c:\\quarters.bmp",
       [&](int x, int y) { return static_cast<std::uint32_t>(gdImageGetPixel(quarters.get(), x, y)); }, 20,
       10},
  };
  for (const Case& c : cases) {
    Load(c.setting);
    // All cases write the same work file, so each import has to replace the one before; leftovers
    // would show as a wrong size or wrong pixels.
    ASSERT_EQ(Run("c:\\work.cd", c.file), st::kOk) << c.file;
    ASSERT_EQ(FilterUnload(module_), st::kOk);
    // The module is already unloaded, and TearDown must not try it again.
    module_ = 0;
    const std::string cd = ReadRaw(Drive() + "/work.cd");
    Bytes gif;
    ASSERT_EQ(GifOf(Bytes(cd.begin(), cd.end()), &gif), st::kOk) << c.file;
    GdImage back = DecodeGif(gif);
    ASSERT_TRUE(back);
    ASSERT_EQ(gdImageSX(back.get()), c.w);
    ASSERT_EQ(gdImageSY(back.get()), c.h);
    // Neither format loses pixels here, so the comparison is exact, without the tolerance the JPEG
    // test needs.
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        ASSERT_EQ(RgbAt(back.get(), x, y), c.want(x, y)) << c.file << " " << x << "," << y;
  }
}

TEST_F(FilterTest, DamagedImagesGiveAStatusAndNoCdFile) {
  const Image bands = Bands(16, 8, 4);
  GdImage palette = PaletteOf(bands);
  int size = 0;
  const Bytes bmp = GdBytes(gdImageBmpPtr(palette.get(), &size, 0), size);  // 8 bits, 4 colours
  GdImage quarters = Quarters(16, 16);
  const Bytes jpeg = GdBytes(gdImageJpegPtr(quarters.get(), &size, 90), size);
  const Bytes gif = GdBytes(gdImageGifPtr(palette.get(), &size), size);
  // Overwrites width bytes at an offset, low byte first: value 7 with width 2 becomes 07 00. The
  // bytes are passed by value, so the intact image can be reused for each case.
  auto with = [](Bytes b, std::size_t at, std::uint32_t v, int width) {
    for (int i = 0; i < width; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    return b;
  };
  struct Case {
    const char* what;
    const char* setting;
    const char* file;
    Bytes bytes;
  };
  // The BMP offsets are pixel offset 10, info header size 14, width 18, height 22, bits per pixel
  // 28 and colours used 46. 200 colours would need 800 bytes where four colours have 16. 4000 rows
  // of 16 bytes would need 64000 bytes. In the GIF, width is at 6 and height at 8.
  const Case cases[] = {
      {"bmp cut in its header", "EDITIMP3", "x.bmp", Bytes(bmp.begin(), bmp.begin() + 30)},
      {"bmp info header past the file", "EDITIMP3", "x.bmp", with(bmp, 14, 100000, 4)},
      {"bmp of 7 bits", "EDITIMP3", "x.bmp", with(bmp, 28, 7, 2)},
      {"bmp colour table longer than its room", "EDITIMP3", "x.bmp", with(bmp, 46, 200, 4)},
      {"bmp pixels past the file", "EDITIMP3", "x.bmp", with(bmp, 22, 4000, 4)},
      {"bmp pixel offset past the file", "EDITIMP3", "x.bmp", with(bmp, 10, 1u << 20, 4)},
      {"bmp of width 0", "EDITIMP3", "x.bmp", with(bmp, 18, 0, 4)},
      {"jpeg cut in its header", "EDITIMP1", "x.jpg", Bytes(jpeg.begin(), jpeg.begin() + 12)},
      {"jpeg that is a gif", "EDITIMP1", "x.jpg", gif},
      {"gif cut in its header", "EDITIMP2", "x.gif", Bytes(gif.begin(), gif.begin() + 8)},
      {"gif claiming 60000 x 60000", "EDITIMP2", "x.gif", with(with(gif, 6, 60000, 2), 8, 60000, 2)},
      {"empty gif", "EDITIMP2", "x.gif", {}},
  };
  for (const Case& c : cases) {
    WriteRaw(Data() + "/" + c.file, c.bytes);
    // The setting picks the decoder, not the content, which is why GIF bytes in x.jpg must fail.
    Load(c.setting);
    EXPECT_EQ(Run("out.cd", c.file), st::kFilterBadImage) << c.what;
    EXPECT_EQ(FilterUnload(module_), st::kOk);
    module_ = 0;
    // No case may create the output, so one that did would also show up in the cases after it.
    EXPECT_FALSE(std::filesystem::exists(Data() + "/out.cd")) << c.what;
  }
}

TEST_F(FilterTest, TextExportWritesTheTextRunsAsLines) {
  store::ByteWriter cd;
  // A CD file opens with these two bytes, ahead of its first record.
  cd.U8(1);
  cd.U8(0);
  // Writes a record with a 16-bit signature and length. The length counts the 4-byte head and the
  // body but not the pad: a body of 9 bytes gives length 13 and one pad byte.
  auto wordRecord = [&](std::uint16_t sig, std::string_view body) {
    cd.U16(sig);
    cd.U16(static_cast<std::uint16_t>(4 + body.size()));
    cd.Text(body);
    if (body.size() % 2 != 0) cd.U8(0);
  };
  auto paragraph = [&] {
    cd.U8(0x81);
    cd.U8(2);
  };
  wordRecord(0xFF8B, std::string_view("\x01\x00\x00\x00", 4));  // a font table, ignored
  paragraph();
  // The body starts with four font bytes. The explicit length 9 is needed because they are NULs.
  wordRecord(0xFF85, std::string_view("\0\0\0\0Hello", 9));
  paragraph();
  // A NUL inside a run stands for a line break, so "Wor" and "ld" come out on separate lines.
  wordRecord(0xFF85, std::string_view("\0\0\0\0Wor\0ld", 10));
  WriteRaw(Data() + "/default.cd", cd.data());
  Load("EDITEXP1");
  ASSERT_EQ(Run("default.cd", "c:\\out.txt"), st::kOk);
  // Each paragraph's text ends with a line break, and the first paragraph record does not put an
  // empty line in front.
  EXPECT_EQ(ReadRaw(Drive() + "/out.txt"), "Hello\r\nWor\r\nld\r\n");

  // Three bytes less cuts into the last run, whose length then reaches past the end of the file.
  WriteRaw(Data() + "/cut.cd", Bytes(cd.data().begin(), cd.data().end() - 3));
  EXPECT_EQ(Run("cut.cd", "c:\\cut.txt"), st::kFilterBadCdFile);
  // The first line could still be read, but a damaged file must not leave partial output.
  EXPECT_FALSE(std::filesystem::exists(Drive() + "/cut.txt"));
}

TEST_F(FilterTest, BadCallsGiveAStatus) {
  // The file exists, so the refusal below comes from its place outside the root and not from its
  // absence.
  WriteRaw(Outside() + "/x.gif", Bytes{'G', 'I', 'F'});
  Load("EDITIMP2");
  FilterWork work{};
  std::strcpy(work.fileName, "w.cd");
  EXPECT_EQ(entry_(&work, 2, module_, "", "x.gif"), st::kFilterBadCall);
  EXPECT_EQ(entry_(nullptr, kFilterCall, module_, "", "x.gif"), st::kFilterBadCall);
  EXPECT_EQ(entry_(&work, kFilterCall, module_, "", nullptr), st::kFilterBadCall);
  // A number that no loaded module has.
  EXPECT_EQ(entry_(&work, kFilterCall, module_ + 100, "", "x.gif"), st::kBadHandle);
  EXPECT_EQ(entry_(&work, kFilterCall, module_, "", "missing.gif"), st::kOsNotFound);
  EXPECT_EQ(entry_(&work, kFilterCall, module_, "", "..\\outside\\x.gif"), st::kOsOutsideRoot);
  // With the whole field filled there is no end to the name, and the call must be refused before
  // it is used as a string.
  std::memset(work.fileName, 'x', sizeof work.fileName);  // no terminator
  EXPECT_EQ(entry_(&work, kFilterCall, module_, "", "x.gif"), st::kFilterBadCall);
}

}  // namespace
}  // namespace vorta::testing
