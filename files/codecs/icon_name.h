// The name an attachment's icon takes in a package, which the package's
// entry, its manifest and the page's link all use.
#pragma once

#include <string>
#include <string_view>

namespace vorta {

// UTF-8 in and out: the last component of the attachment's name ("_" for
// none, "." or ".."), the extension of the file's attached name after it
// when the name ends otherwise, blanks and control characters as "_" (a
// package name holds neither), and ".gif" after all of it, so that names
// that differ only in their extension keep icons of their own.
std::string AttachmentIconName(std::string_view name, std::string_view attachedName);

}  // namespace vorta
