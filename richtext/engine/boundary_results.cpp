// The boundary steps' per-session answers.
#include "richtext/engine/boundary_results.h"

#include <memory>
#include <new>
#include <unordered_map>

namespace vorta {

namespace {

// One script thread at a time enters the library, as for the record
// layer's and the chunk class's per-session values.
std::unordered_map<const KeldoSession*, std::unique_ptr<BoundaryResults>>& States() {
  static std::unordered_map<const KeldoSession*, std::unique_ptr<BoundaryResults>> states;
  return states;
}

}  // namespace

BoundaryResults* BoundaryResultsOf(KeldoSession* session) {
  if (session == nullptr) return nullptr;
  auto& states = States();
  auto it = states.find(session);
  if (it != states.end()) return it->second.get();
  std::unique_ptr<BoundaryResults> results(new (std::nothrow) BoundaryResults());
  if (results == nullptr) return nullptr;
  BoundaryResults* raw = results.get();
  states.emplace(session, std::move(results));
  return raw;
}

void ReleaseBoundaryResults(KeldoSession* session) { States().erase(session); }

}  // namespace vorta
