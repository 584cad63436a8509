// The whole conversion of a page, one of two ways by the first byte's bit
// 16. Without it, any bytes, parsed and cleaned, go through the converter
// into a scratch item's import chain, and every record of the chain must be
// one the body reader takes back, in a chain whose links hold. With it, the
// page goes through AppendHTML into a scratch item over a note's Body, whose
// text is read back. The first byte also chooses the import's round-trip
// support, whether the page is cleaned, whether table options are given and
// whether the input carries the item import's options.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/cleaner_scope.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/script_chunk.h"
#include "htmlimport/context/import_chain.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/entries/import_entries.h"
#include "htmlimport/handlers/element_handlers.h"
#include "htmlimport/styles/css_units.h"
#include "htmlparse/clean/clean_tree.h"
#include "htmlparse/parsers/html_parse.h"
#include "htmlparse/run/cleaner_run.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/streams/cleaner_input.h"
#include "htmlparse/tree/cleaner_tables.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "richtext/engine/install/engine.h"
#include "richtext/engine/walk/op_records.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/writer/record_writer.h"

using namespace vorta;

namespace {

HtmlNode* FindBody(HtmlNode* node) {
  for (HtmlNode* n = node; n != nullptr; n = n->next) {
    if (n->tag == gTags.body) return n;
    if (HtmlNode* found = FindBody(n->content)) return found;
  }
  return nullptr;
}

void CheckChain(const ImportHtmlContext& c) {
  const RecordNode* previous = nullptr;
  for (const RecordNode* n = c.chainHead; n != nullptr; n = n->next) {
    if (n->previous != previous) __builtin_trap();
    if (n->data == nullptr || !ReaderTakes(n->data, n->signature, n->length)) __builtin_trap();
    previous = n;
  }
  if (previous != nullptr && c.chainTail != previous) __builtin_trap();
}

DbHandle Database() {
  static const DbHandle db = fuzz::Database("htmlimport.rzd");
  return db;
}

// The page through the chunk's AppendHTML with the import's options, and
// the item read back.
void ImportIntoItem(const char* page, const char* options) {
  const NoteHandle note = fuzz::ScratchNote(Database());
  {
    fuzz::ItemChunk scratch(note, "Everything");
    if (scratch.chunk() != nullptr) {
      KeldoRTChunk::AppendHTML(scratch.chunk(), "Inline", page, options);
      static char text[1 << 16];
      KeldoRTChunk::GetTextIntoBuffer(scratch.chunk(), nullptr, text, sizeof text, 1, nullptr);
    }
  }
  NoteClose(note);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::ScriptSession();
  InstallOperationEngine();
  InstallHtmlImport();
  Database();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  const fuzz::CleanerRunScope run;
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  if ((choice & 16) != 0) {
    // With bit 8 the text up to the first NUL is the item import's options
    // and the rest its page; else the round-trip bit chooses them.
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t cut = (choice & 8) != 0 ? text.find('\0') : std::string::npos;
    if (cut != std::string::npos) {
      ImportIntoItem(text.c_str() + cut + 1, text.substr(0, cut).c_str());
    } else {
      ImportIntoItem(text.c_str(), (choice & 1) != 0 ? "SupportRoundtrip='Yes'" : "");
    }
    return 0;
  }
  BeginCleanerRun();
  InitCleaner(1);
  auto page = fuzz::Exact(data + 1, size - 1);
  HtmlParse parse;
  const Status parsed = ParseMarkup(
      OpenInputFromString(reinterpret_cast<const char*>(page.get()), static_cast<std::uint32_t>(size - 1)), false,
      &parse);
  if (parsed == 0 && parse.root != nullptr) {
    if ((choice & 2) != 0) CleanDocumentTree(parse.lexer, parse.root);
    KeldoSession* session = fuzz::ScriptSession().data();
    KeldoRTItem item(session, nullptr);
    OperationState* state = CreateOperationState(session);
    if (state == nullptr) std::abort();
    state->item = &item;
    UseDefaultPab(state);
    auto context = std::make_unique<ImportHtmlContext>();
    ImportHtmlContext& c = *context;
    c.session = session;
    c.lexer = parse.lexer;
    c.basePtSize = 10;
    const std::uint8_t sizes[7] = {8, 10, 12, 14, 18, 24, 32};
    std::copy(sizes, sizes + 7, c.sizeTable);
    c.fontStack[0] = FontId{1, 0, 0, 10};
    c.basePabId = 1;
    c.importFlags = 1 | ((choice & 1) != 0 ? import_html::kRoundtripFlag : 0);
    SetDefaultUnitFactors(&c);
    const char* options = (choice & 4) != 0 ? "CellBorder='1d' CellColor='#ff0000' cellspacing='0.05' "
                                              "TableWidth='FIT_TO_WINDOW' BorderColor='blue' PABID='3'"
                                            : "";
    c.options = std::make_unique<char[]>(std::strlen(options) + 1);
    std::memcpy(c.options.get(), options, std::strlen(options) + 1);
    state->writer.importContext = &c;
    HtmlNode* body = FindBody(parse.root);
    ConvertHtmlTree(state, &c, body != nullptr ? body : parse.root->content, 1);
    CheckChain(c);
    state->writer.importContext = nullptr;
    FreeImportChain(&c);
    FreeOperationState(state);
  }
  FreeParse(&parse);
  return 0;
}
