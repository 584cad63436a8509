// File attachments and their hotspots written by AppendFileAttachment over
// a stored note, and the built-in icon.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "files/attach/attachments.h"
#include "platform/core/log.h"
#include "platform/core/memory.h"
#include "platform/core/settings.h"
#include "platform/store/content/attach.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/engine/builders/build_attachment.h"
#include "richtext/records/para/record_passes.h"
#include "tests/richtext/engine/builder_fixture.h"
#include "tests/support/platform_seams.h"
#include "tests/support/signature.h"

namespace vorta::testing {
namespace {

using Sigs = std::vector<std::uint16_t>;

// Attaches files to a stored note and checks both halves of the result: the attachment's bytes and
// the hotspot records in the Body. Most tests go through Append, which sets the options and runs
// the operation after the text "two", then read records by signature and the file by name. A
// second fixture calls the hotspot builder directly, because only there can the writer's state be
// set beforehand. The last test stands alone and checks the built-in icon with two independent
// readers.
class AttachmentRunTest : public BuilderRunTest {
 protected:
  void TearDown() override {
    // A failing ASSERT leaves the test body at once, so the overrides are removed here and cannot
    // reach later tests. Tests that set none are not affected.
    EnvClearOverride("SignKey");
    EnvClearOverride("UserName");
    BuilderRunTest::TearDown();
  }
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + "/" + name;
    // The unnamed stream closes at the end of this statement, so the file is complete on disk when
    // the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  Status Append(const std::string& path, const char* display, const char* options) {
    Options(options);
    return Run(Chunk("Text 'two'"), op::kAppendFileAttachment, 0, 0, path.c_str(), display);
  }
  // The bytes of the note's attachment of that name, or "<none>".
  std::string Attached(const char* name) {
    auto match = std::make_unique<AttachmentMatch>();
    if (FindAttachment(note_, name, match.get()) != 0) return "<none>";
    MemHandle h = 0;
    if (AttachExtractHandle(note_, match->item, &h) != 0) return "<unreadable>";
    const auto* p = static_cast<const char*>(MemLock(h));
    // The bytes are copied out while the handle is locked, since unlocking and freeing it ends the
    // pointer's use.
    std::string bytes(p, MemSize(h));
    MemUnlock(h);
    MemFree(h);
    return bytes;
  }
  // The image data of the image segments after the first image header.
  Bytes ImageData() {
    Bytes data;
    // A segment keeps its data from offset 12 on, and the count at offset 8 says how much of the
    // record is data, so anything after it is left out.
    for (const Rec& r : From(125))
      if (r.sig == 124) data.insert(data.end(), r.data.begin() + 12, r.data.begin() + 12 + r.U16(8));
    return data;
  }
};

TEST_F(AttachmentRunTest, AttachedFileAndCaptionedIcon) {
  std::string content(3000, '\0');
  // Steps of 7 run through all 256 byte values before repeating, so the content holds zeros and
  // high bytes that text handling would damage.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
  const std::string path = WriteFile("report.pdf", content);
  ASSERT_EQ(Append(path, nullptr, "Sign=No UseText='(pdf)'"), 0);
  EXPECT_EQ(Attached("report.pdf"), content);
  const std::vector<Rec> recs = From(221);
  SCOPED_TRACE(Dump());
  ASSERT_GE(recs.size(), 8u);
  EXPECT_EQ(recs[0].Construct(), 0xFFAD);
  const Rec& hotspot = recs[1];
  EXPECT_EQ(hotspot.sig, 0xFFA9);
  EXPECT_EQ(hotspot.U16(4), 4);
  EXPECT_EQ(hotspot.U32(8), 0x08u);
  // With Sign=No only 0x08 is set. The signed hotspot in the next test has 0x10000 as well.
  EXPECT_EQ(hotspot.U16(2), 18 + 10 + 10);
  // The record is 16 fixed bytes plus the name data: "report.pdf" twice, each with its terminator,
  // is 22, which makes 38.
  EXPECT_EQ(hotspot.U16(12), 22);
  // The explicit length 22 keeps the embedded zeros, as a string built from the literal alone
  // would stop at the first. Both names are equal because no display name was given.
  EXPECT_EQ(hotspot.Text(16, 22), std::string("report.pdf\0report.pdf\0", 22));
  EXPECT_EQ(recs[2].sig, 153);
  const Rec header = Find(125);
  const Bytes gif = ImageData();
  // The header's size at offset 16 must equal the segments' data put together, so a lost or
  // doubled segment fails here before the GIF is parsed.
  ASSERT_EQ(gif.size(), header.U32(16));
  std::uint16_t width = 0, height = 0;
  ASSERT_EQ(GetGifDimensions(gif.data(), gif.size(), &width, &height), 0);
  EXPECT_EQ(header.U16(10), width);
  EXPECT_EQ(header.U16(12), height);
  EXPECT_EQ(std::string(gif.begin(), gif.begin() + 4), "GIF8");
  const std::vector<Rec> tail = From(170);
  ASSERT_GE(tail.size(), 2u);
  EXPECT_EQ(tail[1].sig, 222);
  EXPECT_EQ(tail[1].Construct(), 174);
  EXPECT_NE(std::find(Texts().begin(), Texts().end(), "(pdf)"), Texts().end());
}

TEST_F(AttachmentRunTest, SignedByDefaultAndVerifies) {
  EnvSetOverride("SignKey", "k");
  EnvSetOverride("UserName", "CN=Ann Lee/O=Acme");
  ASSERT_EQ(Append(WriteFile("a.txt", "abc"), nullptr, nullptr), 0);
  const Rec hotspot = Find(0xFFA9);
  ASSERT_EQ(hotspot.U32(8), 0x10008u);
  // "a.txt" twice with terminators is 12 bytes, so the signature's length word sits at 28 and its
  // bytes start at 30. The expected value is computed over those 12 name bytes.
  const std::size_t data = 16 + 12;
  const std::uint16_t block = hotspot.U16(data);
  EXPECT_EQ(hotspot.U16(2), data + 2 + block);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(hotspot.data.data()) + data + 2, block),
            test_support::SignatureOf(hotspot.data.data() + 16, 12));
}

TEST_F(AttachmentRunTest, MissingFileIsNotAttached) {
  const std::vector<std::uint16_t> before = AllSigs();
  EXPECT_NE(Append(dir_ + "/none.bin", nullptr, nullptr), 0);
  EXPECT_TRUE(LogContains("Failed to attach '"));
  // A failed attach must leave the Body as it was, with no hotspot pointing at a file that is not
  // there.
  EXPECT_EQ(AllSigs(), before);
  EXPECT_EQ(Attached("none.bin"), "<none>");
}

TEST_F(AttachmentRunTest, AlreadyAttachedWritesOnlyTheHotspot) {
  // No file exists at this path, yet the call succeeds: with AlreadyAttached the file is not read,
  // and the hotspot takes the display name instead of the path's last part.
  ASSERT_EQ(Append(dir_ + "/elsewhere.doc", "shown.doc", "AlreadyAttached=Yes Sign=No"), 0);
  EXPECT_EQ(Attached("shown.doc"), "<none>");
  EXPECT_EQ(Find(0xFFA9).Text(16, 10), std::string("shown.doc\0", 10));
}

TEST_F(AttachmentRunTest, UseGraphicWithoutFilterWritesNoPicture) {
  EnvSetOverride("EDITIMP3", "");  // the installation lists no BMP import
  ASSERT_EQ(Append(WriteFile("b.txt", "x"), nullptr, "UseGraphic=pic.bmp Sign=No"), 0);
  EnvClearOverride("EDITIMP3");
  EXPECT_EQ(Find(0xFFA9).U16(4), 4);
  // The built-in icon does not step in either, but the file and its hotspot are still written.
  EXPECT_EQ(Count(153), 0);
  EXPECT_EQ(Attached("b.txt"), "x");
}

class AttachmentStateTest : public BuilderStateTest {};

TEST_F(AttachmentStateTest, FailedHotspotRemovesTheFileItAttached) {
  const std::string path = dir_ + "/c.txt";
  std::ofstream(path, std::ios::binary) << "content";
  // A file hotspot already open: the writer refuses a second one.
  state_->writer.fileHotspotOpen = 1;
  EXPECT_EQ(BuildAttachmentHotspot(path.c_str(), "c.txt", nullptr, 0, "Sign=No", state_), lib::kRefused);
  auto match = std::make_unique<AttachmentMatch>();
  // The refusal comes after the file was attached, so the builder has to take it out again, or the
  // note would keep an attachment without a hotspot.
  EXPECT_NE(FindAttachment(note_, "c.txt", match.get()), 0);
  // The same call without the open hotspot keeps it.
  state_->writer.fileHotspotOpen = 0;
  // Only the flag differs from the refused call, which shows that the path and options were not
  // the cause.
  EXPECT_EQ(BuildAttachmentHotspot(path.c_str(), "c.txt", nullptr, 0, "Sign=No", state_), 0);
  EXPECT_EQ(FindAttachment(note_, "c.txt", match.get()), 0);
}

TEST(FallbackFileIcon, IsAGifOfItsSize) {
  const std::span<const std::uint8_t> icon(kFallbackIcon);
  ASSERT_EQ(icon.size(), 180u);
  std::uint16_t width = 0, height = 0;
  ASSERT_EQ(GetGifDimensions(icon.data(), icon.size(), &width, &height), 0);
  EXPECT_EQ(width, 23);
  EXPECT_EQ(height, 32);
  const std::string path = ::testing::TempDir() + "/fallback-icon.gif";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(icon.data()), 180);
  const std::string command = "gifsicle --info '" + path + "' 2>&1 | grep -q 'logical screen 23x32'";
  // The status is that of grep, the last command in the pipe, so the test also fails where
  // gifsicle is not installed.
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace vorta::testing
