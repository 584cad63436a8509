#include "render/images/resource_reference.h"

#include "foundation/data/replica_file.h"
#include "platform/core/settings.h"
#include "render/images/picture_group.h"
#include "render/base/records.h"

namespace vorta {

namespace {
constexpr std::uint32_t kReferenceExtraBytesFlag = 0x1000;
}  // namespace

bool IsImageResourceReference(const RecordNode* r) {
  return r != nullptr && r->signature == picture_sig::kResourceReference && RecordWord(r, 8) == 3 && RecordWord(r, 10) == 19;
}

ResourceReference ReadResourceReference(const RecordNode* r) {
  ResourceReference ref;
  ref.flags = RecordLong(r, 4);
  const std::uint16_t nameLength = RecordWord(r, 12), serverLength = RecordWord(r, 14), fileLength = RecordWord(r, 16);
  ref.server = RecordText(r, 28, serverLength);
  ref.file = RecordText(r, 28u + serverLength, fileLength);
  const std::uint32_t replicaAt = 28u + serverLength + fileLength;
  ref.replica.w[0] = RecordLong(r, replicaAt);
  ref.replica.w[1] = RecordLong(r, replicaAt + 4);
  // Flag 0x1000 puts 16 more bytes before the name.
  const std::uint32_t nameAt = replicaAt + 8 + ((ref.flags & kReferenceExtraBytesFlag) != 0 ? 16 : 0);
  ref.name = RecordText(r, nameAt, nameLength);
  return ref;
}

std::string ResourceDatabaseName(KeldoSession* session, const ResourceReference& ref) {
  if (ref.replica.w[0] == 0) return {};
  if (!ref.file.empty()) return std::string(ref.file);
  switch (ref.replica.w[0]) {
    case 0xE00: {
      const std::string server = EnvString("MailServer");
      const std::string file = EnvString("MailFile");
      return server.empty() ? file : server + "!!" + file;
    }
    case 0xE01: return "names.rzd";
    case 0xE02: return "Headline.rzd";
    case 0xE03: return "bookmark.rzd";
    default: {
      // Found or not, the search leaves a name to use.
      char name[kReplicaFileNameRoom] = {};
      FindDatabaseFileByReplicaId(session, &ref.replica, name);
      return name;
    }
  }
}

std::string PackageResourcePlace(const RenderContext* c) {
  const std::uint16_t database = c->run.document.tableValue;
  return database == 0 ? std::string("imageres/") : "../imageres/db" + std::to_string(database) + "/";
}

}  // namespace vorta
