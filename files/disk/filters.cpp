#include "files/disk/filters.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "files/disk/files_status.h"
#include "foundation/base/entry_guard.h"
#include "foundation/base/named_buffers.h"
#include "foundation/base/session.h"
#include "foundation/base/text.h"
#include "platform/assist/assist.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/filter/filter.h"
#include "platform/ods/cd_file.h"
#include "platform/os/os_file.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

constexpr int kMaxFilterEntries = 99;
constexpr std::size_t kExtensionMax = 15;
constexpr std::size_t kFieldModule = 2;
constexpr std::size_t kFieldEntry = 3;
constexpr std::size_t kFirstExtension = 4;
constexpr std::size_t kStatusTextMax = 4089;
constexpr std::uint16_t kCompositeType = 1;

// The comma-separated fields; the last one (after the last comma) too.
std::vector<std::string_view> Fields(std::string_view entry) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (std::size_t at = entry.find(','); at != std::string_view::npos; at = entry.find(',', start)) {
    fields.push_back(entry.substr(start, at - start));
    start = at + 1;
  }
  fields.push_back(entry.substr(start));
  return fields;
}

bool CopyField(std::string_view field, char* out, std::size_t capacity) {
  if (out == nullptr || field.size() >= capacity) return false;
  std::memcpy(out, field.data(), field.size());
  out[field.size()] = '\0';
  return true;
}

void Clear(char* out, std::size_t capacity) {
  if (out != nullptr && capacity > 0) out[0] = '\0';
}

// The status text as "VORTA: <text>" in the session's message buffer (or a
// local one), shown in the log.
void ShowStatus(KeldoSession* session, Status status) {
  char local[kSessionTextSize];
  char* text = session != nullptr ? session->OptionText : local;
  std::memcpy(text, "VORTA: ", 7);
  StatusText(status, text + 7, kStatusTextMax + 1);
  LogMessage(status, "%s", text);
}

void CopyWorkName(const char* name, char* out, std::size_t capacity) {
  if (out == nullptr || capacity == 0) return;
  const std::size_t length = strnlen(name, sizeof(FilterWork::fileName) - 1);
  const std::size_t n = length < capacity ? length : capacity - 1;
  std::memcpy(out, name, n);
  out[n] = '\0';
}

Status LoadAndCall(KeldoSession* session, const char* path, const char* modulePath, const char* entryPoint,
                   const char* workFile, FilterWork* work, FilterModule* module) {
  FilterEntry entry = nullptr;
  if (Status s = FilterLoad(modulePath, entryPoint, module, &entry); s != 0) return s;
  std::memset(work, 0, sizeof *work);
  const char* name = workFile != nullptr && workFile[0] != '\0' ? workFile : "default.cd";
  CopyWorkName(name, work->fileName, sizeof work->fileName);
  work->fontId = kFilterFontId;
  const Status status = entry(work, kFilterCall, *module, entryPoint != nullptr ? entryPoint : "", path);
  if (status != 0) ShowStatus(session, status);
  return status;
}

// Stored records, little-endian, each padded to even.
void PutWord(std::vector<std::uint8_t>* out, std::uint16_t v) {
  out->push_back(static_cast<std::uint8_t>(v));
  out->push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutLong(std::vector<std::uint8_t>* out, std::uint32_t v) {
  PutWord(out, static_cast<std::uint16_t>(v));
  PutWord(out, static_cast<std::uint16_t>(v >> 16));
}

constexpr std::uint16_t kSigGraphicRecord = 153;
constexpr std::uint16_t kSigBitmapHeader = 149;
constexpr std::uint16_t kSigImageHeader = 125;
constexpr std::uint16_t kSigImageSegment = 124;
constexpr std::size_t kGraphicVersionAt = 24;
constexpr std::size_t kBitmapWidthAt = 22;
constexpr std::size_t kBitmapHeightAt = 24;
constexpr std::uint32_t kImageHeaderStored = 30;
constexpr std::uint32_t kSegmentStoredFixed = 10;
constexpr std::uint32_t kSegmentBytes = 10240;

// One stored record at `at`: its signature, whole length and padded length.
bool RecordAt(const std::vector<std::uint8_t>& file, std::size_t at, std::uint16_t* signature,
              std::uint32_t* length) {
  if (at + 2 > file.size()) return false;
  const std::uint8_t* p = file.data() + at;
  std::uint32_t header = p[1] == 0x00 ? 6 : p[1] == 0xFF ? 4 : 2;
  if (at + header > file.size()) return false;
  if (header == 6) {
    *signature = static_cast<std::uint16_t>(p[0] | p[1] << 8);
    *length = static_cast<std::uint32_t>(p[2] | p[3] << 8 | p[4] << 16) | static_cast<std::uint32_t>(p[5]) << 24;
  } else if (header == 4) {
    *signature = static_cast<std::uint16_t>(p[0] | p[1] << 8);
    *length = static_cast<std::uint32_t>(p[2] | p[3] << 8);
  } else {
    *signature = p[0];
    *length = p[1];
  }
  return *length >= header && *length <= file.size() - at;
}

std::uint16_t Word(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

}  // namespace

std::uint32_t FindConversionFilter(KeldoSession* session, const char* name, char* modulePath,
                                   std::size_t moduleCapacity, char* entryPoint, std::size_t entryCapacity,
                                   bool import, bool byName) {
  Clear(modulePath, moduleCapacity);
  Clear(entryPoint, entryCapacity);
  if (name == nullptr) return 0;
  std::string wanted;
  if (byName) {
    wanted = name;
  } else {
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr) return 0;
    wanted.assign(dot, strnlen(dot, kExtensionMax));
  }
  if (wanted.empty()) return 0;
  char local[kSessionTextSize];
  char* text = session != nullptr ? session->OptionText : local;
  for (int n = 1; n <= kMaxFilterEntries; ++n) {
    char key[16];
    std::snprintf(key, sizeof key, "%s%d", import ? "EDITIMP" : "EDITEXP", n);
    text[0] = '\0';
    if (!EnvText(key, text, kSessionTextSize) || text[0] == '\0') continue;
    const std::vector<std::string_view> fields = Fields(text);
    if (fields.size() <= kFirstExtension) continue;  // the fourth comma is missing
    bool match = false;
    if (byName) {
      match = AsciiEqualNoCase(fields[0], wanted) || AsciiEqualNoCase(fields[kFieldModule], wanted);
    } else {
      for (std::size_t i = kFirstExtension; i < fields.size() && !match; ++i)
        match = AsciiEqualNoCase(fields[i], wanted);
    }
    if (!match) continue;
    if (CopyField(fields[kFieldModule], modulePath, moduleCapacity) &&
        CopyField(fields[kFieldEntry], entryPoint, entryCapacity))
      return 1;
    Clear(modulePath, moduleCapacity);
    Clear(entryPoint, entryCapacity);
  }
  return 0;
}

Status ConvertImageWithImportFilter(KeldoSession* session, const char* path, const char* modulePath,
                                    const char* entryPoint, char* outFile, std::size_t outCapacity,
                                    bool nativeImages, const char* workFile) {
  Clear(outFile, outCapacity);
  if (path == nullptr || modulePath == nullptr || outFile == nullptr || outCapacity == 0)
    return files_status::kBadArgument;
  FilterWork work;
  FilterModule module = 0;
  const Status status = LoadAndCall(session, path, modulePath, entryPoint, workFile, &work, &module);
  if (module != 0) FilterUnload(module);
  if (status != 0) return status;
  CopyWorkName(work.fileName, outFile, outCapacity);
  if (!nativeImages) return 0;
  const std::uint16_t type = StrFindNoCase(modulePath, "IJPEG") != nullptr ? 2
                             : StrFindNoCase(modulePath, "IGIF") != nullptr ? 1
                                                                            : 0;
  if (type == 0 || outCapacity <= std::strlen(kConvertedCdFile)) return 0;
  if (RebuildConvertedCdFile(path, outFile, kConvertedCdFile, type) != 0) return 0;
  OsDeleteFile(outFile);
  std::memcpy(outFile, kConvertedCdFile, sizeof kConvertedCdFile);
  return 0;
}

Status RebuildConvertedCdFile(const char* imagePath, const char* filterFile, const char* newFile,
                              std::uint16_t imageType) {
  if (imagePath == nullptr || filterFile == nullptr || newFile == nullptr) return files_status::kBadArgument;
  std::vector<std::uint8_t> image;
  if (OsReadFile(imagePath, &image, 0x7FFFFFFFu) != st::kOk || image.empty()) return files_status::kCannotCreate;
  std::vector<std::uint8_t> filter;
  if (OsReadFile(filterFile, &filter, 0x7FFFFFFFu) != st::kOk) return files_status::kNotFound;
  std::uint16_t sig = 0;
  std::uint32_t graphicLength = 0;
  std::uint32_t bitmapLength = 0;
  if (filter.size() < 2 || !RecordAt(filter, 2, &sig, &graphicLength) || sig != kSigGraphicRecord ||
      graphicLength <= kGraphicVersionAt)
    return files_status::kBadArgument;
  const std::size_t bitmapAt = 2 + graphicLength + (graphicLength & 1u);
  if (!RecordAt(filter, bitmapAt, &sig, &bitmapLength) || sig != kSigBitmapHeader ||
      bitmapLength < kBitmapHeightAt + 2)
    return files_status::kBadArgument;

  std::vector<std::uint8_t> out(filter.begin(), filter.begin() + 2);
  out.insert(out.end(), filter.begin() + 2, filter.begin() + 2 + graphicLength);
  out[2 + kGraphicVersionAt] = 2;
  if ((graphicLength & 1u) != 0) out.push_back(0);
  const auto size = static_cast<std::uint32_t>(image.size());
  PutWord(&out, kSigImageHeader);
  PutLong(&out, kImageHeaderStored);
  PutWord(&out, imageType);
  PutWord(&out, Word(filter.data() + bitmapAt + kBitmapWidthAt));
  PutWord(&out, Word(filter.data() + bitmapAt + kBitmapHeightAt));
  PutWord(&out, 0);
  PutLong(&out, size);
  PutLong(&out, size / kSegmentBytes + (size % kSegmentBytes != 0 ? 1 : 0));
  out.resize(out.size() + 8, 0);
  for (std::uint32_t at = 0; at < size; at += kSegmentBytes) {
    const std::uint32_t piece = size - at < kSegmentBytes ? size - at : kSegmentBytes;
    const std::uint32_t room = piece + (piece & 1u);
    PutWord(&out, kSigImageSegment);
    PutLong(&out, kSegmentStoredFixed + room);
    PutWord(&out, static_cast<std::uint16_t>(piece));
    PutWord(&out, static_cast<std::uint16_t>(room));
    out.insert(out.end(), image.begin() + at, image.begin() + at + piece);
    if (room != piece) out.push_back(0);
  }
  std::FILE* file = nullptr;
  if (OsOpenFile(newFile, "w+b", &file) != st::kOk) return files_status::kNotFound;
  const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return 0;
  OsDeleteFile(newFile);
  return st::kIoError;
}

Status RunImportFilter(KeldoSession* session, const char* path, const char* modulePath, const char* entryPoint,
                       char* outFile, std::size_t outCapacity, const char* workFile) {
  Clear(outFile, outCapacity);
  if (path == nullptr || modulePath == nullptr) return files_status::kBadArgument;
  FilterWork work;
  FilterModule module = 0;
  const Status status = LoadAndCall(session, path, modulePath, entryPoint, workFile, &work, &module);
  if (status == 0) {
    CopyWorkName(work.fileName, outFile, outCapacity);
  } else if (module != 0) {
    LogMessage(status, "FileName=%s, ModulePath=%s, EntryPoint=%s, inputFileName=%.*s, tempfile=%s", path,
               modulePath, entryPoint != nullptr ? entryPoint : "", static_cast<int>(sizeof work.fileName),
               work.fileName, workFile != nullptr ? workFile : "");
  }
  if (module != 0) FilterUnload(module);
  return status;
}

Status WriteRichTextToCdFile(NoteHandle note, const char* itemName, const char* path, bool* itemNotRichText) {
  if (itemNotRichText != nullptr) *itemNotRichText = false;
  if (itemName == nullptr || path == nullptr) return files_status::kBadArgument;
  std::FILE* file = nullptr;
  if (const Status s = OsOpenFile(path, "w+b", &file); s != st::kOk)
    return OsNameRefused(s) ? s : files_status::kCannotCreate;
  Status status = std::fwrite(kCdFileHeader, 1, 2, file) == 2 ? 0 : st::kIoError;
  // One item's value without its type word; false ends the walk.
  auto writeValue = [&](std::uint16_t type, BlockId value, std::uint32_t length, bool own) {
    if (type != kCompositeType) {
      status = files_status::kBadArgument;
      if (own && itemNotRichText != nullptr) *itemNotRichText = true;
      return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(ValueLock(value));
    const bool ok = bytes != nullptr && length >= 2 &&
                    std::fwrite(bytes + 2, 1, length - 2, file) == length - 2;
    ValueUnlock(value);
    if (!ok) status = st::kIoError;
    return ok;
  };
  const char* names[] = {"$Fonts", itemName};
  for (int i = 0; i < 2 && status == 0; ++i) {
    const auto nameLength = static_cast<std::uint16_t>(std::strlen(names[i]));
    BlockId item;
    BlockId value;
    std::uint16_t type = 0;
    std::uint32_t length = 0;
    Status walk = ItemInfo(note, names[i], nameLength, &item, &type, &value, &length);
    while (walk == 0 && writeValue(type, value, length, i == 1)) {
      // "$Fonts" is written once.
      if (i == 0) break;
      walk = ItemInfoNext(note, item, names[i], nameLength, &item, &type, &value, &length);
    }
    if (walk != 0 && walk != st::kItemNotFound) status = walk;
  }
  if (std::fclose(file) != 0 && status == 0) status = st::kIoError;
  if (status != 0) OsDeleteFile(path);
  return status;
}

namespace {

// Takes a piece of the fetched image into the session's named text.
std::size_t TakeRemoteImage(const void* data, std::size_t size, std::size_t count, void* session) {
  const std::size_t total = size * count;
  return AppendNamedText(static_cast<KeldoSession*>(session), static_cast<std::uint32_t>(total), "RemoteImage",
                         data, 0);
}

}  // namespace

Status FetchRemoteImage(KeldoSession* session, const char* url) {
  if (session == nullptr || url == nullptr) return files_status::kBadArgument;
  return GetDataFromURL(url, PlatformCallback<&TakeRemoteImage>, session);
}

}  // namespace vorta
