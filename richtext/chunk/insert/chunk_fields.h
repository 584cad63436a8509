// New form fields at a chunk's target: the definition a script or caller
// gives, the builder that turns it into the field's records in the chunk's
// five field-record buffers, and the buffers' owner.
//
// The builder belongs to the element builders, which sit above the chunk
// class: they install it here. Until then BuildFieldRecords fails with
// lib::kNotBuilt, and no field is added.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

class KeldoRTChunk;
class KeldoRTItem;

// Texts in the platform set; formulas and choices with their lengths.
struct FieldDefinition {
  const char* name = "Untitled";
  const char* type = "Text";
  const char* editType = "Editable";
  const char* defaultFormula = "";
  std::uint16_t defaultLength = 0;
  const char* translation = "";
  std::uint16_t translationLength = 0;
  const char* validation = "";
  std::uint16_t validationLength = 0;
  const char* fontSpec = "";
  const char* choices = "";
  std::uint16_t choicesLength = 0;
  const char* description = "";
  const char* options = "";
};

// The ten change switches of a field build (all 1 for a new field).
constexpr int kFieldChangeCount = 10;

using FieldRecordsBuilderFn = Status (*)(std::uint32_t mode, KeldoRTItem* item, const FieldDefinition& field,
                                         const std::uint32_t changes[kFieldChangeCount], KeldoRTChunk* chunk);
// Installs the builder (null takes it away again).
void InstallFieldRecordsBuilder(FieldRecordsBuilderFn builder);
// The installed builder, or lib::kNotBuilt.
Status BuildFieldRecords(std::uint32_t mode, KeldoRTItem* item, const FieldDefinition& field,
                         const std::uint32_t changes[kFieldChangeCount], KeldoRTChunk* chunk);

// Frees the chunk's five field slots and clears their handles and addresses.
void FreeFieldSlots(KeldoRTChunk* chunk);

// The chunk's five field-record buffers (65,406 zeroed bytes each) for as
// long as the object lives: their only owner, which frees every block and
// clears all five handles and buffer addresses when it ends.
class FieldRecordBlocks {
 public:
  explicit FieldRecordBlocks(KeldoRTChunk* chunk);
  ~FieldRecordBlocks();
  FieldRecordBlocks(const FieldRecordBlocks&) = delete;
  FieldRecordBlocks& operator=(const FieldRecordBlocks&) = delete;
  // 0, or the platform's status of the allocation that failed.
  Status status() const { return status_; }

 private:
  KeldoRTChunk* chunk_;
  Status status_ = 0;
};

// A new field at the chunk's target after the builder has written its
// records: 0, or the failure before the run (the run's status stays in
// the chunk's status). The append mode is the chunk's.
Status AddField(KeldoRTChunk* chunk, const FieldDefinition& field);

}  // namespace vorta
