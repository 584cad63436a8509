// The session and the body lookup the import benches share.
#pragma once

#include "foundation/base/session.h"
#include "htmlimport/entries/import_entries.h"
#include "htmlparse/tree/html_node.h"
#include "htmlparse/tree/tag_dictionary.h"

namespace vorta::bench {

// One session with the HTML import installed, made on first use.
inline KeldoSession* ImportSession() {
  static KeldoSession* session = [] {
    auto* s = new KeldoSession();
    SessionInit(s);
    InstallHtmlImport();
    return s;
  }();
  return session;
}

// The first body element in document order.
inline HtmlNode* FindBodyElement(HtmlNode* node) {
  for (HtmlNode* n = node; n != nullptr; n = n->next) {
    if (n->tag == gTags.body) return n;
    if (HtmlNode* b = FindBodyElement(n->content)) return b;
  }
  return nullptr;
}

}  // namespace vorta::bench
