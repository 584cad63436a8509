// A document rendered through its form into the item: the form's body with
// its subforms expanded, the document's rich-text fields filled in, its
// fields rendered, and the form's paper colour, backgrounds and link
// tables written into the item's note. With "NativeRender=Yes" the
// platform's rendering work handle renders it instead.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

class KeldoRTItem;

constexpr std::uint16_t kSubformNameLimit = 131;

// The "FormulaTrue=" flag word: 0 when absent; else 1, and 0x17F for "all",
// nothing more for "none", otherwise a bit per word the value holds (any
// case): "new" 2, "load" 4, "calc" or "comput" 8, "mail" 16, "save" 32,
// "edit" 64, "this" 256.
std::uint32_t FormulaTrueFlags(const char* options);

// The item's status word after the rendering (0 on success); failures also
// leave their script error in errorToRaise (20014, or 20033 when the
// platform's rendering cannot start).
Status RenderNote(KeldoRTItem* item, NoteHandle note, NoteHandle formNote, const char* options);

// Inlines the subforms of the form body the item is connected to, computing
// the document's fields with the form once per subform met (when a form is
// given). A computed subform is removed; so is a reference inside the body
// that the same subform brought in, directly or through others. The loop
// ends when a reference cannot be removed. 0.
Status ExpandSubforms(KeldoRTItem* item, NoteHandle note, NoteHandle formNote);
Status ExpandSubformsOfNote(KeldoRTItem* item, NoteHandle note);

}  // namespace vorta
