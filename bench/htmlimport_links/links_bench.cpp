// The anchor handler, each ratio measured within one run: 10,000 anchors
// of mixed kinds (links to the same note, document links by path, notes
// URLs, attachment links, URL links with their style words, named
// anchors) against 1,000; and one anchor holding 10,000 text nodes against
// one holding 1,000. Only the handler's calls are timed, with the
// converter's close of each link it left open.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/ratio.h"
#include "files/attach/attachments.h"
#include "htmlimport/context/import_chain.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/entries/import_entries.h"
#include "htmlimport/handlers/element_handlers.h"
#include "htmlimport/handlers/image_notes.h"
#include "htmlimport/handlers/text_fonts.h"
#include "htmlparse/parsers/html_parse.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/walk/build_common.h"
#include "richtext/engine/walk/build_link.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/para/unid_text.h"
#include "tests/htmlparse/parse_support.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

using bench::CpuSeconds;
using bench::Ratio;

// A note with one attachment, its item, a chunk and an operation state.
class LinkTarget {
 public:
  // Each step that fails returns early and leaves ready_ false, so callers must check ready()
  // before Convert. The destructor copes with a target that is only partly built.
  LinkTarget() : dir_(test_support::OpenTempStore("links-bench")), session_(test_support::NewSession()) {
    test_support::FreshCleaner();
    InstallHtmlImport();
    if (session_ == nullptr || DbCreate("links.rzd", "Links") != 0 || DbOpen("links.rzd", &db_) != 0) return;
    // The attachment is added and the note saved before its id is formatted below, because the
    // pages link to report.pdf through that id.
    if (NoteCreate(db_, &note_) != 0 || AttachBufferAsFile(db_, note_, "report.pdf", "data", 4) != 0 ||
        NoteUpdate(note_, 0) != 0)
      return;
    FormatNoteUnid(note_, unid_);
    item_ = std::make_unique<KeldoRTItem>(session_.get(), nullptr);
    item_->dbHandle = db_;
    item_->noteHandle = note_;
    chunk_ = std::make_unique<KeldoRTChunk>(session_.get(), nullptr);
    chunk_->item = item_.get();
    state_ = CreateOperationState(session_.get());
    if (state_ == nullptr) return;
    state_->item = item_.get();
    state_->chunk = chunk_.get();
    ready_ = true;
  }
  ~LinkTarget() {
    // The state goes first because it points to the chunk and the item, then the chunk because it
    // points to the item.
    if (state_ != nullptr) FreeOperationState(state_);
    chunk_.reset();
    // The handle is cleared so that the item no longer refers to the note, which is closed by
    // itself two lines below.
    if (item_ != nullptr) item_->noteHandle = 0;
    item_.reset();
    if (note_ != 0) NoteClose(note_);
    session_.reset();
    test_support::CloseTempStore(dir_);
  }
  bool ready() const { return ready_; }
  const char* unid() const { return unid_; }

  // Seconds the handler takes over every a element of the page, or -1.
  double Convert(const std::string& html) {
    auto parse = std::make_unique<test_support::TextParse>(html);
    std::vector<HtmlNode*> anchors;
    // Anchors are gathered before the clock starts, so neither parsing nor the search through the
    // tree is timed. The pointers lead into the parse, which lives until the function returns.
    Anchors(parse->parse.root, &anchors);
    auto context = std::make_unique<ImportHtmlContext>();
    ImportHtmlContext& c = *context;
    c.session = session_.get();
    c.lexer = parse->parse.lexer;
    c.basePtSize = 10;
    c.fontStack[0] = FontId{1, 0, 0, 10};
    c.resolveDoclinks = 1;
    c.autoAttachFiles = 1;
    state_->writer.importContext = &c;
    // A page without anchors counts as failed, so an empty run gives -1 and not a time near zero.
    bool failed = anchors.empty();
    const double start = CpuSeconds();
    {
      const ImportContextScope builders(&c.builder);
      for (HtmlNode* a : anchors) {
        if (Status s = ConvertHtmlAnchor(state_, &c, a, 0); s != 0) {
          // Only the first failing status is printed; the loop still goes through the remaining
          // anchors, and the result is -1 in the end.
          if (!failed) std::fprintf(stderr, "anchor status %u\n", static_cast<unsigned>(s));
          failed = true;
        }
        // The handler may return with a hotspot open. It is closed here, inside the timed part, so
        // the next anchor doesn't start within the previous link.
        if (c.hotspotOpen != 0) CloseImportHotspot(state_, SigHotspotEnd3, 0);
        // What one anchor leaves in the context would carry over to the next, since they all share
        // it, so the flags and the colour text are reset after each.
        c.hotspotOpen = c.skipChildren = c.suppressAnchorText = c.skipNextImage = 0;
        c.fontColourText[0] = '\0';
      }
    }
    const double seconds = CpuSeconds() - start;
    // The state outlives this call while the context does not, so the pointer must be cleared
    // before returning.
    state_->writer.importContext = nullptr;
    // Runs while the context still has its chain, which the next call frees. Both come after the
    // clock has been read.
    FinishImageNotes(&c, false);
    FreeImportChain(&c);
    return failed ? -1 : seconds;
  }

 private:
  static void Anchors(HtmlNode* node, std::vector<HtmlNode*>* out) {
    for (HtmlNode* n = node; n != nullptr; n = n->next) {
      // Nodes without an element name are passed over, but their children are still searched. The
      // name is compared without regard to case.
      if (n->element != nullptr && AsciiEqualNoCase(n->element, "a")) out->push_back(n);
      Anchors(n->content, out);
    }
  }

  std::string dir_;
  std::unique_ptr<KeldoSession> session_;
  DbHandle db_ = 0;
  NoteHandle note_ = 0;
  // Filled with zeros, so unid() gives an empty string when the constructor stops early.
  char unid_[kUnidTextSize] = {};
  std::unique_ptr<KeldoRTItem> item_;
  std::unique_ptr<KeldoRTChunk> chunk_;
  // Freed by hand in the destructor, unlike the members above, which are smart pointers.
  OperationState* state_ = nullptr;
  bool ready_ = false;
};

// The kinds rotate by the anchor's number, so both page sizes have nearly the same mix: 1,000
// anchors give 167 each of the first four kinds and 166 each of the last two, and 10,000 give
// 1,667 and 1,666.
std::string MixedPage(int anchors, const std::string& unid) {
  std::string page = "<html><body><p>";
  for (int i = 0; i < anchors; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 6) {
      case 0: page += "<a href='#s" + n + "'>to section " + n + "</a> "; break;
      case 1:
        // The b element splits the link's text over two text nodes, one of them nested, which the
        // other kinds don't do.
        page += "<a href='/__0123456789ABCDEF.rzd/AAAABBBBCCCCDDDDEEEEFFFF00001111/22223333444455556666777788889999"
                "?OpenDocument' title='Doc " + n + "'>document <b>" + n + "</b></a> ";
        break;
      case 2:
        page += "<a href='notes://server/0123456789ABCDEF/AAAABBBBCCCCDDDDEEEEFFFF00001111'>view " + n + "</a> ";
        break;
      // Uses the id of the target's own note, which makes this link lead to the attachment the
      // constructor stored.
      case 3: page += "<a href='/db.rzd/0/" + unid + "/$File/report.pdf'>Report " + n + "</a> "; break;
      case 4:
        page += "<a href='http://example.org/p" + n + "' target='_blank' style='color:red;font-size:13px;"
                "text-decoration:none;font-weight:bold'>site " + n + "</a> ";
        break;
      default: page += "<a name='s" + n + "'>Section " + n + "</a> "; break;
    }
  }
  return page + "</p></body></html>";
}

std::string LongTextPage(int nodes) {
  std::string page = "<html><body><p><a href='#all'>";
  // Each round adds two text nodes, the numbered word and the b inside its element, so 1,000 nodes
  // take 500 rounds. An odd count is rounded down.
  for (int i = 0; i < nodes / 2; ++i) page.append(1, 'w').append(std::to_string(i)).append(" <b>b</b>");
  return page + "</a></p></body></html>";
}

void BM_MixedAnchors(benchmark::State& state) {
  LinkTarget target;
  if (!target.ready()) {
    state.SkipWithError("no store");
    return;
  }
  // The target has to be ready before the pages are built, as its id is part of the markup.
  const std::string few = MixedPage(1000, target.unid());
  const std::string many = MixedPage(10000, target.unid());
  Ratio(state, [&] { return target.Convert(few); }, [&] { return target.Convert(many); },
        {.ratio = "ratio_10000_to_1000", .first = "anchors_1000_ms", .second = "anchors_10000_ms",
         .failure = "an anchor failed"});
}
BENCHMARK(BM_MixedAnchors)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LinkTextNodes(benchmark::State& state) {
  LinkTarget target;
  if (!target.ready()) {
    state.SkipWithError("no store");
    return;
  }
  // Each page has a single anchor, so Convert times one handler call and the ratio shows how its
  // cost grows with the link's text.
  const std::string few = LongTextPage(1000);
  const std::string many = LongTextPage(10000);
  Ratio(state, [&] { return target.Convert(few); }, [&] { return target.Convert(many); },
        {.ratio = "ratio_10000_to_1000", .first = "nodes_1000_ms", .second = "nodes_10000_ms",
         .failure = "the link failed"});
}
BENCHMARK(BM_LinkTextNodes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vorta

// Defines main, so a program can link only one source file with this line.
BENCHMARK_MAIN();
