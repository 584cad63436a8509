// Generated link and attachment addresses as a browser reads them: spaces,
// control bytes and characters beyond ASCII percent-encoded from UTF-8;
// and the absolute addresses a page of a package may link.
#pragma once

#include <string>
#include <string_view>

namespace vorta {

// Every "%XX" escape of `text` as the byte it stands for; a "%" that
// starts none stays. An in-page link's fragment decoded this way names the
// id a browser looks for ("%3Cinit%3E()" names "<init>()").
std::string PercentDecoded(std::string_view text);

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

// An address in the platform set as a page inside a package (a book) may
// link it: an absolute URL of a scheme a reader follows out of the book
// (http, https, ftp, mailto, tel, news, urn), as UrlText writes it, with
// its host in ASCII (a name beyond ASCII in its IDNA form) and "[", "]"
// outside an address literal and every "#" after the first
// percent-encoded. Empty for any other reference: a relative one, a file,
// a script, another scheme, a host that is none.
std::string PackageUrlText(std::string_view platformUrl);

}  // namespace vorta
