#include "script/rendering/style_rule_hook.h"

#include "foundation/base/session.h"
#include "platform/core/log.h"

namespace vorta {

namespace {
StyleRuleStoreRelease installedRelease = nullptr;
}  // namespace

void InstallStyleRuleStoreRelease(StyleRuleStoreRelease release) { installedRelease = release; }

void ReleaseStyleRuleStore(KeldoSession* session, CssRuleStore* store) {
  if (store == nullptr) return;
  if (installedRelease != nullptr) return installedRelease(store);
  if (session != nullptr) LogMessage(0, "%s: style rule store left unreleased", session->productName);
}

}  // namespace vorta
