// Listing attachments and the empty ones that carry no file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "files/attach/attach_names.h"
#include "files/attach/attachments.h"
#include "files/disk/files_status.h"
#include "foundation/base/charsets.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

bool IsMimeBody(std::string_view n) {
  return n.size() >= 8 && AsciiStartsWithNoCase(n, "mime") && AsciiEqualNoCase(n.substr(n.size() - 4), ".htm");
}
bool IsEmptyWithoutLetter(const AttachmentMatch& m) {
  return m.desc.fileSize == 0 && (m.nameLength == 0 || !IsAsciiLetter(m.name[m.nameLength - 1]));
}

// "report.001.pdf" -> "report.pdf"; other names unchanged.
void DropNumbering(const char* stored, char* out, std::size_t cap) {
  const std::string_view n(stored);
  const std::size_t last = n.rfind('.');
  const std::size_t prev = last == std::string_view::npos || last == 0 ? std::string_view::npos : n.rfind('.', last - 1);
  if (prev != std::string_view::npos && last - prev == 4 && IsAsciiDigit(n[prev + 1]) && IsAsciiDigit(n[prev + 2]) &&
      IsAsciiDigit(n[prev + 3])) {
    std::snprintf(out, cap, "%.*s%.*s", static_cast<int>(prev), n.data(), static_cast<int>(n.size() - last),
                  n.data() + last);
    return;
  }
  std::snprintf(out, cap, "%s", stored);
}

struct ListContext {
  KeldoSession* session;
  std::uint16_t charsetId;
  bool numbering;
  AttachmentNameNode* head = nullptr;
  AttachmentNameNode* tail = nullptr;
  bool noMemory = false;
};

std::uint16_t Convert(KeldoSession* session, const char* text, char* out, std::uint16_t charsetId) {
  return ConvertToCharset(session, text, static_cast<std::uint16_t>(std::strlen(text)), out, 256, charsetId, 0);
}

bool ListVisit(const AttachmentMatch& m, void* c) {
  auto* l = static_cast<ListContext*>(c);
  if (IsMimeBody({m.name, m.nameLength}) || IsEmptyWithoutLetter(m)) return true;
  auto* node = static_cast<AttachmentNameNode*>(std::calloc(1, sizeof(AttachmentNameNode)));
  if (node == nullptr) {
    l->noMemory = true;
    return false;
  }
  std::snprintf(node->storedName, sizeof node->storedName, "%.255s", m.name);
  const std::uint16_t convertedLen = Convert(l->session, node->storedName, node->storedConverted, l->charsetId);
  if (l->numbering) {
    if (convertedLen > 5)
      DropNumbering(node->storedName, node->displayName, sizeof node->displayName);
    else
      std::memcpy(node->displayName, node->storedName, sizeof node->displayName);
    Convert(l->session, node->displayName, node->displayConverted, l->charsetId);
  }
  (l->tail != nullptr ? l->tail->next : l->head) = node;
  l->tail = node;
  return true;
}

}  // namespace

void FreeAttachmentNames(AttachmentNameNode* list) {
  while (list != nullptr) {
    AttachmentNameNode* next = list->next;
    std::free(list);
    list = next;
  }
}

void RemoveNamedListEntry(AttachmentNameNode** list, std::string_view name) {
  if (list == nullptr) return;
  for (AttachmentNameNode** link = list; *link != nullptr; link = &(*link)->next) {
    AttachmentNameNode* node = *link;
    const bool stored = node->storedName[0] != '\0' && name == node->storedName;
    const bool display = node->displayName[0] != '\0' && name == node->displayName;
    if (!stored && !display) continue;
    *link = node->next;
    std::free(node);
    return;
  }
}

Status CollectAttachmentNames(KeldoSession* session, NoteHandle note, std::uint16_t charsetId,
                              AttachmentNameNode** list, bool numbering) {
  if (list == nullptr) return files_status::kBadArgument;
  *list = nullptr;
  ListContext l{session, charsetId, numbering};
  const Status s = WalkAttachments(note, ListVisit, &l);
  if (l.noMemory) {
    FreeAttachmentNames(l.head);
    return files_status::kNoMemory;
  }
  *list = l.head;
  return s == st::kItemNotFound ? st::kOk : s;
}

namespace {
bool EmptyVisit(const AttachmentMatch& m, void* c) {
  if (!IsEmptyWithoutLetter(m)) return true;
  *static_cast<BlockId*>(c) = m.item;
  return false;
}
bool ListableVisit(const AttachmentMatch& m, void* c) {
  const std::string_view n(m.name, m.nameLength);
  if (IsMimeBody(n) || AsciiEqualNoCase(n, "unchecked.gif") || IsEmptyWithoutLetter(m)) return true;
  *static_cast<bool*>(c) = true;
  return false;
}
}  // namespace

Status RemoveEmptyAttachments(NoteHandle note, bool remove) {
  if (!remove) return st::kOk;
  // One at a time: removing an item may move the blocks after it.
  BlockId item;
  while (WalkAttachments(note, EmptyVisit, &item) == st::kOk)
    if (ItemDeleteBlock(note, item) != st::kOk) break;
  return st::kOk;
}

int HasListableAttachments(NoteHandle note) {
  bool found = false;
  WalkAttachments(note, ListableVisit, &found);
  return found ? 1 : 0;
}

}  // namespace vorta
