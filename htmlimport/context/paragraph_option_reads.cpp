#include "htmlimport/context/paragraph_option_reads.h"

#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "htmlimport/context/import_context.h"
#include "richtext/records/para/pab_definition.h"

namespace vorta {

// The settings are plain values: their bytes say all of their state.
static_assert(std::is_trivially_copyable_v<ParagraphSettings>);

struct ParagraphOptionReads {
  struct Read {
    ParagraphSettings after;
    Status status = 0;
  };
  // By the settings' bytes before the read followed by the text.
  std::unordered_map<std::string, Read> byStartAndText;
};

void ParagraphOptionReadsDeleter::operator()(ParagraphOptionReads* reads) const { delete reads; }

namespace {

// Enough for the texts of one page; a page of ever new texts starts again.
constexpr std::size_t kMostReads = 4096;

}  // namespace

Status ReadParagraphOptions(ImportHtmlContext* context, KeldoSession* session, const char* text,
                            ParagraphSettings* settings) {
  if (context == nullptr || text == nullptr || settings == nullptr)
    return ParseParagraphOptions(session, text, nullptr, settings);
  if (context->optionReads == nullptr) context->optionReads.reset(new (std::nothrow) ParagraphOptionReads());
  if (context->optionReads == nullptr) return ParseParagraphOptions(session, text, nullptr, settings);
  std::string key(reinterpret_cast<const char*>(settings), sizeof *settings);
  key.append(text);
  auto& reads = context->optionReads->byStartAndText;
  if (const auto found = reads.find(key); found != reads.end()) {
    std::memcpy(static_cast<void*>(settings), &found->second.after, sizeof *settings);
    return found->second.status;
  }
  const Status status = ParseParagraphOptions(session, text, nullptr, settings);
  if (reads.size() >= kMostReads) reads.clear();
  ParagraphOptionReads::Read& read = reads[std::move(key)];
  std::memcpy(static_cast<void*>(&read.after), settings, sizeof *settings);
  read.status = status;
  return status;
}

}  // namespace vorta
