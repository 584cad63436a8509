// Item values as text, and the parts of list values.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/core/store_internal.h"

namespace vorta::store {

// Entries of a text-list value body (after the type word); false when the
// body is malformed.
bool ParseTextList(std::span<const std::uint8_t> body, std::vector<std::string_view>* entries);
// Builds a text-list body (count, lengths, texts); kListFull past 65,535 bytes.
Status BuildTextList(const std::vector<std::string_view>& entries, std::vector<std::uint8_t>* body);

// A whole value (type word first) as text: texts as they are, list entries
// joined by `sep` (only the first with firstOnly), numbers "%g", time-dates
// in the default text form, note references as 32-digit universal ids.
// False for types without a text form.
bool ValueText(std::span<const std::uint8_t> value, char sep, bool firstOnly, std::string* out);
// The entries of a value as texts (one for a single text, number or time).
bool ValueEntries(std::span<const std::uint8_t> value, std::vector<std::string>* out);

// The text of the first visible item of a name, joined; empty when absent.
std::string NoteItemText(NoteRecord& note, std::string_view name, char sep);

}  // namespace vorta::store
