// The HTML attribute record of an element, from the options' keys of one
// prefix.
#include "richtext/engine/walk/html_attribute_record.h"

#include <cstring>
#include <span>

#include "foundation/base/le_bytes.h"
#include "foundation/base/options.h"
#include "foundation/elements/properties/option_readers.h"
#include "foundation/elements/properties/record_fields.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/records/chain/writer/record_writer.h"

namespace vorta {

Status AppendHtmlAttributeRecord(KeldoSession* session, RecordWriter* writer, std::uint16_t signature,
                                 const char* prefix, const char* options, OptionTextSet set) {
  // A character of the host's set takes at most half as many bytes again
  // in the platform's.
  constexpr std::uint32_t kRoom = html_attr::kFixedSize + html_attr::kCount * (kOptionValueMax * 3 / 2 + 1) + 2;
  RecordBlock block(session, kRoom);
  std::uint8_t* record = block.data();
  if (record == nullptr) return lib::kNoMemory;
  std::memset(record, 0, html_attr::kFixedSize);
  PutU16(record, 0, signature);
  PutU16(record, html_attr::kLength, html_attr::kFixedSize);
  // One byte stays free for the pad.
  if (ReadHtmlAttributeOptions(session, std::span<std::uint8_t>(record, kRoom - 1), prefix, options, set) == 0) return 0;
  std::uint16_t length = GetU16(record, html_attr::kLength);
  if ((length & 1) != 0) record[length++] = 0;
  PutU16(record, html_attr::kLength, length);
  return AppendRecord(record, signature, length, writer);
}

}  // namespace vorta
