/*
 * Checks the writers that turn a session's named buffer into a file, note items, an attachment or
 * printed text. The buffer is a row of blocks: plain text, or a tagged block holding the name of
 * an attachment whose content belongs at that place. The fixture fills the buffer through Text and
 * Tagged, in the order the output must follow, then compares the result with strings built by
 * hand. Blocks stay in the buffer after a writer has run, so several calls in one test work on the
 * same or a growing buffer.
 */
#include "files/attach/named_text_out.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/codecs/base64.h"
#include "files/disk/files_status.h"
#include "foundation/base/named_buffers.h"
#include "foundation/base/status.h"
#include "platform/store/core/item.h"
#include "platform/text/charset_ids.h"
#include "tests/files/attach_fixture.h"

namespace vorta::testing {
namespace {

constexpr char kBuffer[] = "Out";

class NamedTextOutTest : public AttachmentTest {
 protected:
  // Tag 0 marks plain text. The length excludes the terminator, so nothing but the text reaches
  // the output.
  void Text(const std::string& text) {
    AppendNamedText(session_.get(), static_cast<std::uint32_t>(text.size()), kBuffer, text.data(), 0);
  }
  // The block holds an attachment's name, and its length counts the terminating NUL, unlike that
  // of a text block.
  void Tagged(const std::string& name, PieceTag tag) {
    AppendNamedText(session_.get(), static_cast<std::uint32_t>(name.size() + 1), kBuffer, name.c_str(),
                    static_cast<std::uint16_t>(tag));
  }
  std::string BufferText() {
    std::string s(NamedBufferLength(session_.get(), kBuffer), '\0');
    ReadNamedBuffer(session_.get(), static_cast<std::uint32_t>(s.size()), kBuffer, s.data());
    return s;
  }
  // Runs the writer on a fresh file and gives back what it holds.
  template <typename Write>
  std::string File(Write write, Status expect = st::kOk) {
    const std::string path = dir_ + "/named.out";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_EQ(write(f), expect);
    // Closed before reading, or text still in the stdio buffer would be missing from the result.
    std::fclose(f);
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Builds the base64 expected inside a written file. It passes 1 for the first of the two closing
  // flags, where the attachment test below passes 0.
  static std::string Base64Lf(const std::string& bytes) {
    std::vector<char> out(Base64EncodedLength(static_cast<std::uint32_t>(bytes.size()), 1, 1) + 1);
    return std::string(out.data(), Base64Encode(out.data(), static_cast<std::uint32_t>(out.size()), bytes.data(),
                                                static_cast<std::uint32_t>(bytes.size()), nullptr, 1, 1));
  }
  // Walks the items of one name in order, each search starting from the item found last, until the
  // status is no longer kOk.
  std::vector<std::string> TextItems(const char* name) {
    std::vector<std::string> values;
    BlockId item{};
    BlockId value{};
    std::uint16_t type = 0;
    std::uint32_t length = 0;
    for (Status s = ItemInfo(note_, name, static_cast<std::uint16_t>(std::strlen(name)), &item, &type, &value, &length);
         s == st::kOk;
         s = ItemInfoNext(note_, item, name, static_cast<std::uint16_t>(std::strlen(name)), &item, &type, &value,
                          &length)) {
      const auto* p = static_cast<const char*>(ValueLock(value));
      // The value begins with two bytes that are not text but are counted in its length.
      values.emplace_back(p + 2, length - 2);
      ValueUnlock(value);
    }
    return values;
  }
};

// The attachment's own CRs go as well, so "one\r\ntwo\r\n" arrives with bare LFs. DOC.TXT finds
// doc.txt, so the name is matched without regard to case.
TEST_F(NamedTextOutTest, FileGetsTextWithoutCrAndAttachmentsInBlockOrder) {
  AttachCompressed("doc.txt", "one\r\ntwo\r\n");
  const std::string bin = Pattern(200);
  Attach("pic.bin", bin);
  Text("x\r\ny ");
  Tagged("pic.bin", PieceTag::AttachmentBase64);
  Text("between\r\n");
  Tagged("DOC.TXT", PieceTag::AttachmentText);
  Text("end");
  const std::string written =
      File([&](std::FILE* f) { return WriteNamedTextToFile(session_.get(), note_, f, kBuffer); });
  EXPECT_EQ(written, "x\ny " + Base64Lf(bin) + "between\none\ntwo\nend");
  EXPECT_EQ(BufferText().substr(0, 5), "x\r\ny ");  // the caller's block keeps its CR
}

TEST_F(NamedTextOutTest, FileStatusesOfMissingAttachmentsAndShortWrites) {
  Text("a");
  Tagged("none.bin", PieceTag::AttachmentBase64);
  File([&](std::FILE* f) { return WriteNamedTextToFile(session_.get(), note_, f, kBuffer); }, files_status::kNotFound);
  Tagged("none.txt", PieceTag::AttachmentText);
  File([&](std::FILE* f) { return WriteNamedTextToFile(session_.get(), note_, f, kBuffer); }, files_status::kNotFound);
  // Empties the buffer, so that the tagged blocks above cannot decide the next statuses.
  FreeNamedBuffer(session_.get(), kBuffer);
  Text(std::string(10000, 't'));
  // Writes to this Linux device fail as on a full disk.
  std::FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  // Without buffering the failure shows up in the writer's own call; otherwise it could wait until
  // fclose.
  std::setvbuf(full, nullptr, _IONBF, 0);
  EXPECT_EQ(WriteNamedTextToFile(session_.get(), note_, full, kBuffer), files_status::kBadArgument);
  EXPECT_EQ(WriteNamedTextToFileInCharset(session_.get(), full, kBuffer, kCharsetUtf8), files_status::kBadArgument);
  std::fclose(full);
}

// Byte 82 becomes C3 A9 in UTF-8 and E9 in Latin-1. The tagged block is passed over, so the
// attachment's "never" must not turn up, and the CR closing the last block goes even with no LF
// after it.
TEST_F(NamedTextOutTest, CharsetFormsConvertTextBlocksOnly) {
  Attach("skip.txt", "never");
  Text("caf\x82\r\n");  // the platform set's e acute
  Tagged("skip.txt", PieceTag::AttachmentText);
  Text("b\r");
  EXPECT_EQ(File([&](std::FILE* f) { return WriteNamedTextToFileInCharset(session_.get(), f, kBuffer, kCharsetUtf8); }),
            "caf\xC3\xA9\nb");
  File([&](std::FILE* f) { return WriteNamedTextToFileInCharset(session_.get(), f, kBuffer, 54321); },
       files_status::kBadArgument);

  // An item of that name exists beforehand; its old value must be gone afterwards, leaving one
  // item for each text block.
  ASSERT_EQ(ItemSetText(note_, "Exported", "old value"), st::kOk);
  ASSERT_EQ(WriteNamedTextToItems(session_.get(), note_, "Exported", kBuffer, kCharsetLatin1), st::kOk);
  EXPECT_EQ(TextItems("Exported"), (std::vector<std::string>{"caf\xE9\n", "b"}));
  EXPECT_EQ(WriteNamedTextToItems(session_.get(), note_, "Fresh", kBuffer, kCharsetLatin1), st::kOk);
  EXPECT_EQ(TextItems("Fresh").size(), 2u);
  // Signed and sealed as asked, though the note is not marked for
  // encryption yet: marking it later seals the items when it is stored.
  BlockId item{}, value{};
  std::uint16_t type = 0, flags = 0;
  std::uint32_t length = 0;
  ASSERT_EQ(ItemInfo(note_, "Fresh", 5, &item, &type, &value, &length), st::kOk);
  ASSERT_EQ(ItemQuery(note_, item, nullptr, 0, nullptr, &flags, nullptr, nullptr, nullptr), st::kOk);
  EXPECT_EQ(flags & (item_flag::kSign | item_flag::kSeal), item_flag::kSign | item_flag::kSeal);
  EXPECT_EQ(WriteNamedTextToItems(session_.get(), note_, "Fresh", kBuffer, 54321), files_status::kBadArgument);
}

// The content is read from one note and the result attached to another. Here CR LF is kept, unlike
// in the file form.
TEST_F(NamedTextOutTest, AttachmentFromTheBufferHoldsTextFilesAndBase64) {
  NoteHandle source = NewNote(db_, "Memo");
  const std::string bin = Pattern(100);
  Attach("a.txt", "as text\r\n", source);
  Attach("b.bin", bin, source);
  Text("head ");
  Tagged("a.txt", PieceTag::AttachmentText);
  Tagged("b.bin", PieceTag::AttachmentBase64);
  Text("tail");
  ASSERT_EQ(AttachNamedTextAsFile(session_.get(), db_, note_, source, "built.txt", kBuffer), st::kOk);
  std::vector<char> b64(Base64EncodedLength(100, 0, 1) + 1);
  Base64Encode(b64.data(), static_cast<std::uint32_t>(b64.size()), bin.data(), 100, nullptr, 0, 1);
  EXPECT_EQ(Content("built.txt"), "head as text\r\n" + std::string(b64.data()) + "tail");

  // An attachment that cannot be read fails the whole; nothing is attached.
  Tagged("missing.bin", PieceTag::AttachmentBase64);
  EXPECT_NE(AttachNamedTextAsFile(session_.get(), db_, note_, source, "broken.txt", kBuffer), st::kOk);
  EXPECT_EQ(Content("broken.txt"), "<unreadable>");
  // A buffer that holds nothing is an error here, while printing one succeeds.
  EXPECT_EQ(AttachNamedTextAsFile(session_.get(), db_, note_, source, "none.txt", "Empty"), st::kItemNotFound);
  NoteClose(source);
}

// The hook below is a lambda without captures, so it leaves what it received in a list reached
// through this function.
std::vector<std::string>& Printed() {
  static std::vector<std::string> texts;
  return texts;
}

TEST_F(NamedTextOutTest, PrintPassesEachBlockToTheCollection) {
  Text("one");
  Tagged("x.txt", PieceTag::AttachmentText);
  Text("two");
  int printed = 0;
  // With no hook installed the call reports kNotBuilt, even though the collection is null too.
  EXPECT_EQ(PrintNamedText(session_.get(), nullptr, kBuffer, &printed), lib::kNotBuilt);
  EXPECT_EQ(printed, 0);
  InstallCollectionTextHook([](void* collection, const char* text, std::uint32_t length) -> Status {
    Printed().emplace_back(text, length);
    return collection != nullptr ? st::kOk : lib::kInvalid;
  });
  int collection = 0;
  EXPECT_EQ(PrintNamedText(session_.get(), &collection, kBuffer, &printed), st::kOk);
  // Three blocks were passed on and the value is 1, so it tells whether something was printed, not
  // how much.
  EXPECT_EQ(printed, 1);
  ASSERT_EQ(Printed().size(), 3u);  // every block, the tagged one too
  EXPECT_EQ(Printed()[0], "one");
  EXPECT_EQ(Printed()[2], "two");
  printed = 0;
  EXPECT_EQ(PrintNamedText(session_.get(), &collection, "Empty", &printed), st::kOk);
  EXPECT_EQ(printed, 0);
  // Taken out again, so that the hook does not outlast the test.
  InstallCollectionTextHook(nullptr);
}

}  // namespace
}  // namespace vorta::testing
