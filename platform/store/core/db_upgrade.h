// Files of an earlier store format, brought to the current one on open.
#pragma once

#include "platform/store/core/store_internal.h"

namespace vorta::store {

// Brings a file of the earlier `format` (1 to 4) to the current one in one
// transaction:
// - format 1 kept each note's whole body in its row, checked by one CRC-32
//   at its end; the bodies move into slices. A body that fails its old
//   check moves as it is, so that its note still reads as corrupt;
// - format 2 kept every slice of a body in note_slices; the first moves
//   into the note's row;
// - format 3 kept the slices after the first under (note, number) with an
//   index of their own, and no body size in the note's row;
// - formats 2 to 4 cut bodies in slices of 4,000 bytes; each body of more
//   than one slice is cut again, but for one that does not read whole,
//   which stays as it is and still reads as corrupt.
Status UpgradeFromFormat(DbRecord& db, int format);

}  // namespace vorta::store
