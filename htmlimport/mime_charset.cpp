/*
 * Serves the charset text through a replaceable function pointer, so callers get a string even
 * when the source returns null.
 */
#include "htmlimport/mime_charset.h"

#include "foundation/base/hook_slot.h"

namespace vorta {

namespace {

const char* NoCharset() { return ""; }

MimeCharsetSource gSource = &NoCharset;

}  // namespace

void InstallMimeCharsetSource(MimeCharsetSource source) { TakeHook(gSource, source); }

const char* MimeCharsetOptionText() {
  const char* text = gSource();
  return text != nullptr ? text : "";
}

}  // namespace vorta
