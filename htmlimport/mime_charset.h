// The MIME reader's charset option text ("Charset='<name>'"), which the
// text parse reads when its keywords name no encoding. The reader lives in
// a later module and installs its source; until then the text is empty.
#pragma once

namespace vorta {

using MimeCharsetSource = const char* (*)();
void InstallMimeCharsetSource(MimeCharsetSource source);
const char* MimeCharsetOptionText();

}  // namespace vorta
