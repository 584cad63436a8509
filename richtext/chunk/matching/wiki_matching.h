// Wiki matching's compose action (wiki_matching.cpp; the call itself is
// ChunkWikiMatching in chunk_ops.h).
#pragma once

#include <string>
#include <string_view>

namespace vorta {

// A formula-language string literal of `text` (backslash and double quote
// escaped).
std::string FormulaLiteral(std::string_view text);

// The action formula of a compose hotspot: compose a document of `form`
// in the database (the server and path as literals joined by ":", or a
// server beginning with "@" as the formula expression it is), go to its
// Subject field and type `subject` there.
std::string WikiComposeFormula(std::string_view server, std::string_view filePath, std::string_view form,
                               std::string_view subject);

}  // namespace vorta
