// richtext/records/chain/writeback/:
// A record chain written back into its note: the items of a name replaced
// without a moment in which the note holds neither the old nor the new ones,
// rich text and MIME parts packed into values, the deferred write-back that
// keeps a changed chain in memory until its stored form is needed, and the
// record layer's per-session state. That state is made on first use and
// freed when the session ends; the store's items hook of the deferred
// write-back is installed with the first waiting chain and taken out with
// the last.
//
// Writing a record chain back into the note.
//
// Rich text: every node converted to stored form and packed into items of
// the ParsedItem's name, each value the type word and at most 49,022 bytes
// in all (a larger record stands in a value of its own), records at even
// offsets. An item kept as MIME: each MIME part segment appended again, an
// HTML part rebuilt from the attached node trees (left as it was when none
// are attached).
//
// The new items replace the items of the name that the note holds: they are
// appended first, and the old ones deleted only when every value was
// written. On a failure the new items are taken out again, the old ones
// stay, the chain is kept and the first failing status is returned. A chain
// that lost records when it was read is refused with its loss status.
#pragma once

#include "platform/core/status.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/record_chain.h"

namespace vorta {

constexpr std::uint32_t kRichTextValueLimit = 49022;  // 65,406 - 16,384
constexpr std::uint32_t kWriteBackBlock = 65406;
constexpr std::uint32_t kMimeRebuildBlock = 63358;

// What a write-back writes: every value, or (rich text) the last value of
// the chain's write-back before, of this scope, and what follows it, when
// the caller knows that since then records were only appended at the
// chain's end (StoredValues): the note's items before it stay.
enum class WriteBackScope { kWholeItem, kChangedTail };

// `item` may be null (then the rich-text form, with scratch space of its own).
Status WriteRecordChainToItem(ParsedItem* parsed, ItemBase* item,
                              WriteBackScope scope = WriteBackScope::kWholeItem);

}  // namespace vorta
