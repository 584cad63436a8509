// Placeholders until the style rules and the zip archive are built.
// None of them reports success it did not have.
#include "script/pending.h"

#include "foundation/session.h"
#include "platform/core/log.h"

namespace vorta {

// The style-rule store belongs to the HTML import code, which is not built:
// nothing can fill one yet, so one found here is not ours to free.
void ReleaseStyleRuleStore(KeldoSession* session, CssRuleStore* store) {
  if (store != nullptr && session != nullptr)
    LogMessage(0, "%s: style rule store left unreleased", session->productName);
}

// Nothing can open a package archive yet; one found here is not ours to free.
void CloseSessionPackage(KeldoSession* session) {
  if (session == nullptr || session->state == nullptr || session->state->packageArchive == nullptr) return;
  LogMessage(0, "%s: package archive left unreleased", session->productName);
  session->state->packageArchive = nullptr;
}

const char* ZipStorageFileName(const ZipStorage*) { return nullptr; }

}  // namespace vorta
