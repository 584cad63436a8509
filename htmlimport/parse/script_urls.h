// Addresses that would run a script where a reader follows or loads them.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorta {

struct HtmlNode;

// True for an address whose scheme is javascript: or vbscript:, or a
// data: address of an HTML page, read as a browser reads it: ASCII
// controls, blanks, tabs and line ends are no part of it, and letters
// count without regard to case ("\x01Java\nScript:" is one).
bool IsScriptAddress(std::string_view address);

// Drops from the tree, starting at `root`, every link target and source
// (href, src and the other address attributes) that holds a script
// address; the elements and their text stay. Answers how many went.
std::uint32_t DropScriptAddresses(HtmlNode* root);

}  // namespace vorta
