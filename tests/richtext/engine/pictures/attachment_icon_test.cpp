// RefreshAttachmentIcon and RenameAttachment: the icon drawn for the
// caption, the display name in the hotspot, and what stays as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/codecs/base64.h"
#include "platform/annotate/annotate.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/operation_runner.h"
#include "richtext/engine/install/engine.h"
#include "tests/richtext/engine/picture_fixture.h"

namespace vorta::testing {
namespace {

// Runs the icon refresh and the display-name rename over a stored attachment hotspot and compares
// the stored image bytes with a GIF drawn directly by the annotator. Tests store their records
// through Use, call Refresh or Rename, then read the result back with ImageBytes and HotspotData.
// The comparison is byte for byte, so the caption and flag given to Drawn have to match what the
// engine draws with.
constexpr std::uint16_t kHotspotGroup = 0xFFAD;

// An attachment hotspot group whose picture is the small GIF of the suite.
std::vector<Bytes> AttachmentGroup(const std::string& stored, const std::string& display) {
  std::vector<Bytes> out = {TextRunOf("before"), BeginOf(kHotspotGroup), AttachmentHotspot(stored, display)};
  const std::vector<Bytes> gif = GifPicture();
  // Leaves out the picture's own BEGIN and END, so its graphic record, header and segments sit
  // directly inside the hotspot group.
  out.insert(out.end(), gif.begin() + 1, gif.end() - 1);
  out.push_back(HotspotEnd());
  out.push_back(EndOf(kHotspotGroup));
  out.push_back(TextRunOf("after"));
  return out;
}

// The GIF the annotator draws for a caption alone.
Bytes Drawn(const std::string& caption, std::uint32_t flag, const char* font = "") {
  Bytes gif(65406);
  // Goes in as the buffer's capacity and comes back as the GIF's length, to which the buffer is
  // then cut.
  std::uint32_t size = static_cast<std::uint32_t>(gif.size());
  // Points into the caption at its last dot, as in .pdf, and is null for a caption without one.
  const char* dot = std::strrchr(caption.c_str(), '.');
  EXPECT_EQ(AnnotateGifToBuffer(nullptr, caption.c_str(), gif.data(), &size, flag, 12, dot, nullptr, font, nullptr,
                                nullptr),
            0u);
  gif.resize(size);
  return gif;
}

class AttachmentIconTest : public PictureRunTest {
 protected:
  // The engine is installed for this one call and taken out before the caller's checks, whatever
  // the status.
  Status Refresh(std::uint32_t flag, const char* options) {
    InstallOperationEngine();
    const Status s = KeldoRTChunk::RefreshAttachmentIcon(Chunk("Everything"), flag, options);
    InstallOperationRunner(nullptr);
    return s;
  }
  Status Rename(const char* name, const char* options = "") {
    InstallOperationEngine();
    const Status s = KeldoRTChunk::RenameAttachmentWithFlag(Chunk("Everything"), name, 1, options);
    InstallOperationRunner(nullptr);
    return s;
  }
  // The bytes of the stored image segments, in order.
  Bytes ImageBytes() {
    Bytes all;
    // Data starts after the 12 fixed bytes and the word at 8 gives its size, so padding stays out.
    for (const Bytes& s : StoredOf(124)) all.insert(all.end(), s.begin() + 12, s.begin() + 12 + GetU16(s.data(), 8));
    return all;
  }
  std::string HotspotData() {
    const Bytes h = StoredOf(0xFFAD).at(0);
    return std::string(h.begin() + 16, h.begin() + 16 + GetU16(h.data(), 12));
  }
};

TEST_F(AttachmentIconTest, RefreshDrawsTheDisplayNameUnderItsIcon) {
  Use(AttachmentGroup("report.pdf", "Report.pdf"));
  ASSERT_EQ(Refresh(1, ""), 0);
  EXPECT_EQ(ImageBytes(), Drawn("Report.pdf", 1));
  EXPECT_EQ(StoredOf(153).size(), 1u);
  EXPECT_EQ(StoredOf(125).size(), 1u);
  // The explicit length keeps both zero bytes: 10 + 1 + 10 + 1 = 22.
  EXPECT_EQ(HotspotData(), std::string("report.pdf\0Report.pdf\0", 22));
}

TEST_F(AttachmentIconTest, RenameChangesOnlyTheDisplayName) {
  struct Case {
    const char* name;
    std::string newName;
    std::string caption;  // what the icon shows
  };
  // 196 + 4 = 200 characters. The expected caption is the first 130, all x, so the extension is
  // cut off and Drawn passes a null dot.
  const std::string longName = std::string(196, 'x') + ".txt";
  const Case cases[] = {
      {"short", "Q3 figures.xlsx", "Q3 figures.xlsx"},
      {"200 characters", longName, longName.substr(0, 130)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Use(AttachmentGroup("report.pdf", "report.pdf"));
    const Bytes before = StoredOf(0xFFAD).at(0);
    ASSERT_EQ(Rename(c.newName.c_str()), 0);
    EXPECT_EQ(HotspotData(), std::string("report.pdf", 11) + c.newName + std::string(1, '\0'));
    const Bytes after = StoredOf(0xFFAD).at(0);
    // Bytes 4 to 11 hold the hotspot's type and flags; the data length at 12 changes with the
    // name.
    EXPECT_EQ(Bytes(after.begin() + 4, after.begin() + 12), Bytes(before.begin() + 4, before.begin() + 12));
    EXPECT_EQ(ImageBytes(), Drawn(c.caption, 1));
    // Use sets the fixture up anew, so each case is torn down here; Use({}) after the loop gives
    // the framework's own TearDown something to close.
    TearDown();
  }
  Use({});
}

TEST_F(AttachmentIconTest, PicturesOutsideAttachmentsAndFailedDrawingsStay) {
  struct Case {
    const char* name;
    std::vector<Bytes> records;
    const char* options;
    bool fails;
  };
  const Case cases[] = {
      {"a picture outside a hotspot", Between(GifPicture()), "", false},
      {"a suffix colour the annotator refuses", AttachmentGroup("a.pdf", "a.pdf"),
       "SuffixText=new;SuffixColor=rgba(oops)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Use(c.records);
    const std::vector<Bytes> before = Stored();
    const Status s = Refresh(1, c.options);
    EXPECT_EQ(s != 0, c.fails) << s;
    EXPECT_EQ(Stored(), before);
    TearDown();
  }
  Use({});
}

TEST_F(AttachmentIconTest, ASuffixIsDrawnOverTheCaptionedIcon) {
  Use(AttachmentGroup("a.pdf", "a.pdf"));
  ASSERT_EQ(Refresh(1, "SuffixText=v2.draft"), 0);
  // The expected image takes two drawings: the captioned icon, then the suffix over it, with the
  // first GIF passed as base64 text behind the CUSTOM prefix.
  Bytes first = Drawn("a.pdf", 1);
  std::string base = "CUSTOM,";
  std::vector<char> text(first.size() * 2 + 8);
  base += std::string(text.data(), Base64Encode(text.data(), static_cast<std::uint32_t>(text.size()), first.data(),
                                                static_cast<std::uint32_t>(first.size()), nullptr, 0, 0));
  Bytes gif(65406);
  std::uint32_t size = static_cast<std::uint32_t>(gif.size());
  ASSERT_EQ(AnnotateGifToBuffer(base.c_str(), "v2.draft", gif.data(), &size, 1, 10, ".draft", "rgba(239,239,239,1)", "",
                                nullptr, nullptr),
            0u);
  gif.resize(size);
  EXPECT_EQ(ImageBytes(), gif);
}

}  // namespace
}  // namespace vorta::testing
