// The release of a render context's style-rule store. The store belongs to
// the HTML import, a later folder, which installs its release here; until
// then a store found is left alone (nothing of this layer can free it).
#pragma once

namespace vorta {

struct KeldoSession;
struct CssRuleStore;

// Deletes every rule of the store and the store.
void ReleaseStyleRuleStore(KeldoSession* session, CssRuleStore* store);

using StyleRuleStoreRelease = void (*)(CssRuleStore* store);
// Installs the release; null puts the default back.
void InstallStyleRuleStoreRelease(StyleRuleStoreRelease release);

}  // namespace vorta
