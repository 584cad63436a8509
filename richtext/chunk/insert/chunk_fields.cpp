// New form fields: the field-record buffers, the builder hook, the
// operation-layer entries AppendField and InsertField and their script
// wrapper (chunk_fields.h).
#include "richtext/chunk/insert/chunk_fields.h"

#include <cstring>
#include <string>
#include <string_view>

#include "foundation/base/session.h"
#include "platform/core/memory.h"
#include "richtext/chunk/insert/chunk_elements.h"
#include "richtext/chunk/object/chunk_args.h"
#include "richtext/chunk/object/chunk_executor.h"
#include "richtext/chunk/object/chunk_wrappers.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_opcodes.h"

namespace vorta {

namespace {

// Adds a form field in three steps: a FieldDefinition is filled from caller or script arguments,
// an installed builder turns it into records in the chunk's side buffers, and the chunk operation
// then runs over those records. AddField is the common path of the direct entries and the script
// wrapper, and it holds the buffers from before the build until after the run. A failure before
// the run comes back as a return value, while the run's own result is left in the chunk's status.
// The append mode decides between appending and inserting.
constexpr std::uint32_t kFieldBlockSize = 65406;
constexpr std::uint32_t kBuildNewField = 1;

// One pointer shared by all chunks. It is read afresh at each build, so installing or removing a
// builder takes effect with the next field.
FieldRecordsBuilderFn gBuilder = nullptr;

// Caps instead of wrapping: a text of 70000 bytes gives 65535, where a bare cast would give 4464.
std::uint16_t ClampLength16(std::size_t length) { return static_cast<std::uint16_t>(length < 65535 ? length : 65535); }

}  // namespace

void InstallFieldRecordsBuilder(FieldRecordsBuilderFn builder) { gBuilder = builder; }

Status BuildFieldRecords(std::uint32_t mode, KeldoRTItem* item, const FieldDefinition& field,
                         const std::uint32_t changes[kFieldChangeCount], KeldoRTChunk* chunk) {
  // This failure makes AddField stop before the operation runs, so a missing builder never leaves
  // a half-made field.
  if (gBuilder == nullptr) return lib::kNotBuilt;
  return gBuilder(mode, item, field, changes, chunk);
}

// Fills the slots in order and stops at the first failure, which is kept in status_ and not
// thrown. The object therefore counts as built and its destructor still runs. The slots must be
// empty on entry, because their old handles are overwritten without being freed.
FieldRecordBlocks::FieldRecordBlocks(KeldoRTChunk* chunk) : chunk_(chunk) {
  ChunkSideRecord* side = chunk->side;
  if (side == nullptr) {
    status_ = lib::kNoMemory;
    return;
  }
  for (int i = 0; i < kFieldRecordCount && status_ == 0; ++i) {
    MemHandle handle = 0;
    status_ = MemAlloc(kMemTypeDefault, kFieldBlockSize, &handle);
    if (status_ != 0) break;
    void* data = MemLock(handle);
    if (data == nullptr) {
      // The handle is not in a slot yet, so the destructor would not find it; it has to be freed
      // here.
      MemFree(handle);
      status_ = lib::kNoMemory;
      break;
    }
    std::memset(data, 0, kFieldBlockSize);
    // A handle is stored only once its block is locked. FreeFieldSlots relies on this when it
    // unlocks each non-zero handle before freeing it.
    side->fieldRecordHandles[i] = handle;
    side->fieldRecordBuffers[i] = data;
  }
}

void FreeFieldSlots(KeldoRTChunk* chunk) {
  ChunkSideRecord* side = chunk != nullptr ? chunk->side : nullptr;
  if (side == nullptr) return;
  for (int i = 0; i < kFieldRecordCount; ++i) {
    if (side->fieldRecordHandles[i] != 0) {
      MemUnlock(side->fieldRecordHandles[i]);
      MemFree(side->fieldRecordHandles[i]);
    }
    // Clearing the slot makes a second call harmless and leaves no address of a freed block
    // behind.
    side->fieldRecordHandles[i] = 0;
    side->fieldRecordBuffers[i] = nullptr;
  }
}

// Also cleans up after a partial start: if the third allocation failed, the first two slots are
// freed and the empty ones are skipped.
FieldRecordBlocks::~FieldRecordBlocks() { FreeFieldSlots(chunk_); }

Status AddField(KeldoRTChunk* chunk, const FieldDefinition& field) {
  if (chunk == nullptr) return lib::kMissing;
  // Must stay in scope until the function returns, since both the builder and the operation below
  // use these buffers.
  const FieldRecordBlocks blocks(chunk);
  if (blocks.status() != 0) return blocks.status();
  std::uint32_t changes[kFieldChangeCount];
  for (std::uint32_t& change : changes) change = 1;
  // The field operation reads what the builder wrote: without records
  // there is no field to add.
  const Status built = BuildFieldRecords(kBuildNewField, chunk->item, field, changes, chunk);
  if (built != 0) return built;
  // Cleared so that what the chunk's status holds afterwards comes from this run and not from an
  // earlier one.
  chunk->status = 0;
  // Only the name and the font specification travel as arguments; the rest of the definition has
  // to be in the records by now.
  ExecuteChunkOperation(chunk, op::kAppendField, 0, 0, 0, 0, field.name, field.fontSpec, nullptr, nullptr);
  return 0;
}

Status KeldoRTChunk::AppendField(KeldoRTChunk* chunk, const char* name, const char* type, const char* editType,
                                 const char* defaultFormula, std::uint16_t defaultLength, const char* translation,
                                 std::uint16_t translationLength, const char* validation,
                                 std::uint16_t validationLength, const char* fontSpec, const char* choices,
                                 std::uint16_t choicesLength, const char* description, const char* options) {
  FieldDefinition field;
  field.name = TextOrDefault(name, "Untitled");
  field.type = TextOrDefault(type, "Text");
  field.editType = TextOrDefault(editType, "Editable");
  field.defaultFormula = defaultFormula != nullptr ? defaultFormula : "";
  // A length counts only together with its text. A null formula passed with length 12 becomes an
  // empty text of length 0, so nothing is read past the empty literal. The other three text and
  // length pairs follow the same rule.
  field.defaultLength = defaultFormula != nullptr ? defaultLength : 0;
  field.translation = translation != nullptr ? translation : "";
  field.translationLength = translation != nullptr ? translationLength : 0;
  field.validation = validation != nullptr ? validation : "";
  field.validationLength = validation != nullptr ? validationLength : 0;
  field.fontSpec = fontSpec != nullptr ? fontSpec : "";
  field.choices = choices != nullptr ? choices : "";
  field.choicesLength = choices != nullptr ? choicesLength : 0;
  field.description = description != nullptr ? description : "";
  field.options = options != nullptr ? options : "";
  return AddField(chunk, field);
}

Status KeldoRTChunk::InsertField(KeldoRTChunk* chunk, const char* name, const char* type, const char* editType,
                                 const char* defaultFormula, std::uint16_t defaultLength, const char* translation,
                                 std::uint16_t translationLength, const char* validation,
                                 std::uint16_t validationLength, const char* fontSpec, const char* choices,
                                 std::uint16_t choicesLength, const char* description, const char* options) {
  if (chunk == nullptr) return lib::kMissing;
  // The mode is read from the chunk during the run, so it must be set before the call. Afterwards
  // it is put to kAppendAfter whatever the outcome, and whatever it was before.
  chunk->appendMode = kInsertBefore;
  const Status status = AppendField(chunk, name, type, editType, defaultFormula, defaultLength, translation,
                                    translationLength, validation, validationLength, fontSpec, choices,
                                    choicesLength, description, options);
  chunk->appendMode = kAppendAfter;
  return status;
}

// AppendField(Fieldname, FieldType?, EditType?, DefaultFormula?,
// InputTranslation?, InputValidation?, FontSpecs?, Choices?, Description?,
// Properties?): formulas and choices go in the platform set.
Status WrapAppendOrInsertField(KeldoRTChunk* chunk, RsxMethodCall* call) {
  FieldDefinition field;
  field.name = TextOrDefault(ConvertArgText(chunk, 1, ChunkArg(call, 0), nullptr), "Untitled");
  field.type = TextOrDefault(ConvertArgText(chunk, 2, ChunkArg(call, 1), nullptr), "Text");
  field.editType = TextOrDefault(ConvertArgText(chunk, 3, ChunkArg(call, 2), nullptr), "Editable");
  // Holds copies of the three formulas and the choices. The definition points into these strings,
  // so they must outlive AddField.
  std::string platform[4];
  const int platformArgs[4] = {3, 4, 5, 7};
  for (int i = 0; i < 4; ++i) {
    std::uint32_t length = 0;
    // Argument slots are the argument's index plus one. The last round reads argument 7 into slot
    // 8, hence the extra 1; slot 7 belongs to the font specification.
    const char* text = ConvertArgText(chunk, 4 + i + (i == 3 ? 1 : 0), ChunkArg(call, platformArgs[i]), &length);
    if (text != nullptr) platform[i].assign(text, length);
  }
  field.defaultFormula = platform[0].c_str();
  field.defaultLength = ClampLength16(platform[0].size());
  field.translation = platform[1].c_str();
  field.translationLength = ClampLength16(platform[1].size());
  field.validation = platform[2].c_str();
  field.validationLength = ClampLength16(platform[2].size());
  field.choices = platform[3].c_str();
  field.choicesLength = ClampLength16(platform[3].size());
  field.fontSpec = TextOrDefault(ConvertArgText(chunk, 7, ChunkArg(call, 6), nullptr), "");
  field.description = TextOrDefault(ConvertArgText(chunk, 9, ChunkArg(call, 8), nullptr), "");
  field.options = TextOrDefault(ConvertArgText(chunk, 10, ChunkArg(call, 9), nullptr), "");
  const Status status = AddField(chunk, field);
  // FinishContentCall judges by the chunk's status, so a failure from before the run has to be
  // copied there. On 0 the run's own status is left alone.
  if (status != 0) chunk->status = status;
  // Comes after AddField because the name, type, font and other plain texts in the definition
  // still point at the converted arguments.
  ReleaseChunkArgs(chunk, 1, 10);
  return FinishContentCall(chunk);
}

}  // namespace vorta
