/*
 * Gives a test its own directory and points the platform's data directory at it, then takes both
 * down again. An empty string stands for failure throughout, so a failed open can be passed on to
 * the close without removing anything.
 */
#include "tests/support/temp_store.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "platform/core/settings.h"
#include "platform/store/core/db.h"
#include "tests/support/optimised_build.h"
#include "tests/support/platform_seams.h"

namespace vorta::test_support {

std::string MakeTempDir(const char* tag) {
  // Under the system's temporary directory, which the platform takes as a
  // root of the paths it opens, wherever TMPDIR puts it.
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  // With the tag "ods" and a base of /tmp this gives "/tmp/vorta-ods-XXXXXX".
  std::string pattern = ((ec ? std::filesystem::path("/tmp") : base) / (std::string("vorta-") + tag + "-XXXXXX")).string();
  // mkdtemp replaces the six X's in place, so the same string then holds the directory's real
  // name.
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

void RemoveTempDir(const std::string& dir) {
  if (dir.empty()) return;
  std::error_code ec;
  // The error_code form reports a failed removal in ec, which is dropped, instead of throwing
  // during a test's clean-up.
  std::filesystem::remove_all(dir, ec);
}

std::string OpenTempStore(const char* tag) {
  std::string dir = MakeTempDir(tag);
  if (dir.empty()) return dir;
  SetDataDirectory(dir);
  EnvClearOverrides();
  return dir;
}

void CloseTempStore(const std::string& dir) {
  // Databases are closed first, while their files still exist.
  DbCloseAll();
  RemoveTempDir(dir);
}

std::unique_ptr<KeldoSession> NewSession() {
  auto session = std::make_unique<KeldoSession>();
  if (SessionInit(session.get()) != 0) return nullptr;
  return session;
}

}  // namespace vorta::test_support
