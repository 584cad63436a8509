// One a element with any href, name, title and target (and any text)
// through the anchor handler into a scratch record chain of a note that
// holds one attachment. The handler never reads outside its texts, leaves
// its flags and font words in range, writes only into the chain, and
// removes no attachment but a generated icon.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "files/attach/attachments.h"
#include "fuzz/fuzz_support.h"
#include "htmlimport/context/import_chain.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/handlers/element_handlers.h"
#include "htmlimport/handlers/image_notes.h"
#include "htmlimport/handlers/text_fonts.h"
#include "htmlparse/parsers/html_parse.h"
#include "htmlparse/run/cleaner_run.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/streams/cleaner_input.h"
#include "htmlparse/tree/cleaner_tables.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/walk/build_common.h"
#include "richtext/engine/walk/build_link.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"

using namespace vorta;

namespace {

// Parses a small page built around one anchor, swaps the anchor's attributes for those cut from
// the input and runs the handler on it. The database, note, item, chunk and operation state are
// made once and shared by the inputs, while the parse and the import context belong to one input.
// Each run must therefore unhook its context from the shared state and leave no strings in the
// shared chunk. This name is the attachment that must still be there afterwards.
constexpr char kKept[] = "report.pdf";

struct Target {
  DbHandle db = 0;
  NoteHandle note = 0;
  KeldoRTItem* item = nullptr;
  KeldoRTChunk* chunk = nullptr;
  OperationState* state = nullptr;
  char unid[33] = {};
};

// Made on the first call and kept for the process; a failed step aborts. The cleaner is thus set
// up once, not per input.
Target& Scratch() {
  static Target* t = [] {
    auto* s = new Target;
    KeldoSession* session = fuzz::Session();
    BeginCleanerRun();
    InitCleaner(1);
    InstallImportTextFont();
    s->db = fuzz::Database("anchor.rzd");
    if (NoteCreate(s->db, &s->note) != 0) std::abort();
    if (AttachBufferAsFile(s->db, s->note, kKept, "data", 4) != 0 || NoteUpdate(s->note, 0) != 0) std::abort();
    s->item = new KeldoRTItem(session, nullptr);
    s->item->dbHandle = s->db;
    s->item->noteHandle = s->note;
    s->chunk = new KeldoRTChunk(session, nullptr);
    s->chunk->item = s->item;
    s->state = CreateOperationState(session);
    if (s->state == nullptr) std::abort();
    s->state->item = s->item;
    s->state->chunk = s->chunk;
    return s;
  }();
  return *t;
}

// Depth-first search in document order: a node is tested before its content, and its content
// before its next sibling. Recursion grows with nesting only, since siblings are looped over.
HtmlNode* FindAnchor(HtmlNode* node) {
  for (HtmlNode* n = node; n != nullptr; n = n->next) {
    if (n->element != nullptr && std::strcmp(n->element, "a") == 0) return n;
    if (HtmlNode* found = FindAnchor(n->content)) return found;
  }
  return nullptr;
}

// The text as text: markup characters become blanks.
std::string PlainText(std::string text) {
  for (char& c : text)
    if (c == '<' || c == '>' || c == '&') c = ' ';
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  Target& t = Scratch();
  const auto texts = fuzz::Texts(data, size, 5);
  // PlainText keeps the fifth text from opening or closing elements: "a<b>" becomes "a b ". The x
  // and y values are placeholders dropped below, and the image gives the anchor a child besides
  // text.
  const std::string page = "<p><a href='x' name='y'>" + PlainText(texts[4]) + "<img src='/icons/fileatt.gif'></a></p>";
  HtmlParse parse;
  if (ParseMarkup(OpenInputFromString(page.data(), static_cast<std::uint32_t>(page.size())), false, &parse) != 0 ||
      parse.root == nullptr) {
    FreeParse(&parse);
    return 0;
  }
  HtmlNode* anchor = FindAnchor(parse.root);
  if (anchor == nullptr) {
    FreeParse(&parse);
    return 0;
  }
  FreeAttributes(anchor);
  // An empty piece leaves its attribute out, so each presence is reached.
  const char* names[4] = {"href", "name", "title", "target"};
  // tail is the slot the next attribute goes into, so the list keeps the order of names: with only
  // href and title given, title is linked straight after href.
  HtmlAttrValue** tail = &anchor->attributes;
  for (int i = 0; i < 4; ++i) {
    if (texts[i].empty()) continue;
    *tail = NewAttribute(StoreOf(anchor), names[i], texts[i].c_str());
    tail = &(*tail)->next;
  }

  auto context = std::make_unique<ImportHtmlContext>();
  ImportHtmlContext& c = *context;
  c.session = t.state->session;
  c.lexer = parse.lexer;
  c.basePtSize = 10;
  c.fontStack[0] = FontId{1, 0, 0, 10};
  c.resolveDoclinks = 1;
  c.autoAttachFiles = 1;
  std::snprintf(c.basePath, sizeof c.basePath, "%s", "base/db.rzd");
  std::snprintf(c.imageViewName, sizeof c.imageViewName, "%s", "imgview");
  t.state->writer.importContext = &c;
  {
    const ImportContextScope builders(&c.builder);
    ConvertHtmlAnchor(t.state, &c, anchor, 0);
    if (c.hotspotOpen > 1 || c.skipChildren > 1 || c.skipNextImage > 1 || c.suppressAnchorText > 1) std::abort();
    // strnlen gives the full array size when it finds no terminator, so this stops on an
    // unterminated colour text.
    if (strnlen(c.fontColourText, sizeof c.fontColourText) >= sizeof c.fontColourText) std::abort();
    // A hotspot the handler left open is ended while the builder scope still stands and the
    // context is still set.
    if (c.hotspotOpen != 0) CloseImportHotspot(t.state, SigHotspotEnd3, 0);
  }
  // The context dies with this call but the state lives on, so the pointer must go before the next
  // input.
  t.state->writer.importContext = nullptr;
  for (int slot = 0; slot < kResultSlotCount; ++slot)
    if (t.chunk->eventRetStrings[slot] != nullptr) std::abort();
  for (const RecordNode* n = c.chainHead; n != nullptr; n = n->next)
    if (n->data == nullptr && n->length != 0) std::abort();
  FinishImageNotes(&c, false);
  FreeImportChain(&c);
  char kept[sizeof kKept];
  std::memcpy(kept, kKept, sizeof kKept);
  if (AttachmentExists(t.note, kept, sizeof kept, false, false) == 0) std::abort();
  FreeParse(&parse);
  return 0;
}
