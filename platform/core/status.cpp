#include "platform/core/status.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <utility>

namespace vorta {
namespace {

// The texts are copied: a table of a library that is unloaded (and loaded
// again, as a host may do) leaves nothing behind that points into it.
struct Registry {
  std::deque<std::pair<Status, std::string>> texts;  // stable: views of them are handed out
};

Registry& registry() {
  static Registry r;
  return r;
}

constexpr std::array kCoreTexts = {
    StatusTextEntry{st::kItemNotFound, "Item not found"},
    StatusTextEntry{st::kNotFound, "Entry not found in index"},
    StatusTextEntry{st::kGraphicSkip, "Record not converted by graphic conversion"},
    StatusTextEntry{st::kBadHandle, "Invalid or closed handle"},
    StatusTextEntry{st::kNoMemory, "Insufficient memory"},
    StatusTextEntry{st::kBadArgument, "Invalid argument"},
    StatusTextEntry{st::kTooLarge, "Value is too large"},
    StatusTextEntry{st::kBufferTooSmall, "Buffer is too small"},
    StatusTextEntry{st::kNotSupported, "Operation not supported"},
    StatusTextEntry{st::kLocked, "Memory handle is still locked"},
    StatusTextEntry{st::kIoError, "File I/O error"},
    StatusTextEntry{st::kUserBreak, "Operation stopped at user's request"},
};

const struct CoreTextsInit {
  CoreTextsInit() { RegisterStatusTexts(kCoreTexts); }
} kCoreTextsInit;

thread_local std::string unknownText;

}  // namespace

void RegisterStatusTexts(std::span<const StatusTextEntry> table) {
  auto& texts = registry().texts;
  for (const StatusTextEntry& e : table) {
    // The first text of a code stands, as the first table's did.
    const auto known = [&](const std::pair<Status, std::string>& t) { return t.first == e.code; };
    if (std::none_of(texts.begin(), texts.end(), known)) texts.emplace_back(e.code, std::string(e.text));
  }
}

std::string_view StatusTextView(Status status) {
  const Status code = status & kStatusMask;
  for (const auto& [known, text] : registry().texts) {
    if (known == code) return text;
  }
  unknownText = "Unknown error (" + std::to_string(code) + ")";
  return unknownText;
}

std::size_t StatusText(Status status, char* buf, std::size_t cap) {
  if (buf == nullptr || cap == 0) return 0;
  const std::string_view text = StatusTextView(status);
  const std::size_t n = std::min(text.size(), cap - 1);
  std::memcpy(buf, text.data(), n);
  buf[n] = '\0';
  return n;
}

}  // namespace vorta
