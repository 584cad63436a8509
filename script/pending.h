// Entries of the script layer that other parts of it (or the archive code
// below it) will provide. Until then each has its real signature and an
// honest body in pending.cpp.
#pragma once

#include "platform/core/status.h"
#include "script/render_context.h"

namespace vorta {

struct KeldoSession;
struct CssRuleStore;
struct ZipStorage;


// Deletes every rule of a render context's style-rule store and the store.
void ReleaseStyleRuleStore(KeldoSession* session, CssRuleStore* store);

// Closes the session's open package archive (its current entry, then the
// archive) and clears the reference.
void CloseSessionPackage(KeldoSession* session);

// The name of the file an archive was loaded from; null when none.
const char* ZipStorageFileName(const ZipStorage* archive);

}  // namespace vorta
