#include "files/attach_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/files/attach_fixture.h"

namespace vorta::testing {
namespace {

using AttachmentNames = AttachmentTest;

TEST_F(AttachmentNames, CopiesUnderAFreeName) {
  struct Case {
    std::vector<std::string> inTarget;
    std::string name;
    std::string expected;
  };
  const std::string longPdf = std::string(26, 'q') + ".pdf";
  const Case cases[] = {
      {{}, "photo.jpg", "photo.jpg"},
      {{"photo.jpg", "photo_2.jpg"}, "photo.jpg", "photo_3.jpg"},
      {{longPdf}, longPdf, "att2.pdf"},
      {{"name"}, "name", "name_2"},
  };
  for (const Case& c : cases) {
    NoteHandle source = NewNote(db_, "Memo");
    NoteHandle target = NewNote(db_, "Memo");
    const std::string bytes = Pattern(40000);
    Attach(c.name, bytes, source);
    for (const auto& n : c.inTarget) Attach(n, "old", target);
    char out[kCopyNameCap] = {};
    EXPECT_EQ(CopyAttachmentUniqueName(db_, source, target, c.name.c_str(), out), st::kOk) << c.name;
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(Content(c.expected, target), bytes);
    NoteClose(source);
    NoteClose(target);
  }
}

TEST_F(AttachmentNames, CopyOfACompressedAttachmentKeepsItsContent) {
  NoteHandle target = NewNote(db_, "Memo");
  const std::string bytes(50000, 'c');
  AttachCompressed("c.txt", bytes);
  char out[kCopyNameCap] = {};
  ASSERT_EQ(CopyAttachmentUniqueName(db_, note_, target, "C.TXT", out), st::kOk);
  EXPECT_EQ(Content("c.txt", target), bytes);
  EXPECT_EQ(CopyAttachmentUniqueName(db_, note_, target, "none", out), 1028);
  NoteClose(target);
}

TEST_F(AttachmentNames, CopyIsRefusedWhenEveryNameIsTaken) {
  NoteHandle target = NewNote(db_, "Memo");
  Attach("f", "1");
  Attach("f", "x", target);
  for (int n = 2; n <= 999; ++n) Attach("f_" + std::to_string(n), "", target);
  char out[kCopyNameCap] = {};
  EXPECT_NE(CopyAttachmentUniqueName(db_, note_, target, "f", out), st::kOk);
  EXPECT_EQ(Names(target).size(), 999u);
  NoteClose(target);
}

TEST_F(AttachmentNames, ListsDisplayNamesAndNeverRemoves) {
  for (const char* n : {"report.001.pdf", "report.01.pdf", "report.0001.pdf", "a.b", "mimeBody.htm"}) Attach(n, "x");
  Attach("data.1", "");
  Attach("data.txt", "");
  AttachmentNameNode* list = nullptr;
  ASSERT_EQ(CollectAttachmentNames(session_.get(), note_, 171, &list, true), st::kOk);
  std::vector<std::string> display, stored;
  for (auto* n = list; n != nullptr; n = n->next) {
    display.push_back(n->displayName);
    stored.push_back(n->storedConverted);
  }
  FreeAttachmentNames(list);
  EXPECT_EQ(display, (std::vector<std::string>{"report.pdf", "report.01.pdf", "report.0001.pdf", "a.b", "data.txt"}));
  EXPECT_EQ(stored[0], "report.001.pdf");
  EXPECT_EQ(Names().size(), 7u);
  EXPECT_EQ(CollectAttachmentNames(session_.get(), note_, 171, nullptr, true), 257);
  EXPECT_EQ(RemoveEmptyAttachments(note_, false), st::kOk);
  EXPECT_EQ(Names().size(), 7u);
  EXPECT_EQ(RemoveEmptyAttachments(note_, true), st::kOk);
  EXPECT_EQ(Names().size(), 6u);
}

TEST_F(AttachmentNames, TellsWhetherAnyAttachmentIsListable) {
  Attach("mimeBody.htm", "x");
  Attach("UNCHECKED.GIF", "x");
  Attach("data.1", "");
  EXPECT_EQ(HasListableAttachments(note_), 0);
  Attach("data.txt", "");
  EXPECT_EQ(HasListableAttachments(note_), 1);
}

}  // namespace
}  // namespace vorta::testing
