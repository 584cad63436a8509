// Compound text: rich text built from pass-through text and from notes
// rendered through a form, written into an item of a note.
//
// Pass-through text goes into text runs byte for byte; texts added one
// after another with the same font share one run, so a bracketed piece
// "[<...]" handed over in several parts reads back as one run. The line
// delimiter names how the text ends its lines ("\r\n" or none); the text
// keeps them, since the renderer reads it raw.
//
// A note rendered through a form gives the form's "$Body" records, each
// field replaced by the note's value of that field: a text run of its text
// (list entries joined by ", ") in the field's font, or, for a rich-text
// field, the note's own records of that item. Form 0 means the note's own
// form: the form its "Form" item names, else the database's default form.
// With no form at all the note's "Body" records are taken as they are.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

using CompoundTextHandle = std::uint32_t;  // 0 = none

struct ComposeFont {
  std::uint8_t face = 1;
  std::uint8_t attributes = 0;  // 0x01 bold, 0x02 italic, ...
  std::uint8_t colour = 0;
  std::uint8_t size = 10;       // points
};

// Starts a builder on item `itemName` of `note` (the note stays the
// caller's). st::kComposeItemName for an empty name or one over 255 bytes.
Status CompoundTextCreate(NoteHandle note, std::string_view itemName, CompoundTextHandle* out);
// Adds pass-through text; `lineDelimiter` is "\r\n" or empty.
Status CompoundTextAddText(CompoundTextHandle handle, std::string_view text, const ComposeFont& font,
                           std::string_view lineDelimiter);
// Adds `document` rendered through `form` (0: its own form). A form or
// body whose records do not parse gives st::kComposeBadRecords and adds
// nothing.
Status CompoundTextAddRenderedNote(CompoundTextHandle handle, NoteHandle document, NoteHandle form);
// Writes the item into its note (replacing the items of that name) and
// ends the builder. On failure the builder stays for CompoundTextDiscard.
Status CompoundTextClose(CompoundTextHandle handle);
// Ends the builder without writing.
Status CompoundTextDiscard(CompoundTextHandle handle);

// The rendering work handle: a builder under the names of the rendering
// calls. Finish writes the item and keeps the handle; free ends it.
using RenderWorkHandle = CompoundTextHandle;
Status RenderWorkCreate(NoteHandle note, std::string_view itemName, RenderWorkHandle* out);
Status RenderWorkRenderNote(RenderWorkHandle handle, NoteHandle document, NoteHandle form);
Status RenderWorkFinish(RenderWorkHandle handle);
Status RenderWorkFree(RenderWorkHandle handle);

}  // namespace vorta
