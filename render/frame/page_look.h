// How a document's page looks: its paper colour and its background image.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/ids.h"
#include "script/rendering/render_context.h"

namespace vorta {

struct KeldoSession;
struct ItemBase;

constexpr std::size_t kPaperColorTextSize = 8;  // "#rrggbb" and its NUL

// "#rrggbb" of the note's $PaperColorEx, else of its $PaperColor palette
// index (1 and indexes past the palette are white); "#ffffff" without
// either. A null `out` does nothing.
void GetPaperColor(NoteHandle note, char* out);
// The same colour as a value, red in the low byte.
std::uint32_t GetPaperColorRgb(NoteHandle note);

// Room for the longest background text: a data: URI of an inline picture.
constexpr std::size_t kBackgroundTextSize = 48064;

// 1 with the background image's URL text in `out` (capacity bytes), or 0
// when the document (or else its form `formId`) has no usable background:
// a data: URI of a JPEG, GIF or PNG picture, "cid:_background_image" for
// MIME output of the document's own picture (its data: URI then stored in
// the note as $$BackgroundUsed), or an image resource's reference when that
// resource exists (in the database the reference names, else in the
// note's own). A text that does not fit gives 0, never a cut one.
std::uint32_t GetDocumentBackground(KeldoSession* session, NoteHandle note, NoteId formId, RenderContext* c,
                                    char* out, std::size_t capacity);

// 1 when the item's loaded text holds many characters of non-Latin groups:
// over at most 50 text runs and their first 200 bytes, more than 100 such
// characters or more than 4 runs holding one (the first one with
// `stopAtFirst`). 0 without a default chunk or loaded records.
std::uint32_t HasForeignScriptText(const ItemBase* item, bool stopAtFirst);

}  // namespace vorta
