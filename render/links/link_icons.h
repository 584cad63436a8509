// Link icons: which of the five icons a doclink shows, where its image
// comes from (a setting, the server's or a local icon path, a MIME part,
// or a built-in image saved once per run or inlined), and its img tag.
#pragma once

#include <cstdint>
#include <string>

#include "script/rendering/render_context.h"

namespace vorta {

enum class LinkIconKind : std::uint8_t { kDatabase = 0, kView = 1, kDoclink = 2, kAnchor = 3, kBroken = 4, kNone = 5 };

struct LinkIconChoice {
  LinkIconKind kind = LinkIconKind::kNone;
  std::string source;
  bool chosen = false;  // a source was chosen (else the default doclink path)
};

// What the doclink handler knows of the target.
struct LinkIconTarget {
  bool hasLink = false;
  bool documentPart = false, viewPart = false;
  bool relative = false;
  bool noteUnidSet = false, viewUnidSet = false;  // the link names a document, a view
  bool hasAnchor = false;
};

// May save a built-in image under the image directory and mark it saved.
LinkIconChoice ChooseLinkIcon(RenderContext* c, const LinkIconTarget& target);

// The img tag at the output position, plain or in the accessible form
// (an alt text), followed by `closing`.
void WriteLinkIconTag(RenderContext* c, bool accessible, const LinkIconChoice& choice, const char* closing);

// The built-in image of a kind, as base64 text.
const char* BuiltInLinkIcon(LinkIconKind kind);

}  // namespace vorta
