// The copying of each record of another body into a run's output, so that
// it means the same in the target: the record itself (body_records.cpp),
// AppendRow's and AppendResource's rules (body_rows.cpp) and the fields of
// the copied body (body_fields.cpp).
#pragma once

#include <cstdint>

#include "platform/core/status.h"
#include "richtext/engine/walk/body_insert.h"

namespace vorta {

// One source record (memory form) into the output: 0 written or dropped,
// walk::kEnd for a record after the record window, or the failing status.
Status InsertElementRecord(const std::uint8_t* data, std::uint16_t signature, std::uint32_t length,
                           BodyInsertion& insertion);

// The id a source paragraph definition got in this insertion, or 0.
std::uint16_t MappedPabId(const BodyInsertion& insertion, std::uint16_t id);

// AppendRow's rules at a cell record and at the cell's first text run, and
// AppendResource's image options (written records, or the failing status;
// `handled` says whether the record was written by the rule).
Status InsertRowCell(const std::uint8_t* data, std::uint16_t signature, std::uint32_t length,
                     BodyInsertion& insertion);
Status InsertRowText(const std::uint8_t* data, std::uint16_t signature, std::uint32_t length,
                     BodyInsertion& insertion);
// The picture and image header of an image resource under the operation's
// options; false when the record is not one of them (`status` untouched).
bool InsertResourceImageRecord(const std::uint8_t* data, std::uint16_t signature, std::uint32_t length,
                               BodyInsertion& insertion, Status* status);

// A rendered document's field drawn with the document's values (keyword
// choices, colour and time-zone controls) before its records are copied;
// `from` is its BEGIN or its first record.
Status DrawDocumentField(RecordNode* from, BodyInsertion& insertion);

// The fields of a copied body: their records collected and written anew.
Status InsertFieldRecord(const std::uint8_t* data, std::uint16_t signature, std::uint32_t length,
                         BodyInsertion& insertion);

}  // namespace vorta
