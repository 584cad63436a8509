// The icon annotator: GIFs that a GIF reader accepts, whose header gives
// the reported size, for drawn icons and given base images; captions by
// point size; backgrounds; and every kind of bad input.
#include "platform/annotate/annotate.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vorta {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A 6 x 4 JPEG.
constexpr const char* kJpeg6x4 =
    "/9j/4AAQSkZJRgABAQEAYABgAAD/2wBDABALDA4MChAODQ4SERATGCgaGBYWGDEjJR0oOjM9PDkzODdASFxOQERXRTc4UG1R"
    "V19iZ2hnPk1xeXBkeFxlZ2P/2wBDARESEhgVGC8aGi9jQjhCY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2Nj"
    "Y2NjY2NjY2NjY2NjY2P/wAARCAAEAAYDASIAAhEBAxEB/8QAHwAAAQUBAQEBAQEAAAAAAAAAAAECAwQFBgcICQoL/8QAtRAA"
    "AgEDAwIEAwUFBAQAAAF9AQIDAAQRBRIhMUEGE1FhByJxFDKBkaEII0KxwRVS0fAkM2JyggkKFhcYGRolJicoKSo0NTY3ODk6"
    "Q0RFRkdISUpTVFVWV1hZWmNkZWZnaGlqc3R1dnd4eXqDhIWGh4iJipKTlJWWl5iZmqKjpKWmp6ipqrKztLW2t7i5usLDxMXG"
    "x8jJytLT1NXW19jZ2uHi4+Tl5ufo6erx8vP09fb3+Pn6/8QAHwEAAwEBAQEBAQEBAQAAAAAAAAECAwQFBgcICQoL/8QAtREA"
    "AgECBAQDBAcFBAQAAQJ3AAECAxEEBSExBhJBUQdhcRMiMoEIFEKRobHBCSMzUvAVYnLRChYkNOEl8RcYGRomJygpKjU2Nzg5"
    "OkNERUZHSElKU1RVVldYWVpjZGVmZ2hpanN0dXZ3eHl6goOEhYaHiImKkpOUlZaXmJmaoqOkpaanqKmqsrO0tba3uLm6wsPE"
    "xcbHyMnK0tPU1dbX2Nna4uPk5ebn6Onq8vP09fb3+Pn6/9oADAMBAAIRAxEAPwDLoooriPpj/9k=";

constexpr std::uint32_t kCapacity = 65406;

// Encodes an image for use as a base. A last group short of three bytes is padded with "=": the
// single byte 0x47 gives "Rw==".
std::string Base64(const Bytes& b) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < b.size(); i += 3) {
    // Three bytes are packed into 24 bits, the first one highest, with zero for bytes past the
    // end; the four digits are then cut from the top in steps of six bits.
    const std::uint32_t n = (b[i] << 16) | (i + 1 < b.size() ? b[i + 1] << 8 : 0) | (i + 2 < b.size() ? b[i + 2] : 0);
    out += digits[(n >> 18) & 63];
    out += digits[(n >> 12) & 63];
    out += i + 1 < b.size() ? digits[(n >> 6) & 63] : '=';
    out += i + 2 < b.size() ? digits[n & 63] : '=';
  }
  return out;
}

// The outcome of one annotator call. The width and height are those the call reported, kept apart
// from the ones in the GIF header so that the two can be compared.
struct Gif {
  std::uint32_t status = 0;
  Bytes bytes;
  std::uint16_t width = 0, height = 0;
  // The size stands in bytes 6 to 9, low byte first. There is no bounds check, so the caller must
  // first know that there are at least 10 bytes.
  std::uint16_t HeaderWidth() const { return static_cast<std::uint16_t>(bytes[6] | (bytes[7] << 8)); }
  std::uint16_t HeaderHeight() const { return static_cast<std::uint16_t>(bytes[8] | (bytes[9] << 8)); }
  // Whether a graphic control extension marks a transparent colour.
  bool Transparent() const {
    // Scans the raw bytes for the start of the extension (21 F9 04) rather than walking the GIF's
    // blocks. The first match decides, and bit 0 of the byte after it is the transparency flag.
    for (std::size_t i = 0; i + 3 < bytes.size(); ++i)
      if (bytes[i] == 0x21 && bytes[i + 1] == 0xF9 && bytes[i + 2] == 4) return (bytes[i + 3] & 1) != 0;
    return false;
  }
};

Gif Annotate(const char* base, const char* caption, std::uint32_t flag, std::uint32_t points, const char* ext,
             const char* colour = nullptr) {
  Gif g;
  Bytes buffer(kCapacity);
  // Goes in as the capacity and comes back as the number of bytes written. It is 0 after a
  // failure, which leaves the result without bytes.
  std::uint32_t size = kCapacity;
  g.status = AnnotateGifToBuffer(base, caption, buffer.data(), &size, flag, points, ext, colour, "Arial",
                                 &g.width, &g.height);
  buffer.resize(size);
  g.bytes = buffer;
  return g;
}

// A GIF reader accepts it, and its header gives the reported size.
void ExpectReadableGif(const Gif& g) {
  // A failed ASSERT returns from this helper only; the calling test goes on with its own checks.
  ASSERT_EQ(g.status, 0u);
  ASSERT_GE(g.bytes.size(), 10u);
  EXPECT_EQ(std::string(g.bytes.begin(), g.bytes.begin() + 4), "GIF8");
  EXPECT_EQ(g.HeaderWidth(), g.width);
  EXPECT_EQ(g.HeaderHeight(), g.height);
  // An array and not a pointer to a literal, because mkstemp writes the final name over the X's.
  char path[] = "/tmp/vorta-annotate-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, g.bytes.data(), g.bytes.size()), static_cast<ssize_t>(g.bytes.size()));
  close(fd);
  // The reader's output is thrown away, since only its exit status matters: zero means that it
  // could read the file.
  const std::string command = std::string(VORTA_GIFSICLE).append(" --info ").append(path).append(" > /dev/null 2>&1");
  EXPECT_EQ(std::system(command.c_str()), 0) << "the GIF reader refuses the output";
  std::remove(path);
}

TEST(Annotate, ExtensionIconsWithTheirCaptionBelowOrBeside) {
  const Gif icon = Annotate(nullptr, "", 0, 12, ".pdf");
  ExpectReadableGif(icon);
  EXPECT_EQ(icon.width, 32);
  EXPECT_EQ(icon.height, 40);
  const Gif below = Annotate(nullptr, "report.pdf", 0, 12, ".pdf");
  ExpectReadableGif(below);
  // Ten characters of 7 pixels with a margin of 2 on either side make 74, wider than the icon's
  // 32, so the caption sets the width.
  EXPECT_EQ(below.width, 2 + 10 * 7 + 2);
  EXPECT_EQ(below.height, 40 + 2 + 13 + 2);
  const Gif beside = Annotate(nullptr, "report.pdf", 1, 12, ".pdf");
  ExpectReadableGif(beside);
  // Beside the icon the widths add up, 32 + 74 = 106, while the caption's 17 rows fit within the
  // icon's 40 and leave the height alone.
  EXPECT_EQ(beside.width, 32 + 2 + 10 * 7 + 2);
  EXPECT_EQ(beside.height, 40);
  // Another kind of file, and none at all, draw other icons.
  EXPECT_NE(Annotate(nullptr, "", 0, 12, ".xlsx").bytes, icon.bytes);
  ExpectReadableGif(Annotate(nullptr, "README", 0, 12, nullptr));
  EXPECT_EQ(Annotate(nullptr, "report.pdf", 0, 12, ".pdf").bytes, below.bytes);  // deterministic
}

TEST(Annotate, ACustomOrJpegBaseCarriesTheCaption) {
  const Gif icon = Annotate(nullptr, "data.csv", 0, 12, ".csv");
  ASSERT_EQ(icon.status, 0u);
  // The base is itself a captioned icon, 60 x 57 pixels: 8 * 7 + 4 wide and 40 + 17 high. The new
  // caption of 20 characters adds 144, so the placeholder is 204 wide and keeps its height.
  const std::string custom = "CUSTOM," + Base64(icon.bytes);
  const Gif placeholder = Annotate(custom.c_str(), "(Attachment removed)", 1, 11, ".csv", "rgba(255,255,0,1)");
  ExpectReadableGif(placeholder);
  EXPECT_EQ(placeholder.width, icon.width + 2 + 20 * 7 + 2);
  EXPECT_EQ(placeholder.height, icon.height);
  const std::string gifBase = "GIF," + Base64(icon.bytes);
  ExpectReadableGif(Annotate(gifBase.c_str(), "x", 0, 12, nullptr));

  const std::string jpeg = std::string("JPEG,").append(kJpeg6x4);
  const Gif fromJpeg = Annotate(jpeg.c_str(), "", 0, 12, nullptr);
  ExpectReadableGif(fromJpeg);
  EXPECT_EQ(fromJpeg.width, 6);
  EXPECT_EQ(fromJpeg.height, 4);
  // "CUSTOM" names no format, so the kind of image must be found from the data. The result has to
  // match the "JPEG" one byte for byte.
  const std::string customJpeg = std::string("CUSTOM,").append(kJpeg6x4);
  EXPECT_EQ(Annotate(customJpeg.c_str(), "", 0, 12, nullptr).bytes, fromJpeg.bytes);
}

TEST(Annotate, ThePointSizePicksTheFont) {
  // Sizes map to a few fixed fonts: 6 shares one with 8, and 0 gets the same one as 11 and 12. The
  // cell does not always grow with the size, as 24 points give 15 rows and 14 points give 16.
  const struct {
    std::uint32_t points;
    int charWidth, charHeight;
  } cases[] = {{6, 5, 8}, {8, 5, 8}, {10, 6, 13}, {0, 7, 13}, {11, 7, 13}, {12, 7, 13}, {14, 8, 16}, {24, 9, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points);
    const Gif g = Annotate(nullptr, "abcdefghijklmnopqrstuvwxyz0123456789", 0, c.points, ".txt");
    ExpectReadableGif(g);
    // The 36 characters are wider than the icon in every font, so the width depends on the caption
    // alone: at 6 points 36 * 5 + 4 = 184.
    EXPECT_EQ(g.width, 36 * c.charWidth + 4);
    EXPECT_EQ(g.height, 40 + c.charHeight + 4);
  }
}

// A caption beyond ASCII is set with its own letters, in a face about as
// high as the built-in font of its size; a control character or a
// malformed byte in it is a "?".
TEST(Annotate, CaptionsBeyondAsciiKeepTheirLetters) {
  const char* captions[] = {"Grüße.txt", "Ελλάδα.pdf", "Отчёт.doc", "تقرير.txt", "€ 5.txt"};
  for (const char* caption : captions) {
    SCOPED_TRACE(caption);
    const Gif g = Annotate(nullptr, caption, 1, 12, ".txt");
    ExpectReadableGif(g);
    // One "?" for each byte, not each letter, which is how the caption would look if its bytes
    // were replaced one at a time. The drawn caption must differ from that.
    const std::string marks(std::string(caption).size(), '?');
    EXPECT_NE(g.bytes, Annotate(nullptr, marks.c_str(), 1, 12, ".txt").bytes);
    EXPECT_GT(g.width, 40 + 4);
    EXPECT_LE(g.height, 40);
  }
  const Gif below = Annotate(nullptr, "Отчёт.doc", 0, 12, ".doc");
  ExpectReadableGif(below);
  // A range and not a fixed height, because the face need only be about as high as the built-in
  // font, which would give 40 + 13 + 4 = 57.
  EXPECT_GE(below.height, 40 + 10);
  EXPECT_LE(below.height, 40 + 24);
  // The hex escape ends before the z, which is no hex digit, so the control character is one byte
  // and becomes one "?".
  EXPECT_EQ(Annotate(nullptr, "Ж\x01z", 1, 12, ".txt").bytes, Annotate(nullptr, "Ж?z", 1, 12, ".txt").bytes);
  // The byte 0xFF never occurs in UTF-8. It costs one "?" and the letters around it are kept.
  EXPECT_EQ(Annotate(nullptr, "Ж\xffz", 1, 12, ".txt").bytes, Annotate(nullptr, "Ж?z", 1, 12, ".txt").bytes);
}

TEST(Annotate, AlphaZeroGivesATransparentBackground) {
  EXPECT_TRUE(Annotate(nullptr, "a.doc", 1, 10, ".doc", "rgba(239,239,239,0)").Transparent());
  EXPECT_FALSE(Annotate(nullptr, "a.doc", 1, 10, ".doc", "rgba(239,239,239,1)").Transparent());
  // A GIF colour is either fully transparent or opaque, so half alpha counts as opaque. Spaces
  // around the components are accepted.
  EXPECT_FALSE(Annotate(nullptr, "a.doc", 1, 10, ".doc", "rgba( 0 , 0 , 0 , 0.5 )").Transparent());
  EXPECT_FALSE(Annotate(nullptr, "a.doc", 1, 10, ".doc").Transparent());
  ExpectReadableGif(Annotate(nullptr, "a.doc", 1, 10, ".doc", "rgba(239,239,239,0)"));
}

TEST(Annotate, AGifOverTheCapacityWritesNothing) {
  // The buffer is far larger than the 100 bytes the call is told about, so a write past that
  // capacity would change the fill pattern instead of other memory.
  Bytes buffer(4096, 0xCC);
  std::uint32_t size = 100;
  // Start as 9 so that the zeros below must come from the failed call.
  std::uint16_t width = 9, height = 9;
  EXPECT_EQ(AnnotateGifToBuffer(nullptr, "a long caption for a small buffer.txt", buffer.data(), &size, 0, 12, ".txt",
                                nullptr, "", &width, &height),
            st::kAnnotateNoRoom);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  EXPECT_EQ(buffer, Bytes(4096, 0xCC));
}

TEST(Annotate, BadInputGivesAStatus) {
  const Gif icon = Annotate(nullptr, "", 0, 12, ".pdf");
  Bytes cut = icon.bytes;
  // The header with its valid size survives the cut; only the image data ends too early.
  cut.resize(cut.size() / 2);
  Bytes huge = icon.bytes;
  huge[6] = huge[7] = huge[8] = huge[9] = 0x20;  // 8224 x 8224
  // A signature followed by a screen descriptor of zeros, so the width and height are both 0.
  Bytes notGif = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0};
  const std::string gifAsJpeg = "JPEG," + Base64(icon.bytes);
  const std::string jpegAsGif = std::string("GIF,").append(kJpeg6x4);
  const std::string cutCustom = "CUSTOM," + Base64(cut);
  const std::string hugeCustom = "CUSTOM," + Base64(huge);
  const std::string emptyCustom = "CUSTOM," + Base64(notGif);
  // The statuses follow the stages of reading a base. An unknown prefix or broken base64 is a bad
  // base; data that decodes but does not hold the expected image is a bad image, and so is no data
  // at all. A readable header with too great a size has a status of its own.
  const struct {
    const char* what;
    std::string base;
    const char* colour;
    std::uint32_t status;
  } cases[] = {
      {"unknown prefix", "PNG,AAAA", nullptr, st::kAnnotateBadBase},
      {"no prefix", "R0lGODlh", nullptr, st::kAnnotateBadBase},
      {"bad base64 character", "CUSTOM,R0lG*Dlh", nullptr, st::kAnnotateBadBase},
      {"base64 after padding", "CUSTOM,R0k=R0lG", nullptr, st::kAnnotateBadBase},
      {"base64 of one stray digit", "CUSTOM,R0lGO", nullptr, st::kAnnotateBadBase},
      {"not an image", "CUSTOM,aGVsbG8gd29ybGQ=", nullptr, st::kAnnotateBadImage},
      {"empty image", "CUSTOM,", nullptr, st::kAnnotateBadImage},
      {"GIF of zero size", emptyCustom, nullptr, st::kAnnotateBadImage},
      {"cut GIF", cutCustom, nullptr, st::kAnnotateBadImage},
      {"GIF given as JPEG", gifAsJpeg, nullptr, st::kAnnotateBadImage},
      {"JPEG given as GIF", jpegAsGif, nullptr, st::kAnnotateBadImage},
      {"huge GIF", hugeCustom, nullptr, st::kAnnotateTooLarge},
      {"rgb colour", "", "rgb(1,2,3)", st::kAnnotateBadColour},
      {"three components", "", "rgba(1,2,3)", st::kAnnotateBadColour},
      {"component over 255", "", "rgba(300,0,0,1)", st::kAnnotateBadColour},
      {"negative component", "", "rgba(-1,0,0,1)", st::kAnnotateBadColour},
      {"alpha over 1", "", "rgba(1,2,3,2)", st::kAnnotateBadColour},
      {"text after the colour", "", "rgba(1,2,3,1) x", st::kAnnotateBadColour},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Gif g = Annotate(c.base.c_str(), "caption.pdf", 0, 12, ".pdf", c.colour);
    EXPECT_EQ(g.status, c.status);
    // No failure may hand back part of a GIF, so the size must come back as 0 for each status.
    EXPECT_TRUE(g.bytes.empty());
  }
  std::uint32_t size = kCapacity;
  EXPECT_EQ(AnnotateGifToBuffer(nullptr, "x", nullptr, &size, 0, 12, nullptr, nullptr, nullptr, nullptr, nullptr),
            st::kBadArgument);
  Bytes buffer(16);
  // The size pointer carries the capacity in and the length out, so the call cannot do without it
  // even when the buffer is good.
  EXPECT_EQ(AnnotateGifToBuffer(nullptr, "x", buffer.data(), nullptr, 0, 12, nullptr, nullptr, nullptr, nullptr,
                                nullptr),
            st::kBadArgument);
}

}  // namespace
}  // namespace vorta
