// A "Body" of paragraphs, each a plain run with "&" and "<", a bold run and
// a plain one, stored up to about `bytes` of text: the page the HTML
// benchmarks render and export.
#pragma once

#include <cstddef>
#include <string>

#include "bench/engine/bench_store.h"
#include "bench/engine/stored_body.h"

namespace vorta {

inline Status FillMixedParagraphs(NewBody& body, std::size_t bytes, const std::string& rest) {
  ItemDelete(body.note, "Body", 4);
  StoredBody stored;
  std::size_t made = 0;
  for (int i = 0; made < bytes; ++i) {
    const std::string plain = "Paragraph " + std::to_string(i) + " of the document, with R&D <figures> and ";
    const std::string bold = "a bold phrase";
    stored.Paragraph();
    stored.Run(plain);
    stored.Run(bold, 1);
    stored.Run(rest);
    made += plain.size() + bold.size() + rest.size();
  }
  if (Status s = stored.Store(body.note); s != 0) return s;
  return NoteUpdate(body.note, 1);
}

}  // namespace vorta
