// The field record builder: the chunk's five field-record buffers (field,
// extension, second extension, embedded control, HTML attributes) filled
// from a field definition, as a new field or as changes to the field
// already in them. The work is done on copies; the buffers change only
// when every formula compiled and every record fits, so a failure leaves
// them as they were.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/base/status.h"
#include "platform/core/status.h"
#include "richtext/chunk/insert/chunk_fields.h"

namespace vorta {

// The builder the chunk's field hook calls; `changes[1]` non-zero lets the
// kind, size and format settings apply.
Status MakeFieldRecords(std::uint32_t isNew, KeldoRTItem* item, const FieldDefinition& field,
                        const std::uint32_t changes[kFieldChangeCount], KeldoRTChunk* chunk);

// The field being built, record by record.
struct FieldWork {
  std::uint8_t field[40] = {};
  std::vector<std::uint8_t> formulas[3];  // default, translation, validation
  std::string name;
  std::string description;
  std::vector<std::uint8_t> choices;
  std::vector<std::uint8_t> extension;   // 0xFFB0, at least its fixed part
  std::vector<std::uint8_t> extension2;  // 0xFFFE, at least its fixed part
  std::uint8_t control[36] = {};
  bool markExtension = false;
  bool markExtension2 = false;
  int multiple = -1;  // -1 unchanged, 0 single, 1 list
  bool isNew = true;
  const char* options = "";
};

// The option's value; false when it is absent.
bool FieldOption(const FieldWork& w, const char* name, std::string* value);

// The kind settings (data type, flags, number and date-time formats) and
// the control size.
Status ApplyFieldKind(FieldWork& w, const FieldDefinition& field);
void ApplyControlSize(FieldWork& w);
// The keyword and security options and the list delimiters.
Status ApplyKeywordOptions(FieldWork& w);

// A formula compiled into `out` (empty when the source is empty).
Status CompileFieldFormula(const char* text, std::uint16_t length, std::vector<std::uint8_t>* out);

}  // namespace vorta
