// What the data export does around its document loop: the item names of
// an all-items export, the items present, "$$" placeholders in format
// texts, and the collection of rendered text runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "collection/dataexport/items/export_items.h"
#include "platform/store/core/item.h"

namespace vorta {

class KeldoCollection;

// Item value types that count as rich text.
constexpr std::uint16_t kExportRichTextType = 1;
constexpr std::uint16_t kExportMimePartType = 25;

// Appends `value` escaped for a JSON-style text to `out`, stopping once
// `out` holds `capacity` bytes: NUL and LF as "<br>" (or backslash,
// backslash, n with `escapeNewlines`), 1-8, 12 and 13 dropped, TAB as
// backslash, backslash, t, and a backslash before '"', '/' and '\'.
void AppendExportEscaped(std::string_view value, bool escapeNewlines, std::size_t capacity, std::string* out);

// The item-scan callback of an all-items export (context: the option
// block): adds the item's name to the main list, kept in case-insensitive
// order without repeats (a name sorts after the longer names it begins),
// with an identifier where the output kind needs one. 263 when the copy
// fails; 0 otherwise, also for an item left out.
Status CollectItemNamesCallback(NoteHandle note, BlockId item, const char* name, std::uint16_t nameLength,
                                std::uint16_t flags, std::uint16_t type, BlockId value, std::uint32_t valueLength,
                                void* block);

// Marks the main-list entries that the note has, and which are rich text.
Status MarkItemsPresentInNote(NoteHandle note, ExportOptionBlock* block);

// Replaces each "$$Name" of `text` (NUL-terminated, `capacity` bytes of
// room) with the note's value: the item "$$Name" as it is, else the item
// "Name" (list entries joined by ';'), escaped unless the mode is plain
// text or HTML. The result stays below `capacity`; returns its length.
std::uint32_t ExpandFormatBodyPlaceholders(KeldoSession* session, NoteHandle note, char* text,
                                           std::uint32_t capacity, std::uint16_t mode, bool escapeNewlines);

// One text run into the session's "ActOnText" buffer; 0, and nothing
// without a collection or session.
std::int64_t AppendActOnTextRun(KeldoCollection* collection, const char* text, std::uint32_t length);
// The collection's text callback while the data export renders a captured
// rich-text field: each run it is handed goes to "ActOnText".
std::int64_t AppendActOnText(KeldoCollection* collection, const char* text, std::uint32_t length);

}  // namespace vorta
