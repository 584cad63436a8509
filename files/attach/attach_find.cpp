// Finding attachments: the "$FILE" walk and the questions asked of it.
#include <cstdio>
#include <cstring>
#include <span>

#include "files/attach/attachments.h"
#include "files/disk/files_status.h"
#include "platform/core/log.h"
#include "platform/ods/ods.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "platform/text/charset_ids.h"
#include "platform/text/converter.h"

namespace vorta {

namespace {

constexpr char kFileItem[] = "$FILE";
constexpr std::uint16_t kFileItemLen = 5;

// Reads the descriptor and name of one value; false for a value that does
// not hold them.
bool ReadMatch(BlockId value, std::uint32_t valueLen, AttachmentMatch* out) {
  const auto* p = static_cast<const std::uint8_t*>(ValueLock(value));
  if (p == nullptr) return false;
  bool ok = false;
  if (valueLen >= 2) {
    std::span<const std::uint8_t> rest(p + 2, valueLen - 2);
    if (OdsReadBounded(rest, ods::kFileObject, &out->desc, 1) == st::kOk &&
        out->desc.nameLength <= rest.size() && out->desc.nameLength < kAttachmentNameCap) {
      out->nameLength = out->desc.nameLength;
      std::memcpy(out->name, rest.data(), out->nameLength);
      out->name[out->nameLength] = '\0';
      ok = true;
    }
  }
  ValueUnlock(value);
  return ok;
}

}  // namespace

bool AttachmentNameEquals(std::string_view stored, std::string_view wanted) {
  return AsciiEqualNoCase(stored, wanted);
}

Status WalkAttachments(NoteHandle note, AttachmentVisitFn fn, void* context) {
  AttachmentMatch m;
  BlockId item, value;
  std::uint32_t valueLen = 0;
  Status s = ItemInfo(note, kFileItem, kFileItemLen, &item, nullptr, &value, &valueLen);
  while (s == st::kOk) {
    m.item = item;
    if (ReadMatch(value, valueLen, &m) && !fn(m, context)) return st::kOk;
    s = ItemInfoNext(note, item, kFileItem, kFileItemLen, &item, nullptr, &value, &valueLen);
  }
  return s;
}

namespace {
struct FindContext {
  std::string_view name;
  AttachmentMatch* out;
  bool last;
  bool any;
  bool found = false;
};
bool FindVisit(const AttachmentMatch& m, void* c) {
  auto* f = static_cast<FindContext*>(c);
  if (!f->any && !AttachmentNameEquals({m.name, m.nameLength}, f->name)) return true;
  *f->out = m;
  f->found = true;
  return f->last;
}
}  // namespace

Status FindAttachment(NoteHandle note, std::string_view name, AttachmentMatch* out, bool last) {
  FindContext f{name, out, last, false};
  const Status s = WalkAttachments(note, FindVisit, &f);
  return f.found ? st::kOk : (s == st::kOk ? st::kItemNotFound : s);
}

Status FirstAttachment(NoteHandle note, AttachmentMatch* out) {
  FindContext f{{}, out, false, true};
  const Status s = WalkAttachments(note, FindVisit, &f);
  return f.found ? st::kOk : (s == st::kOk ? st::kItemNotFound : s);
}

namespace {
bool CopyName(const AttachmentMatch& m, char* out, std::size_t cap) {
  if (out == nullptr || cap <= m.nameLength) return false;
  std::memcpy(out, m.name, m.nameLength + 1u);
  return true;
}
}  // namespace

int AttachmentExists(NoteHandle note, char* name, std::size_t cap, bool firstIfEmpty, bool utf8) {
  if (name == nullptr) return 0;
  AttachmentMatch m;
  if (name[0] == '\0') {
    if (!firstIfEmpty || FirstAttachment(note, &m) != st::kOk) return 0;
    return CopyName(m, name, cap) ? 1 : 0;
  }
  std::string_view wanted(name);
  char converted[2048];
  if (utf8) {
    CharsetConverter conv;
    if (CharsetConverterOpen(kCharsetUtf8, &conv) == st::kOk) {
      std::uint32_t len = sizeof converted - 1;
      if (CharsetConvert(conv, kConvToPlatform, name, static_cast<std::uint32_t>(wanted.size()), converted,
                         &len) == st::kOk) {
        while (len > 0 && converted[len - 1] == '\0') --len;
        wanted = std::string_view(converted, len);
      }
      CharsetConverterFree(&conv);
    }
  }
  return FindAttachment(note, wanted, &m) == st::kOk ? 1 : 0;
}

namespace {

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!IsAsciiDigit(c)) return false;
  return true;
}

// True when `stored` is `stem` + a numbering + `ext`: "_N", " (N)" or ".NNN".
bool IsNumberedVariant(std::string_view stored, std::string_view stem, std::string_view ext) {
  if (stored.size() <= stem.size() + ext.size() || !AsciiStartsWithNoCase(stored, stem) ||
      !AttachmentNameEquals(stored.substr(stored.size() - ext.size()), ext))
    return false;
  const std::string_view mid = stored.substr(stem.size(), stored.size() - stem.size() - ext.size());
  if (mid.size() >= 2 && mid[0] == '_') return AllDigits(mid.substr(1));
  if (mid.size() >= 4 && mid.substr(0, 2) == " (" && mid.back() == ')')
    return AllDigits(mid.substr(2, mid.size() - 3));
  return mid.size() == 4 && mid[0] == '.' && AllDigits(mid.substr(1));
}

struct VariantContext {
  std::string_view stem, ext;
  AttachmentMatch* out;
  bool found = false;
};
bool VariantVisit(const AttachmentMatch& m, void* c) {
  auto* v = static_cast<VariantContext*>(c);
  if (!IsNumberedVariant({m.name, m.nameLength}, v->stem, v->ext)) return true;
  *v->out = m;
  v->found = true;
  return false;
}

}  // namespace

int DetachFileByName(NoteHandle note, char* name, std::size_t cap, bool firstIfEmpty) {
  if (name == nullptr) return 0;
  AttachmentMatch m;
  if (name[0] == '\0') {
    if (!firstIfEmpty || FirstAttachment(note, &m) != st::kOk || !CopyName(m, name, cap)) return 0;
  } else if (FindAttachment(note, name, &m) != st::kOk) {
    const std::string_view wanted(name);
    const std::size_t dot = wanted.rfind('.');
    VariantContext v{wanted.substr(0, dot), dot == std::string_view::npos ? std::string_view{} : wanted.substr(dot),
                     &m};
    WalkAttachments(note, VariantVisit, &v);
    if (!v.found) return 0;
  }
  return AttachDelete(note, m.item) == st::kOk ? 1 : 0;
}

Status GetAttachmentStoredName(NoteHandle note, const char* name, std::uint32_t nameLength, char* out,
                               std::size_t cap) {
  if (name == nullptr || out == nullptr) return files_status::kBadArgument;
  const std::string_view wanted(name, nameLength != 0 ? nameLength : std::strlen(name));
  AttachmentMatch m;
  const Status s = FindAttachment(note, wanted, &m);
  if (s != st::kOk) return s;
  return CopyName(m, out, cap) ? st::kOk : st::kBufferTooSmall;
}

Status GetAttachmentSize(DbHandle db, NoteHandle note, const char* name, std::uint32_t* size, bool storedSize) {
  if (size == nullptr) return st::kOk;
  if (name == nullptr) return files_status::kBadArgument;
  AttachmentMatch m;
  const Status s = FindAttachment(note, name, &m);
  if (s != st::kOk) return s;
  if (!storedSize) {
    *size = m.desc.fileSize;
    return st::kOk;
  }
  return DbObjectSize(db, m.desc.objectId, m.desc.objectType, size);
}

Status GetAttachmentCompression(DbHandle, NoteHandle note, const char* name, std::uint16_t* compression) {
  if (compression == nullptr) return st::kOk;
  if (name == nullptr) return files_status::kBadArgument;
  AttachmentMatch m;
  const Status s = FindAttachment(note, name, &m);
  if (s == st::kOk) *compression = m.desc.compression;
  return s;
}

Status GetAttachmentInfo(NoteHandle note, const char* name, TimeDate* created, TimeDate* modified,
                         std::uint32_t* size, bool* found) {
  if (found != nullptr) *found = false;
  if (note == 0 || name == nullptr || (created == nullptr && modified == nullptr && size == nullptr))
    return files_status::kBadArgument;
  AttachmentMatch m;
  const Status s = FindAttachment(note, name, &m, true);
  if (s != st::kOk) return s;
  if (found != nullptr) *found = true;
  if (created != nullptr) *created = m.desc.created;
  if (modified != nullptr) *modified = m.desc.modified;
  if (size != nullptr) *size = m.desc.fileSize;
  return st::kOk;
}

Status GetFirstAttachmentName(NoteHandle note, char* out, std::size_t cap) {
  AttachmentMatch m;
  const Status s = FirstAttachment(note, &m);
  if (s != st::kOk) return s;
  return CopyName(m, out, cap) ? st::kOk : st::kBufferTooSmall;
}

void NoteUnidText(NoteHandle note, char out[33]) {
  OriginatorId oid;
  if (NoteGetHeader(note, NoteMember::Originator, &oid) != st::kOk) oid = OriginatorId{};
  const Unid& u = oid.unid;
  std::snprintf(out, 33, "%08lX%08lX%08lX%08lX", static_cast<unsigned long>(u.w[1]),
                static_cast<unsigned long>(u.w[0]), static_cast<unsigned long>(u.w[3]),
                static_cast<unsigned long>(u.w[2]));
}

void LogAttachmentReadError(const char* product, const char* name, NoteHandle note, Status status) {
  char unid[33];
  NoteUnidText(note, unid);
  LogMessage(status, "%s: Error reading attached file %s in %s", product, name, unid);
}

}  // namespace vorta
