// The graphic step of an image resource's creation, which the item class
// reaches through its hooks (item_hooks.h).
#pragma once

#include "platform/core/status.h"

namespace vorta {

class KeldoRTItem;

// Empties the item's "Graphic 1" and appends the picture of the file at
// `sourcePath` (options as AppendGraphic takes them, null for none) to the
// whole item; with `convertBitmaps` its bitmaps are converted after it.
// The append's status.
Status LoadDesignGraphic(KeldoRTItem* item, const char* sourcePath, const char* options, bool convertBitmaps);

}  // namespace vorta
