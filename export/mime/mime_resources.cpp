// Attached image files and image resources as related parts of the MIME
// export: their Content-IDs, types, source databases and bodies.
#include <cstring>

#include "export/mime/mime_image_part.h"
#include "export/mime/mime_images.h"
#include "files/attach/attach_base64.h"
#include "files/codecs/base64.h"
#include "foundation/base/logging.h"
#include "foundation/base/memory.h"
#include "foundation/base/text.h"
#include "foundation/data/database.h"
#include "platform/core/log.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "render/images/resource_reference.h"
#include "render/base/formula_text.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/services/image_resource_io.h"
#include "richtext/records/chain/core/record_chain.h"

namespace vorta {

namespace {

constexpr std::size_t kContentIdMax = 63;
constexpr std::size_t kResourceNameMax = 4095;
constexpr std::size_t kPathMax = 255;

// A name that can stand inside a header: no control byte, no bracket or
// quote that would end the Content-ID early.
bool HeaderSafe(std::string_view name) {
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '<' || c == '>' || c == '"' || c == '\\') return false;
  }
  return !name.empty();
}

std::string ContentIdOf(std::string_view name) {
  std::string id = "<" + std::string(name.substr(0, kContentIdMax - 2)) + ">";
  return id;
}

const char* AttachedSubtype(std::string_view name) {
  const std::string_view ext = name.substr(name.rfind('.'));
  if (AsciiEqualNoCase(ext, ".jpg") || AsciiEqualNoCase(ext, ".jpeg")) return "jpeg";
  if (AsciiEqualNoCase(ext, ".gif")) return "gif";
  return "png";
}

void WriteAttachedImage(MimeState& s, const ImageListNode& entry) {
  ImagePart part;
  part.contentId = ContentIdOf(entry.name);
  part.type = std::string("image/") + AttachedSubtype(entry.name);
  part.layout = ImageLayout::kAttached;
  if (entry.size > kInlineAttachedImage && s.output == MimeOutput::kItem) {
    // The part names the note's own attachment; nothing is copied.
    part.layout = ImageLayout::kAttachedLarge;
    part.flags = 15;
    part.data = entry.name;
    WriteImagePart(s, part);
    return;
  }
  KeldoSession* session = s.session;
  const NoteHandle note = s.note;
  const std::string name = entry.name;
  const void* extraction = ExtractionKey(s.item);
  part.writeData = [=](std::FILE* f, std::uint16_t mode) {
    std::uint32_t count = 0;
    return AttachmentToBase64(session, note, nullptr, 0, name.c_str(), extraction, f, mode, &count);
  };
  WriteImagePart(s, part);
}

// The resource's name: its text, or its formula's value on the
// evaluation note; "\" and "/" made "_", cut before "|".
std::string ResourceName(const MimeState& s, const ResourceReference& ref) {
  std::string name;
  if ((ref.flags & kReferenceNameIsFormula) != 0)
    name = ComputedValueText(ref.name.data(), static_cast<std::uint16_t>(ref.name.size()), s.note, kResourceNameMax);
  else
    name.assign(ref.name.substr(0, kResourceNameMax));
  for (char& c : name)
    if (c == '\\' || c == '/') c = '_';
  if (const std::size_t bar = name.find('|'); bar != std::string::npos) name.erase(bar);
  return name;
}

// 1 GIF, 2 JPEG, 3 PNG; 0 for the kinds that give no part.
std::uint16_t ResourceKind(const std::string& name) {
  const char* text = name.c_str();
  if (StrFindNoCase(text, ".gif") != nullptr) return 1;
  if (StrFindNoCase(text, ".jpg") != nullptr || StrFindNoCase(text, ".jpeg") != nullptr) return 2;
  if (StrFindNoCase(text, ".png") != nullptr) return 3;
  if (StrFindNoCase(text, ".bmp") != nullptr || StrFindNoCase(text, ".svg") != nullptr) return 0;
  return 1;
}

// A database name given as "server!!path": the path, on this machine.
std::string LocalPart(const std::string& value) {
  const std::size_t bang = value.find("!!");
  return bang == std::string::npos ? value : value.substr(bang + 2);
}

// Where the resource is read: a database opened for it (`opened`), or one
// the export already holds.
struct ResourceDb {
  DbHandle db = 0;
  bool opened = false;
  Status status = 0;
};

ResourceDb OpenNamed(MimeState& s, const std::string& name) {
  ResourceDb r;
  if (name.empty()) return r;
  r.status = OpenDatabaseByName(s.session, "", name.c_str(), &r.db);
  if (r.status != 0) {
    if (GetDebugLevel(s.session) > 0)
      LogMessage(r.status, "Failed to open remote database '%s' to resolve image resource", name.c_str());
    r.db = 0;
    return r;
  }
  r.opened = true;
  return r;
}

ResourceDb SourceDatabase(MimeState& s, const ResourceReference& ref) {
  if (ref.replica.w[0] != 0 || ref.replica.w[1] != 0) {
    const std::string name = ResourceDatabaseName(s.session, ref);
    if (name.empty()) return ResourceDb{0, false, lib::kMissing};
    return OpenNamed(s, name);
  }
  std::string value;
  if (MimeOption(s, "ResourcePath=", &value) && !value.empty()) return OpenNamed(s, LocalPart(value));
  char path[kPathMax + 1] = {};
  if (ItemGetText(s.note, "$SourceDbPath", path, sizeof path) > 0) return OpenNamed(s, LocalPart(path));
  if (s.markedNote != 0) return ResourceDb{NoteGetDb(s.markedNote), false, 0};
  const MimeExportContext* c = s.request->exportContext;
  const std::uint16_t index = s.request->contextDatabaseIndex;
  if (c != nullptr && c->databases != nullptr && index > 0 && index <= c->databaseCount && c->databases[index - 1] != 0)
    return ResourceDb{c->databases[index - 1], false, 0};
  return ResourceDb{s.item->dbHandle, false, 0};
}

bool AlreadyWritten(const MimeState& s, const std::string& name) {
  for (const std::string& written : s.writtenResources)
    if (written == name) return true;
  return false;
}

void WriteResource(MimeState& s, const RecordNode* reference, const std::string& name, std::uint16_t kind, DbHandle db,
                   std::uint32_t length) {
  static constexpr const char* kSubtypes[] = {"", "gif", "jpeg", "png"};
  ImagePart part;
  part.contentId = ContentIdOf(name);
  part.type = std::string("image/") + kSubtypes[kind];
  part.layout = ImageLayout::kResource;
  KeldoSession* session = s.session;
  auto write = [session, db, name](std::FILE* f, std::uint16_t mode) {
    std::uint32_t size = 0;
    ImageResourceToBase64(session, db, name.c_str(), f, &size, nullptr, nullptr, mode, 1);
    return Status{0};
  };
  if (s.output == MimeOutput::kStream) {
    // A stream keeps no list: a resource used twice is written twice.
    part.writeData = write;
    if (s.jsonMode) s.writtenResources.push_back(name);
    WriteImagePart(s, part);
    return;
  }
  if (s.output == MimeOutput::kItem && length > kSpillBase64) {
    NumberRecords(s.item->state->records);
    part.spill = true;
    part.spillName = "mime" + std::to_string(reference->recordNumber) + "_" + s.sourceUnid.substr(24);
    part.writeData = write;
  } else {
    std::uint32_t size = 0, heap = 0;
    char* text = ImageResourceToBase64(session, db, name.c_str(), nullptr, &size, &heap, nullptr, ImageLineMode(s), 1);
    if (text == nullptr) return;  // no such resource: nothing is written
    part.data.assign(text, size);
    if (heap != 0) std::free(text);
    else KeldoFree(session, __LINE__, __FILE_NAME__, text);
  }
  ++s.imagePartCounter;
  s.writtenResources.push_back(name);
  WriteImagePart(s, part);
}

}  // namespace

void WriteAttachedImageParts(MimeState& s) {
  if (!s.useAttachedImages) return;
  for (const ImageListNode& entry : s.imageList) {
    if (entry.size == 0 || entry.name.find('.') == std::string::npos) continue;
    if (!HeaderSafe(entry.name)) continue;
    WriteAttachedImage(s, entry);
  }
}

void WriteResourcePart(MimeState& s, const RecordNode* reference) {
  const ResourceReference ref = ReadResourceReference(reference);
  if (ref.name.empty()) return;
  const std::string name = ResourceName(s, ref);
  if (!HeaderSafe(name) || AlreadyWritten(s, name)) return;
  const std::uint16_t kind = ResourceKind(name);
  if (kind == 0) return;
  const ResourceDb source = SourceDatabase(s, ref);
  DbHandle db = source.db;
  if (db == 0) {
    // A failed open leaves the resource out.
    if (source.status != 0) return;
    db = s.item->dbHandle;
  }
  const std::uint32_t length = ImageResourceBase64Length(s.session, db, name.c_str(), 0, 1);
  WriteResource(s, reference, name, kind, db, length);
  // Only a database opened for this resource is closed here.
  if (source.opened) DbClose(source.db);
}

}  // namespace vorta
