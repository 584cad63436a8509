// Item names, presence marks, placeholders and text runs of a data export.
#include "collection/dataexport/items/export_item_text.h"

#include <algorithm>
#include <cstring>

#include "collection/core/object/coll.h"
#include "collection/dataexport/items/export_item_parts.h"
#include "foundation/base/status.h"
#include "foundation/base/named_buffers.h"
#include "foundation/base/session.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

constexpr std::size_t kPlaceholderMax = 63;

bool IsRichEntryType(std::uint16_t type) { return type == kExportRichTextType || type == kExportMimePartType; }

// Case ignored over the shorter name; a name sorts after the longer names
// that it begins.
int CompareItemNames(std::string_view item, std::string_view listed) {
  const std::size_t n = std::min(item.size(), listed.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char a = AsciiLower(item[i]);
    const char b = AsciiLower(listed[i]);
    if (a != b) return static_cast<unsigned char>(a) < static_cast<unsigned char>(b) ? -1 : 1;
  }
  if (item.size() == listed.size()) return 0;
  return item.size() < listed.size() ? 1 : -1;
}

bool IsXmlNameStart(char c) { return ExportIsLetter(c) || c == '_'; }
bool IsXmlNameChar(char c) { return ExportIsLetterOrDigit(c) || c == '_' || c == '-' || c == '.'; }

// The name as an XML name: '$' becomes '.', a blank '-', any other
// character a reader refuses '_' (a character of another script stays
// whole where it is a name letter).
std::string XmlIdentifier(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size();) {
    const std::string_view ch = name.substr(i, ExportNameCharLength(name.substr(i)));
    const bool first = i == 0;
    i += ch.size();
    const char c = ch[0];
    if (static_cast<unsigned char>(c) >= 0x80) out += IsXmlNameLetter(ch, first) ? ch : "_";
    else if (first ? IsXmlNameStart(c) : IsXmlNameChar(c)) out += c;
    else out += first ? '_' : c == '$' ? '.' : c == ' ' ? '-' : '_';
  }
  return out;
}

// The new entry's identifier: a tag name capitalised, or an XML-safe name.
void NameIdentifier(KeldoSession* session, std::uint16_t mode, std::string_view name, ExportItemDef* entry) {
  if (name[0] >= 'a' && name[0] <= 'z' && (entry->flags & export_flag::kRichText) != 0 &&
      IsKnownTagName(name)) {
    std::string id(name);
    id[0] = AsciiUpper(id[0]);
    entry->identifier = CopyExportText(session, id);
    return;
  }
  if ((mode & export_mode::kXml) == 0 || mode == export_mode::kJson) return;
  const std::string identifier = XmlIdentifier(name);
  if (identifier != name) entry->identifier = CopyExportText(session, identifier);
}

std::string_view ItemValue(KeldoSession* session, NoteHandle note, std::string_view placeholder, bool* joined) {
  char* buffer = session->ConvertText;
  const std::uint16_t room = static_cast<std::uint16_t>(kExportLengthMax + 1);
  std::uint16_t n = ItemGetText(note, placeholder, buffer, room);
  *joined = false;
  if (n == 0) {
    n = ItemGetTextJoined(note, placeholder.substr(2), buffer, room, ';');
    *joined = true;
  }
  return {buffer, n};
}

}  // namespace

void AppendExportEscaped(std::string_view value, bool escapeNewlines, std::size_t capacity, std::string* out) {
  for (char c : value) {
    if (out->size() >= capacity) return;
    switch (c) {
      case '\0':
      case '\n': out->append(escapeNewlines ? "\\\\n" : "<br>"); break;
      case '\t': out->append("\\\\t"); break;
      case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 12: case 13: break;
      case '"':
      case '/':
      case '\\':
        out->push_back('\\');
        out->push_back(c);
        break;
      default: out->push_back(c);
    }
  }
}

Status CollectItemNamesCallback(NoteHandle, BlockId, const char* name, std::uint16_t nameLength, std::uint16_t,
                                std::uint16_t type, BlockId, std::uint32_t valueLength, void* context) {
  auto* block = static_cast<ExportOptionBlock*>(context);
  if (block == nullptr || name == nullptr || nameLength == 0) return 0;
  const std::string_view item(name, nameLength);
  if (block->mainCount >= kExportListMax) return 0;
  if (item[0] == '$' && block->includeSystemItems == 0) return 0;
  if (block->richTextItems == 0 && valueLength >= 2 && IsRichEntryType(type)) return 0;
  ExportItemDef* first = block->main;
  ExportItemDef* last = block->main + block->mainCount;
  ExportItemDef* at = std::lower_bound(first, last, item, [](const ExportItemDef& e, std::string_view n) {
    return CompareItemNames(n, e.name != nullptr ? e.name : "") > 0;
  });
  if (at != last && CompareItemNames(item, at->name != nullptr ? at->name : "") == 0) return 0;
  char* copy = CopyExportText(block->session, item);
  if (copy == nullptr) return lib::kNoMemory;
  std::move_backward(at, last, last + 1);
  *at = ExportItemDef{};
  at->name = copy;
  if (valueLength > 2) {
    at->flags |= export_flag::kPresent;
    if (IsRichEntryType(type)) at->flags |= export_flag::kRichText;
  }
  NameIdentifier(block->session, block->mode, item, at);
  ++block->mainCount;
  return 0;
}

Status MarkItemsPresentInNote(NoteHandle note, ExportOptionBlock* block) {
  if (block == nullptr) return 0;
  for (std::uint16_t i = 0; i < block->mainCount; ++i) {
    ExportItemDef& e = block->main[i];
    if ((e.flags & (export_flag::kPresent | export_flag::kRichText)) != 0 || e.name == nullptr || e.name[0] == '\0')
      continue;
    std::uint16_t type = 0;
    if (ItemInfo(note, e.name, static_cast<std::uint16_t>(std::strlen(e.name)), nullptr, &type, nullptr, nullptr) !=
            0 ||
        type == 0) {
      continue;
    }
    e.flags |= export_flag::kPresent;
    if (IsRichEntryType(type)) e.flags |= export_flag::kRichText;
  }
  return 0;
}

std::uint32_t ExpandFormatBodyPlaceholders(KeldoSession* session, NoteHandle note, char* text,
                                           std::uint32_t capacity, std::uint16_t mode, bool escapeNewlines) {
  if (text == nullptr) return 0;
  const std::size_t length = std::strlen(text);
  if (length >= capacity || note == 0 || session == nullptr) return static_cast<std::uint32_t>(length);
  const bool escape = (mode & (export_mode::kPlainText | export_mode::kHtml)) == 0;
  const std::string_view source(text, length);
  std::string out;
  out.reserve(length);
  std::string value;
  std::size_t i = 0;
  while (i < source.size()) {
    const std::size_t at = source.find("$$", i);
    if (at == std::string_view::npos || out.size() + (source.size() - i) >= capacity) break;
    out.append(source.substr(i, at - i));
    std::size_t end = at + 2;
    while (end < source.size() && end - at < kPlaceholderMax && ExportIsLetterOrDigit(source[end])) ++end;
    if (end == at + 2) {
      out.append("$$");
      i = end;
      continue;
    }
    i = end;
    bool joined = false;
    const std::string_view raw = ItemValue(session, note, source.substr(at, end - at), &joined);
    value.clear();
    if (joined && escape) {
      AppendExportEscaped(raw, escapeNewlines, capacity, &value);
    } else {
      value.assign(raw);
      std::replace(value.begin(), value.end(), '\0', '\n');
    }
    const std::size_t used = out.size() + (source.size() - i);
    const std::size_t room = used + 1 < capacity ? capacity - 1 - used : 0;
    out.append(value, 0, std::min(room, value.size()));
  }
  out.append(source.substr(i));
  if (out.size() >= capacity) out.resize(capacity - 1);
  std::memcpy(text, out.data(), out.size());
  text[out.size()] = '\0';
  return static_cast<std::uint32_t>(out.size());
}

std::int64_t AppendActOnTextRun(KeldoCollection* collection, const char* text, std::uint32_t length) {
  if (collection == nullptr || collection->session() == nullptr) return 0;
  AppendNamedText(collection->session(), length, kActOnTextBuffer, text, 0);
  return 0;
}

std::int64_t AppendActOnText(KeldoCollection* collection, const char* text, std::uint32_t length) {
  return AppendActOnTextRun(collection, text, length);
}

}  // namespace vorta
