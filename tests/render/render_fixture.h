// A rendering run as the document writer prepares it: a session, options
// parsed into a RenderContext, an output buffer, and a record chain built
// from fixture records. Checks run Debian's Python on the output.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/base/session.h"
#include "render/install.h"
#include "render/base/render_work.h"
#include "richtext/records/chain/core/record_chain.h"
#include "script/rendering/render_context.h"
#include "script/rendering/render_hooks.h"
#include "tests/support/run_command.h"

namespace vorta {

// The caller's doctype and open head; the run writes the rest of the head
// and the body start.
inline constexpr char kHtmlHead[] = "<!DOCTYPE html>\n<html><head><title>t</title>";
inline constexpr char kXhtmlHead[] =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title>";

// Parses strictly and prints the body's text (breaks left out, non-breaking
// spaces as spaces).
inline constexpr char kHtmlText[] = R"(import sys, html5lib
data = open(sys.argv[1], 'rb').read().decode(sys.argv[2])
doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(data)
body = doc.find('body')
sys.stdout.write(''.join(body.itertext()).replace('\xa0', ' '))
)";

class RecordList {
 public:
  // A record with a word signature and a word length before `body`.
  RecordNode* add(std::uint16_t signature, std::string body) {
    auto& data = bytes_.emplace_back();
    data.resize(4);
    data[0] = static_cast<std::uint8_t>(signature);
    data[1] = static_cast<std::uint8_t>(signature >> 8);
    data.insert(data.end(), body.begin(), body.end());
    data[2] = static_cast<std::uint8_t>(data.size());
    data[3] = static_cast<std::uint8_t>(data.size() >> 8);
    return link(signature, data);
  }
  // A record with a byte signature and a byte length (the short form).
  RecordNode* addShort(std::uint8_t signature, std::string body) {
    auto& data = bytes_.emplace_back();
    data.push_back(signature);
    data.push_back(static_cast<std::uint8_t>(body.size() + 2));
    data.insert(data.end(), body.begin(), body.end());
    return link(signature, data);
  }
  RecordNode* link(std::uint16_t signature, std::vector<std::uint8_t>& data) {
    RecordNode& n = nodes_.emplace_back();
    n.signature = signature;
    n.length = static_cast<std::uint32_t>(data.size());
    n.recordNumber = static_cast<std::uint32_t>(nodes_.size());
    n.data = data.data();
    if (nodes_.size() > 1) {
      RecordNode& prev = nodes_[nodes_.size() - 2];
      prev.next = &n;
      n.previous = &prev;
    }
    return &n;
  }
  RecordNode* text(std::string_view platformText, std::uint8_t face = 1, std::uint8_t attrs = 0,
                   std::uint8_t colour = 0, std::uint8_t size = 10) {
    std::string body{static_cast<char>(face), static_cast<char>(attrs), static_cast<char>(colour),
                     static_cast<char>(size)};
    body.append(platformText);
    return add(0xFF85, body);
  }
  RecordNode* paragraph() { return add(0x81, ""); }
  RecordNode* begin(std::uint16_t construct) { return add(0xDD, Word(construct)); }
  RecordNode* end(std::uint16_t construct) { return add(0xDE, Word(construct)); }
  RecordNode* first() { return nodes_.empty() ? nullptr : &nodes_.front(); }
  RecordNode* last() { return nodes_.empty() ? nullptr : &nodes_.back(); }

  static std::string Word(std::uint16_t w) {
    return std::string{static_cast<char>(w), static_cast<char>(w >> 8)};
  }

 private:
  std::deque<std::vector<std::uint8_t>> bytes_;
  std::deque<RecordNode> nodes_;
};

// A paragraph definition; the fields a case does not set keep these values.
struct Pab {
  std::uint16_t id = 1;
  std::uint16_t justify = 0, line = 0, before = 0, after = 0;
  std::uint16_t left = 1440, right = 0, first = 1440;
  std::vector<std::int16_t> tabs;
  std::uint16_t flags = 0;
  std::uint32_t tabKinds = 0;
  std::uint16_t flags2 = 0;
  std::uint16_t leftOffset = 0, leftPercent = 0, firstOffset = 0, firstPercent = 0, rightOffset = 0,
                rightPercent = 0;
};

inline void PutWord(std::string& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<char>(v);
  b[at + 1] = static_cast<char>(v >> 8);
}

// A 92-byte definition record (body offsets are record offsets minus 4).
inline RecordNode* AddPab(RecordList& r, const Pab& p) {
  std::string b(88, '\0');
  auto w = [&](std::size_t recordOffset, std::uint16_t v) { PutWord(b, recordOffset - 4, v); };
  w(4, p.id), w(6, p.justify), w(8, p.line), w(10, p.before), w(12, p.after);
  w(14, p.left), w(16, p.right), w(18, p.first), w(20, static_cast<std::uint16_t>(p.tabs.size()));
  for (std::size_t i = 0; i < p.tabs.size() && i < 20; ++i) w(22 + 2 * i, static_cast<std::uint16_t>(p.tabs[i]));
  w(62, p.flags), w(64, static_cast<std::uint16_t>(p.tabKinds)), w(66, static_cast<std::uint16_t>(p.tabKinds >> 16));
  w(68, p.flags2), w(72, p.leftOffset), w(74, p.leftPercent), w(76, p.firstOffset), w(78, p.firstPercent);
  w(80, p.rightOffset), w(82, p.rightPercent);
  return r.add(0xFF82, b);
}
inline RecordNode* AddRef(RecordList& r, std::uint16_t id) { return r.addShort(0x83, RecordList::Word(id)); }

class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallRenderer();
    session_ = std::make_unique<KeldoSession>();
    ASSERT_EQ(SessionInit(session_.get()), 0);
  }
  void TearDown() override {
    if (context_) FreeRenderContext(session_.get(), context_.get());
    SessionTeardown(session_.get());
    // The pages, checks and pictures a test wrote go with it.
    std::error_code ec;
    if (!TempFolder().empty()) std::filesystem::remove_all(TempFolder(), ec);
    TempFolder().clear();
  }

  // Parses the options and sets the output as the document writer does.
  RenderContext& Prepare(const std::string& options, const char* kind = "HTML", std::uint32_t capacity = 65406) {
    if (context_) FreeRenderContext(session_.get(), context_.get());
    options_ = options;
    context_ = std::make_unique<RenderContext>();
    ParseRenderOptions(session_.get(), context_.get(), 0, 0, kind, options_.c_str(),
                       static_cast<std::uint16_t>(options_.size()), 0, nullptr);
    RenderContext& c = *context_;
    c.run.session = session_.get();
    buffer_.assign(capacity + 1, '\0');
    c.run.outputBuffer = buffer_.data();
    c.run.outputPosition = buffer_.data();
    c.run.outputCapacity = capacity;
    c.run.outputLimit = capacity;
    c.run.faceNames = kFaces;
    c.run.faceNameCount = 5;
    // The item's default text font: face 1, 10 points.
    c.run.baseFont[0] = c.run.itemDefaultFont[0] = 1;
    c.run.baseFont[3] = 10;
    c.run.itemDefaultFont[3] = 10;
    return c;
  }
  // The caller's doctype and head, then the body start.
  void WriteHead(const std::string& head) {
    RenderContext& c = *context_;
    std::memcpy(c.run.outputPosition, head.data(), head.size());
    c.run.outputPosition += head.size();
    *c.run.outputPosition = '\0';
  }
  std::string Pending() const {
    return std::string(context_->run.outputBuffer, context_->run.outputPosition - context_->run.outputBuffer);
  }
  Status Render(RecordList& records, std::uint32_t runMode = 0) {
    context_->run.currentRecord = records.first();
    context_->run.lastRecord = records.last();
    return ProcessXMLStream(context_.get(), 0, 0, runMode);
  }

  // A file of the running test, in a folder of its own that TearDown removes.
  static std::string TempPath(const std::string& name) {
    std::string& folder = TempFolder();
    if (folder.empty()) {
      std::string pattern = ::testing::TempDir() + "vorta_render_XXXXXX";
      if (::mkdtemp(pattern.data()) != nullptr) folder = pattern;
    }
    return folder + "/" + name;
  }
  static std::string& TempFolder() {
    static std::string folder;
    return folder;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void WriteFile(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
  }
  // Runs a Python script with the file as argv[1]; returns its exit status
  // and fills `out` with what it printed.
  static int Python(const std::string& script, const std::string& args, std::string* out) {
    const std::string scriptPath = TempPath("check.py");
    WriteFile(scriptPath, script);
    return Run("/usr/bin/python3 " + scriptPath + " " + args, out);
  }
  // Runs a command; returns its exit status and fills `out` with its output.
  static int Run(const std::string& command, std::string* out) { return test_support::RunCommand(command, out); }
  // Checks XHTML with xmllint against the W3C DTDs (`flags` may add --valid).
  void XmlLint(const std::string& html, const std::string& flags = "") {
    const std::string path = TempPath("page.xhtml");
    WriteFile(path, html);
    std::string out;
    EXPECT_EQ(Run("xmllint --noout --nonet --loaddtd " + flags + " " + path, &out), 0) << out << "\n" << html;
  }

  // Parses the HTML strictly with html5lib and answers the body's text.
  std::string Check(const std::string& html, const char* encoding = "latin-1") {
    const std::string path = TempPath("page.html");
    WriteFile(path, html);
    std::string out;
    EXPECT_EQ(Python(kHtmlText, path + " " + encoding, &out), 0) << out << "\n" << html.substr(0, 2000);
    return out;
  }

  static constexpr const char* kFaces[5] = {"Arial", "Times New Roman", "Courier New", "Symbol", "Courier"};

  std::unique_ptr<KeldoSession> session_;
  std::unique_ptr<RenderContext> context_;
  std::string options_;
  std::string buffer_;
};

}  // namespace vorta
