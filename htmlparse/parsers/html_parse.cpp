/*
 * Runs one parse from input stream to node tree and hands back the stream, lexer and tree in one
 * HtmlParse, or, on failure, an emptied one with everything freed.
 */
#include "htmlparse/parsers/html_parse.h"

#include "foundation/base/status.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/streams/cleaner_input.h"
#include "htmlparse/tree/parsers.h"

namespace vorta {

Status ParseMarkup(CleanerInput* input, bool xml, HtmlParse* out) {
  *out = HtmlParse{};
  out->input = input;
  if (input == nullptr) return lib::kNoMemory;
  ClearCleanerFailure();
  out->lexer = NewLexer(input);
  if (out->lexer != nullptr) {
    out->root = xml ? ParseXMLDocument(out->lexer) : ParseDocument(out->lexer);
  }
  // The flag is tested as well, since a parser can return a root over a partial tree.
  if (CleanerFailed() || out->root == nullptr) {
    FreeParse(out);
    ClearCleanerFailure();
    return lib::kNoMemory;
  }
  return 0;
}

void FreeParse(HtmlParse* parse) {
  FreeNode(parse->root);
  FreeLexer(parse->lexer);
  CleanerFree(parse->input);
  *parse = HtmlParse{};
}

}  // namespace vorta
