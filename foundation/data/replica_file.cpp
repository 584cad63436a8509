#include "foundation/data/replica_file.h"

#include <cstdio>

#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "platform/core/settings.h"
#include "platform/store/core/db.h"

namespace vorta {

Status MakeTempDatabaseName(KeldoSession*, const ReplicaId* replica, char* out) {
  if (replica == nullptr || out == nullptr) return lib::kInvalid;
  std::snprintf(out, kReplicaFileNameRoom, "__%08X%08X.rzd", static_cast<unsigned>(replica->w[1]),
                static_cast<unsigned>(replica->w[0]));
  return 0;
}

Status FindDatabaseFileByReplicaId(KeldoSession* session, const ReplicaId* replica, char* out) {
  if (session == nullptr || replica == nullptr || out == nullptr) return lib::kInvalid;
  // The message buffer holds the directory's name while it is searched.
  std::snprintf(session->OptionText, sizeof session->OptionText, "%s", DataDirectory().c_str());
  DbHandle directory = 0;
  Status status = DbOpen(session->OptionText, &directory);
  if (status == 0) {
    status = DbFindByReplicaId(directory, *replica, out, kReplicaFileNameRoom);
    DbClose(directory);
  }
  if (status != 0) MakeTempDatabaseName(session, replica, out);
  return status;
}

}  // namespace vorta
