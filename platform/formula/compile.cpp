// Compile, decompile, and the view formula calls.
#include <cstring>
#include <vector>

#include "platform/formula/compiled.h"
#include "platform/formula/formula.h"
#include "platform/formula/syntax.h"

namespace vorta {
namespace {

constexpr std::size_t kMaxColumnName = 255;

Status ReadHandle(MemHandle h, CompiledForm* form) {
  if (!MemValid(h)) return st::kBadHandle;
  const std::uint32_t size = MemSize(h);
  const MemLockGuard lock(h);
  if (lock.get() == nullptr) return st::kBadHandle;
  return CompiledParse({lock.as<const std::uint8_t>(), size}, form);
}

Status WriteHandle(MemHandle h, const CompiledForm& form, std::uint16_t* len) {
  std::vector<std::uint8_t> bytes;
  if (Status s = CompiledBuild(form, &bytes); s != st::kOk) return s;
  if (Status s = MemRealloc(h, static_cast<std::uint32_t>(bytes.size())); s != st::kOk) return s;
  const MemLockGuard lock(h);
  if (lock.get() == nullptr) return st::kBadHandle;
  std::memcpy(lock.get(), bytes.data(), bytes.size());
  if (len != nullptr) *len = static_cast<std::uint16_t>(bytes.size());
  return st::kOk;
}

}  // namespace

Status FormulaCompile(const char* text, std::uint16_t length, const char* columnName,
                      MemHandle* compiled, std::uint16_t* compiledLen, std::uint16_t* errorPos) {
  if (compiledLen != nullptr) *compiledLen = 0;
  if (errorPos != nullptr) *errorPos = 0;
  if (compiled == nullptr) return st::kBadArgument;
  *compiled = 0;
  if (text == nullptr && length > 0) return st::kBadArgument;
  if (length > kFormulaMaxText) {
    if (errorPos != nullptr) *errorPos = kFormulaMaxText;
    return st::kFormulaTooLong;
  }
  const std::string_view source(text != nullptr ? text : "", length);
  FormulaProgram program;
  std::uint32_t pos = 0;
  if (Status s = FormulaParse(source, &program, &pos); s != st::kOk) {
    if (errorPos != nullptr) *errorPos = static_cast<std::uint16_t>(pos);
    return s;
  }
  CompiledForm form;
  form.text = std::string(source);
  if (columnName != nullptr) {
    const std::size_t n = std::strlen(columnName);
    if (n == 0 || n > kMaxColumnName) return st::kBadArgument;
    form.hasColumn = true;
    form.columnName.assign(columnName, n);
  }
  return CompiledToHandle(form, compiled, compiledLen);
}

Status FormulaDecompile(const void* compiled, std::uint16_t length, MemHandle* text,
                        std::uint16_t* textLen) {
  if (textLen != nullptr) *textLen = 0;
  if (text == nullptr) return st::kBadArgument;
  *text = 0;
  if (compiled == nullptr) return st::kBadArgument;
  CompiledForm form;
  if (Status s = CompiledParse({static_cast<const std::uint8_t*>(compiled), length}, &form);
      s != st::kOk) {
    return s;
  }
  if (Status s = MemFromBytes(form.text.data(), static_cast<std::uint32_t>(form.text.size()), text);
      s != st::kOk) {
    return s;
  }
  if (textLen != nullptr) *textLen = static_cast<std::uint16_t>(form.text.size());
  return st::kOk;
}

Status FormulaAddSummaryItem(MemHandle selection, std::string_view itemName,
                             std::uint16_t* selectionLen) {
  if (itemName.empty() || itemName.size() > kMaxColumnName) return st::kBadArgument;
  CompiledForm form;
  if (Status s = ReadHandle(selection, &form); s != st::kOk) return s;
  const std::string folded = FormulaFold(itemName);
  for (const auto& e : form.summary) {
    if (FormulaFold(e.name) == folded) {
      if (selectionLen != nullptr) *selectionLen = static_cast<std::uint16_t>(MemSize(selection));
      return st::kOk;
    }
  }
  form.summary.push_back({std::string(itemName), {}});
  return WriteHandle(selection, form, selectionLen);
}

Status FormulaMerge(MemHandle column, MemHandle selection, std::uint16_t* selectionLen) {
  CompiledForm columnForm;
  if (Status s = ReadHandle(column, &columnForm); s != st::kOk) return s;
  if (!columnForm.hasColumn || !columnForm.summary.empty()) return st::kFormulaNoColumnName;
  std::vector<std::uint8_t> columnBytes;
  if (Status s = CompiledBuild(columnForm, &columnBytes); s != st::kOk) return s;
  CompiledForm form;
  if (Status s = ReadHandle(selection, &form); s != st::kOk) return s;
  const std::string folded = FormulaFold(columnForm.columnName);
  CompiledSummaryEntry* entry = nullptr;
  for (auto& e : form.summary) {
    if (FormulaFold(e.name) == folded) entry = &e;
  }
  if (entry == nullptr) {
    form.summary.push_back({columnForm.columnName, {}});
    entry = &form.summary.back();
  }
  entry->formula.assign(columnBytes.begin(), columnBytes.end());
  return WriteHandle(selection, form, selectionLen);
}

}  // namespace vorta
