// The item's conversions from MIME and HTML (script methods 2132, 2133
// and 2136).
//
// ConvertFromMime reads the HTML part of a MIME item of a document named by
// server, path and id and makes it the item's rich text (the item must be
// connected); ConvertFromMimeBackend attaches the item to an existing rich
// text or MIME item of a note handle (20026 for another kind of item);
// ConvertFromHTML reads a rich-text field of the item's note as HTML and
// replaces the item's content with it. Source field names count by their
// first 32 characters. Failures of the conversions are raised.
#pragma once

#include "platform/runtime/rsx.h"

namespace vorta {

class KeldoRTItem;

void ConvertFromMimeMethod(KeldoRTItem* item, RsxMethodCall* call);
void ConvertFromMimeBackendMethod(KeldoRTItem* item, RsxMethodCall* call);
void ConvertFromHtmlMethod(KeldoRTItem* item, RsxMethodCall* call);

}  // namespace vorta
