// Test support: a temporary store and a test session, shared by the tests
// and benchmarks that work against the platform store.
#pragma once

#include <memory>
#include <string>

#include "foundation/base/session.h"

namespace vorta::test_support {

// A fresh directory /tmp/vorta-<tag>-XXXXXX; empty when none can be made.
std::string MakeTempDir(const char* tag);
// Removes the directory and all it holds (nothing for an empty name).
void RemoveTempDir(const std::string& dir);

// A fresh directory made the platform's data directory, with the setting
// overrides cleared; empty when none can be made.
std::string OpenTempStore(const char* tag);
// Closes every database, then removes the directory.
void CloseTempStore(const std::string& dir);

// A session after SessionInit; null when it cannot be set up.
std::unique_ptr<KeldoSession> NewSession();

}  // namespace vorta::test_support
