#include "files/attach/attach_names.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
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
  const std::string longPdf = std::string(26, 'q').append(".pdf");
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

// A list of nodes named (stored, display), for the removal cases.
AttachmentNameNode* NamedList(const std::vector<std::pair<const char*, const char*>>& names) {
  AttachmentNameNode* head = nullptr;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    auto* node = static_cast<AttachmentNameNode*>(std::calloc(1, sizeof(AttachmentNameNode)));
    std::snprintf(node->storedName, sizeof node->storedName, "%s", it->first);
    std::snprintf(node->displayName, sizeof node->displayName, "%s", it->second);
    node->next = head;
    head = node;
  }
  return head;
}

TEST(AttachmentNameList, RemovesTheFirstNodeOfAName) {
  struct Case {
    const char* name;
    std::vector<std::string> left;  // stored names after the removal
  };
  // Stored names first, display names second; "" matches nothing.
  const std::vector<std::pair<const char*, const char*>> names = {
      {"msg.eml", ""}, {"ATT0001.txt", "notes.txt"}, {"notes.txt", "notes.txt"}, {"", "x.bin"}};
  for (const Case& c : {Case{"msg.eml", {"ATT0001.txt", "notes.txt", ""}},
                        Case{"notes.txt", {"msg.eml", "notes.txt", ""}},  // the first of two, by display name
                        Case{"x.bin", {"msg.eml", "ATT0001.txt", "notes.txt"}},
                        Case{"MSG.EML", {"msg.eml", "ATT0001.txt", "notes.txt", ""}},  // case counts
                        Case{"", {"msg.eml", "ATT0001.txt", "notes.txt", ""}}}) {
    SCOPED_TRACE(c.name);
    AttachmentNameNode* list = NamedList(names);
    RemoveNamedListEntry(&list, c.name);
    std::vector<std::string> left;
    for (const AttachmentNameNode* n = list; n != nullptr; n = n->next) left.emplace_back(n->storedName);
    EXPECT_EQ(left, c.left);
    FreeAttachmentNames(list);
  }
  AttachmentNameNode* empty = nullptr;
  RemoveNamedListEntry(&empty, "a");
  EXPECT_EQ(empty, nullptr);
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
