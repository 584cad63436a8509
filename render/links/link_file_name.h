// The address part of a link to a database, view or document: the web
// path (replica, view and note ids with their open commands), a path
// relative to the current database, or the name of the file an export
// writes for the linked document.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/base/member_ids.h"
#include "platform/core/status.h"
#include "script/rendering/render_context.h"

namespace vorta {

constexpr std::uint16_t kLinkFileNameKind = chunk_member::kGenerateXML;

// The 40-byte link as ten 32-bit words (replica id 2, view 4, note 4).
struct LinkWords {
  std::uint32_t w[10] = {};
};
LinkWords ReadLinkWords(const std::uint8_t* link);
// Whether the link names a view, a document: an id is absent only when all
// its words are 0, since any one word of a real id may be 0 (the file part
// of a universal id is drawn at random).
bool LinkViewPresent(const LinkWords& link);
bool LinkNotePresent(const LinkWords& link);

// Appends the address to `out`. `fileLink` (may be null) is cleared, then
// set when the render writes files and is not in the PlimLinks= form.
// `plainIds` writes the database as its bare replica id. 0.
Status BuildLinkFileName(const LinkWords& link, std::string* out, std::uint16_t kind, std::uint16_t dialect,
                         const RenderContext* c, std::uint32_t* fileLink, std::uint32_t plainIds);

}  // namespace vorta
