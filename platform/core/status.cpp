#include "platform/core/status.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vorta {
namespace {

// The texts are kept as copies: a module that registered its table may be
// unloaded (a host unloads the library at each script's end), and its
// table with it, while the platform still answers for its statuses.
struct Registry {
  std::unordered_map<Status, std::string> texts;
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
  // The first text of a code stays, so that a view of it handed out before
  // never changes under its holder.
  for (const StatusTextEntry& e : table) registry().texts.try_emplace(e.code, e.text);
}

std::string_view StatusTextView(Status status) {
  const Status code = status & kStatusMask;
  if (const auto it = registry().texts.find(code); it != registry().texts.end()) return it->second;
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
