// Links and pictures on a page inside a package (an EPUB book): a reader
// follows a reference only to a member of the package or to an absolute
// URL, so the page keeps those alone. A link that leads nowhere is left
// out and its text stays; a picture from outside the package becomes a
// link to it, or its text.
#pragma once

#include <string>
#include <string_view>

#include "render/base/render_work.h"
#include "script/rendering/render_context.h"

namespace vorta {

// The href of a link to the page's own anchor named by `fragment`
// (platform text): "#" and the anchor's id, when the fragment as given or
// with its escapes decoded names one (as a browser looks the id up: a
// javadoc link "#%3Cinit%3E()" names "<init>()"); empty otherwise.
std::string PackageFragmentHref(RenderContext* c, RenderWork* work, std::string_view fragment);

// The href the page writes for a link's `url` (platform text): an
// absolute URL a reader follows (PackageUrlText), or PackageFragmentHref
// of its fragment; empty otherwise.
std::string PackageHref(RenderContext* c, RenderWork* work, std::string_view url);

}  // namespace vorta
