// Full-text search over the documents of a database.
//
// The index is kept in the database file itself (platform/store/FORMAT.md): the text of
// every document's text items and rich-text runs. Saves and deletes mark
// the note; each search first brings the marked notes' entries up to date. The query language: words and "quoted phrases", all of
// which a document must hold (case ignored; a word matches a whole word).
// The query text only ever reaches the engine as a bound parameter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/ids.h"
#include "platform/core/memory.h"
#include "platform/core/status.h"

namespace vorta {

using FtSearchHandle = std::uint32_t;  // 0 = none

// Search options: only this one, the results as a note-id table.
constexpr std::uint32_t kFtResultsAsTable = 16;

Status FtSearchGet(FtSearchHandle* out);
Status FtSearchRelease(FtSearchHandle search);

// Runs `query` (UTF-8) over the documents of `db`. *table gets a note-id table
// (platform/view/id_table.h; the caller frees it) of the matching
// documents, empty when none matches, at most `limit` ids (0: no limit).
// A query that does not parse gives st::kFtBadQuery and no table; options
// other than kFtResultsAsTable st::kFtBadOptions.
Status FtSearch(DbHandle db, FtSearchHandle search, std::string_view query, std::uint32_t options,
                std::uint16_t limit, MemHandle* table);

// The query in the engine's own syntax: each word and phrase as one quoted
// string, ANDed; terms without a letter or digit are left out.
// st::kFtBadQuery for a query with no term left, an unclosed quote or a
// query over 4,096 bytes.
Status FtTranslateQuery(std::string_view query, std::string* match);

}  // namespace vorta
