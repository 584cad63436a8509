// Generated link and attachment addresses as a browser reads them: spaces,
// control bytes and characters beyond ASCII percent-encoded from UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace vorta {

// A whole address in the platform set: its reserved characters (":/?#&="
// and the others) and existing "%XX" escapes stay as they are.
std::string UrlText(std::string_view platformUrl);
// One path segment in the platform set (a file name): everything but the
// unreserved characters and "!$&'()*+,;=:@" is percent-encoded, "%", "/",
// "?" and "#" included.
std::string UrlSegmentText(std::string_view platformName);
// A relative path in the platform set: its segments as UrlSegmentText
// gives them, joined by "/".
std::string UrlPathText(std::string_view platformPath);

}  // namespace vorta
