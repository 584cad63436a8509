#include "script/rendering/render_reader.h"

#include <cstdlib>
#include <cstring>

#include "foundation/base/memory.h"
#include "foundation/base/options.h"

namespace vorta {

bool RenderReader::text(const char* name) const {
  value()[0] = '\0';
  return GetIndexedOption(context->optionNames, context->optionLengths, context->optionCount, name,
                          value()) != 0;
}

void RenderReader::flag(const char* name, std::uint32_t& word, std::uint32_t mask) const {
  word = GetIndexedOptionFlag(context->optionNames, context->optionLengths, context->optionCount, name,
                              value(), mask, word);
}

std::uint32_t RenderReader::yesNo(const char* name, std::uint32_t defaultValue) const {
  return GetIndexedOptionYesNo(context->optionNames, context->optionLengths, context->optionCount, name,
                               value(), defaultValue);
}

void RenderReader::match(const char* name, std::uint32_t& word, std::uint32_t mask, const char* on,
                         const char* off) const {
  word = GetIndexedOptionFlagMatch(context->optionNames, context->optionLengths, context->optionCount,
                                   name, value(), mask, word, on, off);
}

char* RenderReader::dup(const char* name) const {
  return KeldoDupIndexedOption(session, __LINE__, __FILE_NAME__, context->optionIndex(), name);
}

bool RenderReader::store(char*& slot, const char* text) const {
  release(slot);
  slot = KeldoStrDup(session, __LINE__, __FILE_NAME__, text, 0);
  return slot != nullptr;
}

void RenderReader::release(char*& slot) const {
  if (slot != nullptr) KeldoFree(session, __LINE__, __FILE_NAME__, slot);
  slot = nullptr;
}

std::uint32_t LeadingNumber(const char* text) {
  if (text == nullptr) return 0;
  while (*text == ' ') ++text;
  if (*text == '-') return static_cast<std::uint32_t>(std::strtol(text, nullptr, 10));
  return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
}

void DropTrailingSeparator(char* text) {
  std::size_t n = std::strlen(text);
  if (n > 0 && (text[n - 1] == '\\' || text[n - 1] == '/')) text[n - 1] = '\0';
}

}  // namespace vorta
