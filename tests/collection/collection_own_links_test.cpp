// Links between the documents of an exported collection, through the
// library's own exporters: in the HTML, MHT and EML exports and the EPUB
// package a link to another document of the collection reaches the file,
// message or page the export wrote for it, and the collection's
// QueryLinkData and QueryExportNames events reach the script's handlers.
// The pages are read by html5lib, the messages by Python's email, the
// package by epubcheck and unzip.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "collection/core/object/coll_add.h"
#include "collection/core/object/coll_events.h"
#include "collection/docexport/coll_epub.h"
#include "collection/docexport/coll_html_export.h"
#include "files/disk/disk_dirs.h"
#include "platform/store/core/db.h"
#include "platform/text/xlate.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/para/unid_text.h"
#include "tests/collection/collection_export_fixture.h"
#include "tests/support/run_command.h"

namespace vorta::testing {
namespace {

// A document link names a view; the collection's documents need none.
constexpr char kView[] = "11112222333344445555666677778888";

class CollectionOwnLinks : public CollectionExportTest {
 protected:
  void SetUp() override {
    CollectionExportTest::SetUp();
    // The module installs them when it is loaded.
    InstallCollectionHooks();
    LibraryExporters();
    ASSERT_EQ(CreateDirectoryPath("out"), 1);
    ReplicaId replica;
    ASSERT_EQ(DbReplicaId(db_, &replica), 0);
    char text[kReplicaTextSize];
    replica_ = FormatReplicaId(&replica, text);
    WriteFile(dir_ + "/notiz.txt", "Anhang ΑΒΓ 😀\n");
  }

  // Two stored documents, each linking the other (the first also holding
  // an attachment), added to the collection: their universal id texts.
  void AddLinkedPair() {
    NoteHandle notes[2] = {};
    const char* subjects[2] = {"Erstes Dokument, Grüße", "Второй документ 你好"};
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(NoteCreate(db_, &notes[i]), 0);
      ItemSetText(notes[i], "Subject", ToPlatform(subjects[i]).c_str());
      ASSERT_EQ(NoteUpdate(notes[i], 0), 0);
      char text[kUnidTextSize];
      unids_[i] = FormatNoteUnid(notes[i], text);
    }
    for (int i = 0; i < 2; ++i) {
      KeldoRTItem* item = NewItem(0);
      ASSERT_EQ(ConnectItemToNote(item, notes[i], "Body", 1), 0);
      EnsureDefaultChunk(item);
      KeldoRTChunk* all = item->defaultChunk;
      const std::string text = ToPlatform(std::string("Siehe ") + (i == 0 ? "das zweite" : "das erste") + " — ");
      EXPECT_EQ(KeldoRTChunk::AppendText(all, text.c_str(), static_cast<std::uint32_t>(text.size()), nullptr), 0);
      const std::string label = ToPlatform(i == 0 ? "zum zweiten Ελληνικά" : "к первому 中文");
      EXPECT_EQ(KeldoRTChunk::AppendOrInsertLink(all, label.c_str(), static_cast<std::uint16_t>(label.size()),
                                                 replica_.c_str(), kView, unids_[1 - i].c_str(), nullptr, 0, nullptr,
                                                 0, nullptr, 0, 1),
                0);
      const std::string url = "https://example.org/quelle/" + std::to_string(i + 1);
      EXPECT_EQ(KeldoRTChunk::AppendOrInsertLink(all, "Quelle", 6, url.c_str(), nullptr, nullptr, nullptr, 0, nullptr, 0,
                                                 nullptr, 0, 1),
                0);
      if (i == 0) {
        const std::string path = dir_ + "/notiz.txt";
        EXPECT_EQ(KeldoRTChunk::AppendOrInsertFileAttachment(all, path.c_str(), "notiz.txt", 0, nullptr, 1), 0);
      }
      EXPECT_EQ(KeldoRTItem::Commit(item), 0);
      item->Destroy(1);
      ASSERT_EQ(NoteUpdate(notes[i], 0), 0);
      EXPECT_NE(CollectionAddDocument(c_, notes[i]), 0);
      NoteClose(notes[i]);
    }
  }

  // Counts the collection's events by id; QueryLinkData answers the URL it
  // was asked about under another path, QueryExportNames a path of its own.
  void Handle() {
    rt_.onEvent = [&](void* object, std::uint32_t id, std::uint16_t, RsxValue* args) -> RsxStatus {
      EXPECT_EQ(object, static_cast<RSXBase*>(c_));
      ++events_[id];
      if (id == coll_event::kQueryLinkData) {
        const RsxValue* asked = args[2].v.ref;
        std::string url = asked->type == rsx_type::kString && asked->v.string != nullptr
                              ? ChunkRuntime::Read(asked->v.string)
                              : std::string();
        const std::size_t at = url.find("/quelle/");
        if (at != std::string::npos) url.replace(at, 8, "/beantwortet/");
        AnswerArg(rt_, args[2], url.c_str());
      } else if (id == coll_event::kQueryExportNames) {
        AnswerArg(rt_, args[1], (dir_ + "/out/renamed/notiz.txt").c_str());
        AnswerArg(rt_, args[2], "renamed/notiz.txt");
      }
      return 0;
    };
  }

  // The href values of a page as html5lib reads them, in
  // document order.
  std::vector<std::string> Hrefs(const std::string& page) {
    const std::string path = dir_ + "/page-read.html";
    WriteFile(path, page);
    return PrintedLines("/usr/bin/python3 -c \"import sys,html5lib; "
                        "d=html5lib.parse(open(sys.argv[1],'rb').read(), namespaceHTMLElements=False); "
                        "[print(a.get('href')) for a in d.iter('a') if a.get('href')]\" '" +
                        path + "'");
  }
  // The href values of a message's HTML parts: Python's email reads the
  // message (and must find no defect), html5lib each part.
  std::vector<std::string> MessageHrefs(const std::string& file) {
    return PrintedLines("/usr/bin/python3 -c \"import sys,email,email.policy,html5lib\n"
                        "m=email.message_from_binary_file(open(sys.argv[1],'rb'),policy=email.policy.default)\n"
                        "assert not m.defects, m.defects\n"
                        "for p in m.walk():\n"
                        " assert not p.defects, p.defects\n"
                        " if p.get_content_type()=='text/html':\n"
                        "  d=html5lib.parse(p.get_content(),namespaceHTMLElements=False)\n"
                        "  [print(a.get('href')) for a in d.iter('a') if a.get('href')]\" '" +
                        Host(file) + "'");
  }
  // The lines a reader's command prints; the command must succeed.
  static std::vector<std::string> PrintedLines(const std::string& command) {
    std::string out;
    EXPECT_EQ(test_support::RunCommand(command, &out), 0) << out;
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t nl; (nl = out.find('\n', at)) != std::string::npos; at = nl + 1) lines.push_back(out.substr(at, nl - at));
    return lines;
  }
  static bool Holds(const std::vector<std::string>& list, const std::string& text) {
    for (const std::string& s : list)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
  std::string Entry(const std::string& file, const std::string& name) {
    std::string out;
    test_support::RunCommand("unzip -p '" + Host(file) + "' '" + name + "'", &out);
    return out;
  }

  std::string replica_;
  std::string unids_[2];
  std::map<std::uint32_t, int> events_;
};

// The HTML export writes a file per document named by its universal id: a
// link to the other document names that file.
TEST_F(CollectionOwnLinks, HtmlLinksReachTheOtherDocumentsFile) {
  AddLinkedPair();
  ASSERT_TRUE(HtmlFile("out\\own.html", "", "HTML"));
  for (int i = 0; i < 2; ++i) {
    const std::string name = "out\\own_" + unids_[i] + ".html";
    const std::string page = Read(name);
    ASSERT_FALSE(page.empty()) << name;
    const std::vector<std::string> hrefs = Hrefs(page);
    EXPECT_TRUE(Holds(hrefs, unids_[1 - i] + ".html")) << page;
    for (const std::string& href : hrefs) {
      if (href.find(unids_[1 - i]) != std::string::npos) {
        EXPECT_TRUE(Exists("out\\" + href)) << href;
      }
    }
  }
  EXPECT_TRUE(events_.empty()) << "no handler asked for";
}

TEST_F(CollectionOwnLinks, HtmlExportRaisesTheCollectionsLinkAndNameEvents) {
  AddLinkedPair();
  Handle();
  ASSERT_TRUE(HtmlFile("out\\own.html",
                       "RaiseLinkEvent='URL' RaiseNamesEvent='Attachments' AttachmentHandling='Disk' "
                       "AttachmentDirectory='att' AttachmentURLDirectory='att'",
                       "HTML"));
  EXPECT_EQ(events_[coll_event::kQueryLinkData], 2);
  EXPECT_GE(events_[coll_event::kQueryExportNames], 1);
  const std::vector<std::string> first = Hrefs(Read("out\\own_" + unids_[0] + ".html"));
  EXPECT_TRUE(Holds(first, "https://example.org/beantwortet/1")) << "the handler's answer is the link";
  EXPECT_TRUE(Holds(first, "own_" + unids_[1] + ".html")) << "the document link stays the file's";
  EXPECT_TRUE(Holds(first, "renamed/notiz.txt")) << "the handler's name is the attachment's";
  EXPECT_TRUE(Exists("out\\renamed\\notiz.txt") || Exists(dir_ + "/out/renamed/notiz.txt"));
  const std::vector<std::string> second = Hrefs(Read("out\\own_" + unids_[1] + ".html"));
  EXPECT_TRUE(Holds(second, "https://example.org/beantwortet/2"));
}

// The MHT and EML exports write a message per document, named by its
// universal id: a link to the other document names that message's file,
// and the collection's QueryLinkData answers the links to the web.
TEST_F(CollectionOwnLinks, MhtAndEmlLinksReachTheOtherDocumentsMessage) {
  AddLinkedPair();
  Handle();
  for (const char* extension : {".mht", ".eml"}) {
    SCOPED_TRACE(extension);
    events_.clear();
    const std::string target = std::string("out\\own") + extension;
    const std::string options = "RenderWithForm='No' RaiseLinkEvent='URL'";
    const CollectionMimeTexts texts{"", "HTML", options.c_str(), 0, options.c_str(), 0};
    ASSERT_TRUE(std::string(extension) == ".mht" ? ExportCollectionToMhtFile(c_, target.c_str(), texts, {})
                                                 : ExportCollectionToEmlFile(c_, target.c_str(), texts, {}));
    EXPECT_EQ(events_[coll_event::kQueryLinkData], 2);
    for (int i = 0; i < 2; ++i) {
      const std::string name = "out\\own_" + unids_[i] + extension;
      ASSERT_TRUE(Exists(name)) << name;
      const std::vector<std::string> hrefs = MessageHrefs(name);
      EXPECT_TRUE(Holds(hrefs, "own_" + unids_[1 - i] + extension)) << Read(name);
      EXPECT_TRUE(Holds(hrefs, "https://example.org/beantwortet/" + std::to_string(i + 1))) << Read(name);
      for (const std::string& href : hrefs) {
        if (href.find(unids_[1 - i]) != std::string::npos) {
          EXPECT_TRUE(Exists("out\\" + href)) << href;
        }
      }
    }
  }
}

// In the package a document's page is named by its universal id: a link
// to the other document names that page, and the package passes epubcheck.
TEST_F(CollectionOwnLinks, EpubLinksReachTheOtherDocumentsPage) {
  AddLinkedPair();
  ASSERT_TRUE(ExportCollectionToEpubFile(c_, "out\\own.epub", "XHTML", "RenderWithForm='No'", 0, nullptr, nullptr, nullptr));
  for (int i = 0; i < 2; ++i) {
    const std::string page = Entry("out\\own.epub", "EPUB/xhtml/" + unids_[i] + ".xhtml");
    std::string entries;
    test_support::RunCommand("unzip -Z1 '" + Host("out\\own.epub") + "'", &entries);
    ASSERT_NE(entries.find("EPUB/xhtml/" + unids_[i] + ".xhtml"), std::string::npos) << i << entries;
    EXPECT_NE(page.find("href=\"" + unids_[1 - i] + ".xhtml\""), std::string::npos) << page;
    EXPECT_EQ(page.find("href=\"#_TOP_\""), std::string::npos) << "no link stays on the page itself\n" << page;
  }
  std::string out;
  EXPECT_EQ(test_support::RunCommand(test_support::EpubCheckCommand(Host("out\\own.epub")), &out), 0) << out;
  EXPECT_EQ(test_support::RunCommand("unzip -tq '" + Host("out\\own.epub") + "'", &out), 0) << out;
}

TEST_F(CollectionOwnLinks, EpubExportRaisesTheCollectionsLinkEvent) {
  AddLinkedPair();
  Handle();
  ASSERT_TRUE(ExportCollectionToEpubFile(c_, "out\\events.epub", "XHTML", "RenderWithForm='No' RaiseLinkEvent='URL'", 0, nullptr, nullptr,
                                         nullptr));
  EXPECT_EQ(events_[coll_event::kQueryLinkData], 2);
  const std::string page = Entry("out\\events.epub", "EPUB/xhtml/" + unids_[0] + ".xhtml");
  EXPECT_NE(page.find("https://example.org/beantwortet/1"), std::string::npos) << page;
  EXPECT_NE(page.find("href=\"" + unids_[1] + ".xhtml\""), std::string::npos) << page;
}

// A page of the package that saves its attachment to disk asks the
// collection's QueryExportNames for the file's name: the handler's name is
// the file's, and the link the page holds.
TEST_F(CollectionOwnLinks, EpubExportRaisesTheCollectionsNamesEvent) {
  AddLinkedPair();
  Handle();
  ASSERT_TRUE(ExportCollectionToEpubFile(c_, "out\\names.epub", "XHTML",
                                         "RenderWithForm='No' RaiseNamesEvent='Attachments' AttachmentHandling='Disk' "
                                         "AttachmentDirectory='att' AttachmentURLDirectory='att'",
                                         0, nullptr, nullptr, nullptr));
  EXPECT_EQ(events_[coll_event::kQueryExportNames], 1) << "one attachment";
  const std::string page = Entry("out\\names.epub", "EPUB/xhtml/" + unids_[0] + ".xhtml");
  EXPECT_NE(page.find("href=\"renamed/notiz.txt\""), std::string::npos) << page;
  EXPECT_EQ(Read(dir_ + "/out/renamed/notiz.txt"), "Anhang ΑΒΓ 😀\n");
}

}  // namespace
}  // namespace vorta::testing
