// Files of an earlier store format, brought to the current one on open.
#pragma once

#include "platform/store/store_internal.h"

namespace vorta::store {

// A file of format 1 kept each note's whole body in its row, checked by one
// CRC-32 at its end; the bodies move into slices and the file becomes
// format 2, in one transaction. A body that fails its old check moves as
// it is, so that its note still reads as corrupt.
Status UpgradeFromFormat1(DbRecord& db);

}  // namespace vorta::store
