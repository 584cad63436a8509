// The document's fields computed with a form.
#include "platform/formula/compute_form.h"

#include <span>
#include <string>
#include <vector>

#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/ods/cd_file.h"
#include "platform/store/base/bytes.h"
#include "platform/store/core/item.h"

namespace vorta {
namespace {

using store::GetU16;

constexpr char kBody[] = "$Body";
constexpr std::uint16_t kSigField = 0xFF8A;
constexpr std::uint32_t kFieldFixed = 40;
// Field flags of the field record (offset 4).
constexpr std::uint16_t kEditable = 0x0002;
constexpr std::uint16_t kComputed = 0x0100;
// Item flags of a stored result, from the field's flags.
constexpr std::uint16_t kFieldAuthors = 0x0001, kFieldNames = 0x0004, kFieldReaders = 0x0010,
                        kFieldProtected = 0x0400;

struct Pass {
  NoteHandle document;
  std::uint32_t flags;
  Status firstFailure = 0;
};

std::uint16_t ResultItemFlags(std::uint16_t fieldFlags) {
  std::uint16_t flags = item_flag::kSummary;
  if ((fieldFlags & kFieldAuthors) != 0) flags |= item_flag::kAuthors;
  if ((fieldFlags & kFieldNames) != 0) flags |= item_flag::kNames;
  if ((fieldFlags & kFieldReaders) != 0) flags |= item_flag::kReaders;
  if ((fieldFlags & kFieldProtected) != 0) flags |= item_flag::kProtected;
  return flags;
}

// The formula's result replaces the document's items of the name.
Status Evaluate(NoteHandle document, const std::uint8_t* formula, std::uint16_t length, const std::string& name,
                std::uint16_t fieldFlags) {
  ComputeHandle compute = 0;
  if (Status s = FormulaStart(formula, length, &compute); s != st::kOk) return s;
  MemHandle result = 0;
  std::uint32_t resultLength = 0;
  Status s = FormulaEvaluate(compute, document, &result, &resultLength, nullptr, nullptr, nullptr);
  FormulaEnd(compute);
  if (s != st::kOk) return s;
  const auto* bytes = static_cast<const std::uint8_t*>(MemLock(result));
  if (bytes == nullptr || resultLength < 2) {
    s = st::kBadHandle;
  } else {
    const auto nameLength = static_cast<std::uint16_t>(name.size());
    s = ItemDelete(document, name.c_str(), nameLength);
    if (s == st::kItemNotFound) s = st::kOk;
    if (s == st::kOk)
      s = ItemAppend(document, ResultItemFlags(fieldFlags), name.c_str(), nameLength, GetU16(bytes), bytes + 2,
                     resultLength - 2);
  }
  if (bytes != nullptr) MemUnlock(result);
  MemFree(result);
  return s;
}

// A field record: its default-value formula at 40, then the translation
// and validation formulas, then the name.
Status ComputeField(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length, void* state) {
  if (signature != kSigField || length < kFieldFixed) return st::kOk;
  auto& pass = *static_cast<Pass*>(state);
  const std::uint16_t fieldFlags = GetU16(record + 4);
  const std::uint16_t formulaLength = GetU16(record + 24);
  const std::uint64_t nameAt =
      std::uint64_t{kFieldFixed} + formulaLength + GetU16(record + 26) + GetU16(record + 30);
  const std::uint16_t nameLength = GetU16(record + 32);
  if (formulaLength == 0 || nameLength == 0 || nameAt + nameLength > length) return st::kOk;
  const std::string name(reinterpret_cast<const char*>(record + nameAt), nameLength);
  const bool computed = (fieldFlags & kComputed) != 0;
  const bool takesDefault =
      (pass.flags & kComputeDefaults) != 0 && (fieldFlags & kEditable) != 0 && !ItemExists(pass.document, name);
  if (!computed && !takesDefault) return st::kOk;
  const Status s = Evaluate(pass.document, record + kFieldFixed, formulaLength, name, fieldFlags);
  if (s != st::kOk && pass.firstFailure == st::kOk) pass.firstFailure = s;
  return st::kOk;
}

}  // namespace

Status FormulaComputeWithForm(NoteHandle document, NoteHandle form, std::uint32_t flags) {
  if (document == 0 || form == 0) return st::kBadArgument;
  Pass pass{document, flags};
  BlockId item, value;
  std::uint16_t type = 0;
  std::uint32_t length = 0;
  Status s = ItemInfo(form, kBody, sizeof kBody - 1, &item, &type, &value, &length);
  while (s == st::kOk) {
    if (type == item_type::kComposite) {
      // The value is copied: storing results may move the form's blocks
      // when document and form are one note.
      const auto* bytes = static_cast<const std::uint8_t*>(ValueLock(value));
      std::vector<std::uint8_t> body;
      if (bytes != nullptr) body.assign(bytes, bytes + length);
      ValueUnlock(value);
      const Status walked = EnumerateCdRecords(body, &ComputeField, &pass);
      if (walked != st::kOk && pass.firstFailure == st::kOk) pass.firstFailure = walked;
    }
    s = ItemInfoNext(form, item, kBody, sizeof kBody - 1, &item, &type, &value, &length);
  }
  if (s != st::kItemNotFound) return s;
  return pass.firstFailure;
}

}  // namespace vorta
