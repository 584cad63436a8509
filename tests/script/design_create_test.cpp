#include "script/session/design_create.h"

#include <cstring>
#include <string>
#include <vector>

#include "foundation/elements/colors/colors.h"
#include "platform/store/lookup/design.h"
#include "tests/foundation/data_store_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta {
namespace {

// A stand-in for the item layer: records what it was asked to do.
struct FakeItem {
  bool connected = false;
  DesignKind kind = DesignKind::Form;
  std::string name;
};

struct Calls {
  int created = 0;
  int released = 0;
  std::vector<std::string> graphics;  // "path|options|convert"
  std::vector<std::string> stored;    // "type|path"
  int fileConnects = 0;
  int updates = 0;
  Status graphicStatus = 0;
  Status storeStatus = 0;
  std::string lastPath;
};
Calls g_calls;

FakeItem* Fake(RSXBase* item) { return reinterpret_cast<FakeItem*>(item); }

RSXBase* FakeCreate(KeldoSession*) {
  ++g_calls.created;
  return reinterpret_cast<RSXBase*>(new FakeItem);
}
void FakeRelease(RSXBase* item) {
  ++g_calls.released;
  delete Fake(item);
}
// Connects only when the element is really there.
Status FakeConnect(RSXBase* item, DesignKind kind, const char*, const char* path, const char* name) {
  DbHandle db = 0;
  Status s = DbOpen(path, &db);
  if (s != st::kOk) return s;
  const DesignKindInfo* info = nullptr;
  for (const char* t : {"Form", "Subform", "Page", "Shared Field", "Image Resource", "File Resource"}) {
    if (FindDesignKind(t)->kind == kind) info = FindDesignKind(t);
  }
  NoteId id = 0;
  s = DesignLookup(db, name, std::strcmp(info->pattern, "*") == 0 ? 1024 : 4, info->pattern, &id);
  DbClose(db);
  if (s == st::kOk) {
    Fake(item)->connected = true;
    Fake(item)->kind = kind;
    Fake(item)->name = name;
  }
  return s;
}
Status FakeGraphic(RSXBase*, const char* source, const char* options, bool convert) {
  g_calls.graphics.push_back(std::string(source) + "|" + (options ? options : "<none>") + "|" +
                             (convert ? "convert" : "keep"));
  return g_calls.graphicStatus;
}
Status FakeFileConnect(RSXBase* item, const char* server, const char* path, const char* name) {
  ++g_calls.fileConnects;
  return FakeConnect(item, DesignKind::FileResource, server, path, name);
}
bool FakeIsConnected(RSXBase* item) { return Fake(item)->connected; }
Status FakeStore(RSXBase*, const char* type, const char* path) {
  g_calls.stored.push_back(std::string(type) + "|" + path);
  return g_calls.storeStatus;
}
Status FakeUpdate(RSXBase*) {
  ++g_calls.updates;
  return st::kOk;
}

constexpr DesignElementConnector kFakeConnector{FakeCreate,      FakeRelease,     FakeConnect,
                                                FakeGraphic,     FakeFileConnect, FakeIsConnected,
                                                FakeStore,       FakeUpdate};

class DesignCreateTest : public testing::DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    g_calls = Calls{};
    InstallDesignElementConnector(&kFakeConnector);
    path_ = dir_ + "/design.rzd";
    DbHandle db = NewDb(path_);
    DbClose(db);
  }
  void TearDown() override {
    InstallDesignElementConnector(nullptr);
    DataStoreTest::TearDown();
  }

  // Creates and keeps the item for release at the end of the test.
  FakeItem* Create(const char* kind, std::string name, const char* options, Status* status = nullptr) {
    RSXBase* item = CreateDesignElement(session(), kind, nullptr, path_.c_str(), name, options, status);
    lastName_ = name;
    if (item == nullptr) return nullptr;
    items_.emplace_back(Fake(item));
    return Fake(item);
  }

  // Opens the element's note (0 when missing); the caller closes it.
  NoteHandle OpenElement(const char* kind, const std::string& name) {
    const DesignKindInfo* info = FindDesignKind(kind);
    if (db_ == 0) {
      EXPECT_EQ(DbOpen(path_, &db_), st::kOk);
    }
    NoteId id = 0;
    if (DesignLookup(db_, name, info->noteClass, info->pattern, &id) != st::kOk) return 0;
    NoteHandle note = 0;
    EXPECT_EQ(NoteOpen(db_, id, 0, &note), st::kOk);
    return note;
  }

  static std::vector<std::uint8_t> Info(NoteHandle note) {
    std::uint16_t type = 0;
    BlockId value;
    std::uint32_t len = 0;
    if (ItemInfo(note, "$Info", 5, nullptr, &type, &value, &len) != st::kOk) return {};
    EXPECT_EQ(type, item_type::kComposite);
    const auto* p = static_cast<const std::uint8_t*>(ValueLock(value));
    std::vector<std::uint8_t> bytes(p + 2, p + len);
    ValueUnlock(value);
    return bytes;
  }

  std::string path_;
  std::string lastName_;
  DbHandle db_ = 0;
  std::vector<std::unique_ptr<FakeItem>> items_;
};

TEST_F(DesignCreateTest, EachKindGetsItsItems) {
  struct Case {
    const char* kind;
    const char* name;
    std::uint16_t noteClass;
    const char* flags;
    const char* mime;  // "" for none
    const char* baseItem;
    const char* base;
    const char* version;
  };
  const Case cases[] = {
      {"Form", "Main", 4, "", "", nullptr, nullptr, "8.5.3"},
      {"Subform", "Header", 4, "CUA3", "", nullptr, nullptr, "8.5.3"},
      {"Page", "Home", 4, "C34WQ", "", nullptr, nullptr, "8.5.3"},
      {"Shared Field", "Customer", 1024, "", "", nullptr, nullptr, "8.5.3"},
      {"Image Resource", "img/logo.png", 4, "34CiQ", "image/png", "$ImageNames", "logo.png", "8.5.3"},
      {"Image Resource", "a\\b.GIF", 4, "34CiQ", "image/gif", "$ImageNames", "b.GIF", "8.5.3"},
      {"Image Resource", "dir/", 4, "34CiQ", "", "$ImageNames", "dir/", "8.5.3"},
      {"Image Resource", "p.JPeG", 4, "34CiQ", "image/jpeg", "$ImageNames", "p.JPeG", "8.5.3"},
      {"File Resource", "style.css", 4, "D34C=Q", "", "$FileNames", "style.css", "6"},
      {"File Resource", "web/index.HTML", 4, "345Cg>Q", "text/html", "$FileNames", "index.HTML", "6"},
      {"File Resource", "notes.txt", 4, "345CgQ", "text/plain", "$FileNames", "notes.txt", "6"},
      {"File Resource", "readme", 4, "345CgQ", "", "$FileNames", "readme", "6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.name);
    Status status = 1;
    ASSERT_NE(Create(c.kind, c.name, nullptr, &status), nullptr);
    EXPECT_EQ(status, st::kOk);
    NoteHandle note = OpenElement(c.kind, c.name);
    ASSERT_NE(note, 0u);
    EXPECT_EQ(NoteGetClass(note), c.noteClass);
    EXPECT_EQ(Text(note, "$TITLE"), c.name);
    EXPECT_TRUE(ItemExists(note, "$Flags"));
    EXPECT_EQ(Text(note, "$Flags"), c.flags);
    EXPECT_EQ(Text(note, "$DesignerVersion"), c.version);
    EXPECT_EQ(ItemEntryCount(note, "$DesignerVersion"), 1);
    EXPECT_EQ(ItemExists(note, "$MimeType"), *c.mime != '\0');
    EXPECT_EQ(Text(note, "$MimeType"), c.mime);
    const bool resource = c.baseItem != nullptr;
    EXPECT_EQ(ItemExists(note, "$Info"), !resource);
    EXPECT_EQ(ItemExists(note, "$FileModDT"), resource);
    if (resource) {
      EXPECT_EQ(Text(note, "$FlagsExt"), "D");
      EXPECT_EQ(Text(note, c.baseItem), c.base);
    }
    if (std::strcmp(c.kind, "Image Resource") == 0) {
      double v = -1;
      EXPECT_TRUE(ItemGetNumber(note, "$ImagesWide", &v) && v == 1.0);
      EXPECT_TRUE(ItemGetNumber(note, "$ImagesHigh", &v) && v == 1.0);
      EXPECT_TRUE(ItemGetNumber(note, "$ImagesColorize", &v) && v == 0.0);
    }
    if (!resource) {
      const std::vector<std::uint8_t> want{134, 24, 1, 0, 0x80, 0, 0, 0, 0, 0, 0, 0,
                                           1,   0,  0, 0, 0,    0, 0, 0, 0, 0, 0, 0};
      EXPECT_EQ(Info(note), want);
    }
    NoteClose(note);
  }
  // File resources without a source stay unconnected.
  EXPECT_EQ(g_calls.fileConnects, 0);
  EXPECT_EQ(g_calls.released, 0);
}

TEST_F(DesignCreateTest, ExistingElementIsKeptWithoutOverwrite) {
  ASSERT_NE(Create("Form", "Main", nullptr), nullptr);
  NoteHandle note = OpenElement("Form", "Main");
  ASSERT_NE(note, 0u);
  const NoteId first = NoteGetId(note);
  ASSERT_EQ(ItemSetText(note, "Marker", "kept"), st::kOk);
  ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
  NoteClose(note);

  FakeItem* item = Create("Form", "Main", nullptr);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->connected);
  EXPECT_TRUE(Shown("VORTA: Form 'Main' already exists."));
  note = OpenElement("Form", "Main");
  EXPECT_EQ(NoteGetId(note), first);
  EXPECT_EQ(Text(note, "Marker"), "kept");
  NoteClose(note);

  // Suppressed: no message, same result.
  LogClear();
  MessageSuppression = 1;
  EXPECT_NE(Create("Form", "Main", "Width=3"), nullptr);
  EXPECT_FALSE(LogContains("already exists"));
}

TEST_F(DesignCreateTest, OverwriteRebuildsAFormOnItsNote) {
  ASSERT_NE(Create("Form", "Main", nullptr), nullptr);
  NoteHandle note = OpenElement("Form", "Main");
  const NoteId first = NoteGetId(note);
  ASSERT_EQ(ItemSetText(note, "$Fields", "Customer"), st::kOk);
  ASSERT_EQ(ItemSetText(note, "Customer", "x"), st::kOk);
  ASSERT_EQ(ItemSetText(note, "$Flags", "Q"), st::kOk);
  ASSERT_EQ(ItemSetText(note, "$Body", "old"), st::kOk);
  ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
  NoteClose(note);

  ASSERT_NE(Create("Form", "Main", "Overwrite='Yes' BackgroundColor=Black"), nullptr);
  EXPECT_FALSE(LogContains("already exists"));
  note = OpenElement("Form", "Main");
  ASSERT_NE(note, 0u);
  EXPECT_EQ(NoteGetId(note), first);
  EXPECT_FALSE(ItemExists(note, "Customer"));
  EXPECT_FALSE(ItemExists(note, "$Body"));
  EXPECT_EQ(Text(note, "$Flags"), "");
  EXPECT_EQ(Text(note, "$TITLE"), "Main");
  EXPECT_EQ(Text(note, "$DesignerVersion"), "8.5.3");
  BlockId infoItem;
  ASSERT_EQ(ItemInfo(note, "$Info", 5, &infoItem, nullptr, nullptr, nullptr), st::kOk);
  EXPECT_NE(ItemInfoNext(note, infoItem, "$Info", 5, nullptr, nullptr, nullptr, nullptr), st::kOk);
  // Black: the index in both index words, no colour value.
  std::uint16_t index = 0;
  std::uint32_t rgb = 0;
  ASSERT_EQ(ParseColor("Black", &index, &rgb, nullptr), st::kOk);
  const std::vector<std::uint8_t> info = Info(note);
  ASSERT_EQ(info.size(), kDocumentRecordSize);
  EXPECT_EQ(info[2] | info[3] << 8, index);
  EXPECT_EQ(info[12] | info[13] << 8, index);
  for (std::size_t i = 14; i < kDocumentRecordSize; ++i) EXPECT_EQ(info[i], 0) << i;
  NoteClose(note);
}

TEST_F(DesignCreateTest, OverwriteOfAnImageResourceOnlyDropsItsBody) {
  ASSERT_NE(Create("Image Resource", "pic.gif", nullptr), nullptr);
  NoteHandle note = OpenElement("Image Resource", "pic.gif");
  ASSERT_EQ(ItemSetText(note, "$ImageData", "old"), st::kOk);
  ASSERT_EQ(ItemAppendTextEntry(note, "$ImageData", "older"), st::kOk);
  ASSERT_EQ(ItemSetText(note, "Marker", "kept"), st::kOk);
  ASSERT_EQ(ItemSetText(note, "$ImageNames", "custom"), st::kOk);
  ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
  NoteClose(note);

  ASSERT_NE(Create("Image Resource", "pic.gif", "Overwrite='yes'"), nullptr);
  note = OpenElement("Image Resource", "pic.gif");
  EXPECT_FALSE(ItemExists(note, "$ImageData"));
  EXPECT_EQ(Text(note, "Marker"), "kept");
  EXPECT_EQ(Text(note, "$ImageNames"), "custom");
  EXPECT_EQ(Text(note, "$Flags"), "34CiQ");
  NoteClose(note);
}

TEST_F(DesignCreateTest, BackgroundColourFillsTheColourValue) {
  ASSERT_NE(Create("Page", "Home", "BackgroundColor=#FF8000"), nullptr);
  std::uint16_t index = 0, flags = 1;
  std::uint32_t rgb = 0;
  ASSERT_EQ(ParseColor("#FF8000", &index, &rgb, &flags), st::kOk);
  ASSERT_NE(rgb, 0u);
  NoteHandle note = OpenElement("Page", "Home");
  const std::vector<std::uint8_t> info = Info(note);
  ASSERT_EQ(info.size(), kDocumentRecordSize);
  EXPECT_EQ(info[0], 134);
  EXPECT_EQ(info[2] | info[3] << 8, index);
  EXPECT_EQ(info[12] | info[13] << 8, index);
  EXPECT_EQ(info[14] | info[15] << 8, flags);
  EXPECT_EQ(info[16], rgb & 0xFF);
  EXPECT_EQ(info[17], (rgb >> 8) & 0xFF);
  EXPECT_EQ(info[18], (rgb >> 16) & 0xFF);
  NoteClose(note);
  // A text that is no colour leaves the default record.
  ASSERT_NE(Create("Page", "Other", "BackgroundColor=nocolour"), nullptr);
  note = OpenElement("Page", "Other");
  EXPECT_EQ(Info(note)[2], 1);
  EXPECT_EQ(Info(note)[14], 0);
  NoteClose(note);
}

TEST_F(DesignCreateTest, UrlEncodeRewritesTheName) {
  ASSERT_NE(Create("Image Resource", "My Dir\\pic:1.gif", "URLEncode='Yes'"), nullptr);
  EXPECT_EQ(lastName_, "My+Dir/pic_1.gif");
  NoteHandle note = OpenElement("Image Resource", "My+Dir/pic_1.gif");
  ASSERT_NE(note, 0u);
  EXPECT_EQ(Text(note, "$ImageNames"), "pic_1.gif");
  NoteClose(note);
}

TEST_F(DesignCreateTest, ImageSources) {
  ASSERT_NE(Create("Image Resource", "x.gif", "SourceFile='/img/In.BMP' Width=2"), nullptr);
  ASSERT_NE(Create("Image Resource", "x.bmp", "SourceFile=/img/in.bmp"), nullptr);
  ASSERT_NE(Create("Image Resource", "y.gif", "Width=2"), nullptr);       // no source
  ASSERT_NE(Create("Image Resource", "z.gif", "SourceFile= W=1"), nullptr);  // empty source
  ASSERT_EQ(g_calls.graphics.size(), 2u);
  EXPECT_EQ(g_calls.graphics[0], "/img/In.BMP|SourceFile='/img/In.BMP' Width=2|convert");
  EXPECT_EQ(g_calls.graphics[1], "/img/in.bmp|SourceFile=/img/in.bmp|keep");
}

TEST_F(DesignCreateTest, BarePathIsTheSourceButDoesNotOverwrite) {
  ASSERT_NE(Create("Image Resource", "pic.gif", nullptr), nullptr);
  NoteHandle note = OpenElement("Image Resource", "pic.gif");
  ASSERT_EQ(ItemSetText(note, "$ImageData", "old"), st::kOk);
  ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
  NoteClose(note);

  ASSERT_NE(Create("Image Resource", "pic.gif", "/img/a.bmp"), nullptr);
  EXPECT_TRUE(Shown("VORTA: Image Resource 'pic.gif' already exists."));
  ASSERT_EQ(g_calls.graphics.size(), 1u);
  EXPECT_EQ(g_calls.graphics[0], "/img/a.bmp|<none>|keep");
  note = OpenElement("Image Resource", "pic.gif");
  EXPECT_TRUE(ItemExists(note, "$ImageData"));
  NoteClose(note);
}

TEST_F(DesignCreateTest, UnreadableGraphicIsAnError) {
  g_calls.graphicStatus = st::kIoError;
  Status status = 0;
  EXPECT_EQ(Create("Image Resource", "x.gif", "SourceFile=/missing.gif", &status), nullptr);
  EXPECT_EQ(status, lib::kGraphicNotLoaded);
  EXPECT_EQ(g_calls.released, 1);
}

TEST_F(DesignCreateTest, FileResourceContent) {
  FakeItem* item = Create("File Resource", "readme", "SourceFile=/src/readme.md");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->connected);
  ASSERT_EQ(g_calls.stored.size(), 1u);
  EXPECT_EQ(g_calls.stored[0], "txt|/src/readme.md");
  EXPECT_EQ(g_calls.updates, 1);

  ASSERT_NE(Create("File Resource", "site.CSS", "SourceFile=/s.css OverrideSave='yes'"), nullptr);
  EXPECT_EQ(g_calls.stored.back(), "CSS|/s.css");
  EXPECT_EQ(g_calls.updates, 1);

  ASSERT_NE(Create("File Resource", "short.txt", "/src/short.txt"), nullptr);
  EXPECT_EQ(g_calls.stored.back(), "txt|/src/short.txt");
  EXPECT_EQ(g_calls.updates, 2);

  // Without a source the item comes back unconnected.
  item = Create("File Resource", "blank.txt", "OverrideSave=No");
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->connected);
  EXPECT_EQ(g_calls.fileConnects, 3);

  g_calls.storeStatus = st::kIoError;
  Status status = 0;
  EXPECT_EQ(Create("File Resource", "bad.txt", "SourceFile=/nowhere", &status), nullptr);
  EXPECT_EQ(status, st::kIoError);
  EXPECT_EQ(g_calls.released, 1);
}

TEST_F(DesignCreateTest, Failures) {
  Status status = 0;
  EXPECT_EQ(Create("Outline", "Main", nullptr, &status), nullptr);
  EXPECT_EQ(status, lib::kBadTarget);
  EXPECT_EQ(g_calls.released, 1);
  EXPECT_EQ(CreateDesignElementNote(session(), "form", nullptr, path_.c_str(), "Main", "-U-W",
                                    "$Body", 0, nullptr),
            lib::kBadTarget);
  NoteHandle none = OpenElement("Form", "Main");
  EXPECT_EQ(none, 0u);

  std::string name = "Main";
  const std::string missing = dir_ + "/missing.rzd";
  EXPECT_EQ(CreateDesignElement(session(), "Form", nullptr, missing.c_str(), name, nullptr, &status),
            nullptr);
  EXPECT_NE(status, st::kOk);
  EXPECT_TRUE(Shown("VORTA: Database '" + missing + "' on server '' could not be accessed."));
  EXPECT_EQ(g_calls.released, 2);

  // Without the item layer nothing is created.
  InstallDesignElementConnector(nullptr);
  EXPECT_EQ(CreateDesignElement(session(), "Form", nullptr, path_.c_str(), name, nullptr, &status),
            nullptr);
  EXPECT_NE(status, st::kOk);
}

TEST(DesignNames, ExtensionAndBaseName) {
  EXPECT_EQ(DesignNameExtension("a.b/c.Gif"), ".Gif");
  EXPECT_EQ(DesignNameExtension("readme"), "");
  EXPECT_EQ(DesignBaseName("img/logo.png"), "logo.png");
  EXPECT_EQ(DesignBaseName("a\\b.GIF"), "b.GIF");
  EXPECT_EQ(DesignBaseName("a\\b/c"), "c");
  EXPECT_EQ(DesignBaseName("dir/"), "dir/");
  EXPECT_EQ(DesignBaseName("plain"), "plain");
  EXPECT_EQ(DesignOverwriteFlag(nullptr), 0u);
  EXPECT_EQ(DesignOverwriteFlag(""), 0u);
  EXPECT_EQ(DesignOverwriteFlag("/a/b.gif"), 0u);
  EXPECT_EQ(DesignOverwriteFlag("Overwrite=No"), 0u);
  EXPECT_EQ(DesignOverwriteFlag("Overwrite='YES'"), 1u);
}

}  // namespace
}  // namespace vorta
