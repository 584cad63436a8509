/*
 * Converts ids between their stored words and fixed-width hex text. Parsing tries the accepted
 * forms in turn, namely empty text, the none word, a JSON object and plain digits, and assigns the
 * output only after a form has been read completely. Formatting lays down zeros first and then
 * overwrites them, so a failed lookup still leaves a terminated, all-zero text.
 */
#include "richtext/records/para/unid_text.h"

#include <cjson/cJSON.h>

#include <cstring>

#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"

namespace vorta {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads `words` groups of 8 hex digits; false on a short text or a non-digit.
bool ReadHexWords(const char* text, std::uint32_t* words, int count) {
  for (int w = 0; w < count; ++w) {
    std::uint32_t value = 0;
    for (int i = 0; i < 8; ++i) {
      const int digit = HexValue(text[w * 8 + i]);  // stops at the terminator
      if (digit < 0) return false;
      value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    words[w] = value;
  }
  return true;
}

// Eight upper-case hex digits of `value` at `out` (the data export writes
// one id per document).
void WriteHexWord(std::uint32_t value, char* out) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Digits are filled from the right, so 0x1A becomes "0000001A".
  for (int i = 7; i >= 0; --i, value >>= 4) out[i] = kDigits[value & 0xF];
}

// Compares just the first six characters, so text behind the word is ignored.
bool IsNoneWord(const char* text) {
  static constexpr char kNone[] = "*NONE*";
  for (int i = 0; i < 6; ++i)
    if (text[i] == '\0' || AsciiUpper(text[i]) != kNone[i]) return false;
  return true;
}

// Digits from a JSON object's "@unid" member: 1 set, 0 refused, -1 no member.
int UnidFromJson(Unid* out, const char* text) {
  cJSON* root = cJSON_Parse(text);
  // Text that does not parse is refused outright, whereas an object without a usable member gives
  // -1 and leaves the decision to the caller's allowEmpty.
  if (root == nullptr) return 0;
  int result = -1;
  // The members are walked by hand to match the name without regard to case. The first one holding
  // a string decides, even if its digits are bad.
  for (const cJSON* member = root->child; member != nullptr; member = member->next) {
    if (member->string == nullptr || !AsciiEqualNoCase(member->string, "@unid")) continue;
    if (!cJSON_IsString(member) || member->valuestring == nullptr) continue;
    std::uint32_t w[4];
    result = ReadHexWords(member->valuestring, w, 4) ? 1 : 0;
    if (result == 1) *out = Unid{{w[1], w[0], w[3], w[2]}};
    break;
  }
  // The member's string belongs to the tree, so the tree is released only after the digits have
  // been read.
  cJSON_Delete(root);
  return result;
}

}  // namespace

std::uint32_t ParseUnid(Unid* out, const char* text, bool allowEmpty, bool allowNone,
                        bool allowJson) {
  if (out == nullptr) return 0;
  if (text == nullptr || *text == '\0') {
    if (!allowEmpty) return 0;
    *out = Unid{};
    return 1;
  }
  if (allowNone && IsNoneWord(text)) {
    *out = Unid{};
    return 1;
  }
  if (allowJson && *text == '{') {
    const int found = UnidFromJson(out, text);
    if (found >= 0) return static_cast<std::uint32_t>(found);
    if (!allowEmpty) return 0;
    *out = Unid{};
    return 1;
  }
  // The digits go into a local array first, so a bad digit cannot leave a half-written id.
  // Characters after the 32nd digit are not examined.
  std::uint32_t w[4];
  if (!ReadHexWords(text, w, 4)) return 0;
  *out = Unid{{w[1], w[0], w[3], w[2]}};
  return 1;
}

std::uint32_t ParseReplicaId(ReplicaId* out, const char* text, bool allowEmpty, bool allowNone) {
  if (out == nullptr) return 0;
  if (text == nullptr || *text == '\0') {
    if (!allowEmpty) return 0;
    *out = ReplicaId{};
    return 1;
  }
  if (allowNone && IsNoneWord(text)) {
    *out = ReplicaId{};
    return 1;
  }
  std::uint32_t w[2];
  if (!ReadHexWords(text, w, 2)) return 0;
  *out = ReplicaId{{w[1], w[0]}};
  return 1;
}

char* FormatUnid(const Unid* unid, char* buffer) {
  if (buffer == nullptr) return nullptr;
  std::memset(buffer, '0', 32);
  buffer[32] = '\0';
  if (unid == nullptr) return buffer;
  // The printed order swaps the words within each half, as parsing does: text starting
  // "0000000100000002" has w[1] = 1 and w[0] = 2.
  const std::uint32_t words[] = {unid->w[1], unid->w[0], unid->w[3], unid->w[2]};
  for (int w = 0; w < 4; ++w) WriteHexWord(words[w], buffer + 8 * w);
  return buffer;
}

char* FormatNoteUnid(NoteHandle note, char* buffer) {
  if (buffer == nullptr) return nullptr;
  // The zeros are in place before the lookup, so a null handle or a failed read needs no handling
  // of its own.
  FormatUnid(nullptr, buffer);
  if (note == 0) return buffer;
  OriginatorId originator;
  if (NoteGetHeader(note, NoteMember::Originator, &originator) == 0) FormatUnid(&originator.unid, buffer);
  return buffer;
}

char* FormatUnidOfNoteId(DbHandle db, NoteId noteId, char* buffer) {
  if (buffer == nullptr) return nullptr;
  FormatUnid(nullptr, buffer);
  if (db == 0) return buffer;
  Unid unid;
  if (UnidFromNoteId(db, noteId, &unid) == 0) FormatUnid(&unid, buffer);
  return buffer;
}

char* FormatReplicaId(const ReplicaId* replica, char* buffer) {
  if (buffer == nullptr) return nullptr;
  std::memset(buffer, '0', 16);
  buffer[16] = '\0';
  if (replica == nullptr) return buffer;
  WriteHexWord(replica->w[1], buffer);
  WriteHexWord(replica->w[0], buffer + 8);
  return buffer;
}

}  // namespace vorta
