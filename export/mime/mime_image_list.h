// The image list of a MIME export and the companion item "<name>_M$" that
// holds copies of its pictures, each addressed by an element URL.
#pragma once

#include <vector>

#include "export/mime/mime_state.h"

namespace vorta {

// The built-in icons, in their list order.
void AddBuiltInIcons(std::vector<ImageListNode>* list);
// Appends the note's attached pictures (".jpg", ".jpeg", ".gif", ".png" in
// any case); *found becomes true when one is added. 0, or the walk's
// failure; 1028 without a list.
Status ListImageAttachments(NoteHandle note, bool* found, std::vector<ImageListNode>* list);
// Fills `companion` with the icons of the list (when given) and the
// pictures of `source`, giving each entry its element URL and adding an
// entry per picture of the source. 0, or the failure (257 and error 20026
// when the source's field holds a value that is not rich text).
Status BuildImageElementUrls(KeldoRTItem* source, KeldoRTItem* companion, bool merged, bool* found,
                             std::vector<ImageListNode>* list);

// The set-up's step: with item output (not to a file) the list and, for a
// full export, the companion item; with UseAttachedImages= on any output
// the attached pictures. Failures are logged in the item and the export
// goes on.
void PrepareImageList(MimeState& s);

}  // namespace vorta
