#include "platform/os/os_path.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/core/settings.h"

namespace vorta {
namespace fs = std::filesystem;
namespace {

bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

// Adds the components of `rest` to `parts`; false when ".." climbs above
// the start.
bool AppendParts(std::string_view rest, std::vector<std::string>* parts) {
  std::size_t i = 0;
  while (i < rest.size()) {
    std::size_t j = i;
    while (j < rest.size() && !IsPathSeparator(rest[j])) ++j;
    std::string_view part = rest.substr(i, j - i);
    if (part == "..") {
      if (parts->empty()) return false;
      parts->pop_back();
    } else if (!part.empty() && part != ".") {
      parts->emplace_back(part);
    }
    i = j + 1;
  }
  return true;
}

bool HasLongPart(std::string_view path) {
  std::size_t run = 0;
  for (char c : path) {
    run = IsPathSeparator(c) ? 0 : run + 1;
    if (run > kOsMaxNamePart) return true;
  }
  return false;
}

std::string Joined(std::string_view root, const std::vector<std::string>& parts) {
  std::string r(root == "/" ? "" : root);
  for (const auto& p : parts) r += "/" + p;
  return r.empty() ? "/" : r;
}

// The host root of drive letter "x:": its setting, relative values in the
// data directory; empty when the drive is not mapped.
std::string DriveRoot(char letter) {
  std::string key = "Drive.";
  key += static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  std::string root = EnvString(key);
  if (root.empty()) return {};
  if (root[0] != '/') root = DataDirectory() + "/" + root;
  return OsHostRoot(root);
}

bool Under(const std::string& full, const std::string& root) {
  if (root == "/") return true;
  return full == root ||
         (full.size() > root.size() && full.compare(0, root.size(), root) == 0 && full[root.size()] == '/');
}

// More links in a row than a host resolves.
constexpr int kMaxLinkHops = 40;

// The dangling link in a weakly canonical path (every other link is
// resolved there): the deepest component that is a link, with what
// follows it in *rest; false when there is none.
bool DanglingLink(const fs::path& p, fs::path* link, fs::path* rest) {
  fs::path cur = p, tail;
  while (!cur.empty() && cur != cur.root_path()) {
    std::error_code ec;
    const fs::file_status s = fs::symlink_status(cur, ec);
    if (fs::is_symlink(s)) {
      *link = cur;
      *rest = tail;
      return true;
    }
    if (fs::exists(s)) return false;
    tail = tail.empty() ? cur.filename() : cur.filename() / tail;
    cur = cur.parent_path();
  }
  return false;
}

// The path with every link resolved, a dangling one too: a file created
// through it lands where it points. Empty when the links cannot be read.
std::string Resolved(const std::string& p) {
  std::error_code ec;
  fs::path cur = fs::weakly_canonical(fs::path(p), ec);
  if (ec) return p;
  fs::path link, rest;
  for (int hop = 0; DanglingLink(cur, &link, &rest); ++hop) {
    const fs::path target = fs::read_symlink(link, ec);
    if (ec || hop == kMaxLinkHops) return {};
    fs::path next = target.is_absolute() ? target : link.parent_path() / target;
    if (!rest.empty()) next /= rest;
    cur = fs::weakly_canonical(next, ec);
    if (ec) return {};
  }
  std::string r = cur.string();
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  return r;
}


}  // namespace

// Under the root both as written and with links resolved, so that a link
// inside a root cannot lead out of it.
bool OsHostPathInside(const std::string& host, const std::string& root) {
  return Under(host, root) && Under(Resolved(host), Resolved(root));
}

namespace {

// The roots in the order a host path is tried against them.
std::vector<std::string> Roots() {
  std::vector<std::string> roots = {DataDirectory(), OsTempDirectory()};
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (std::string root = DriveRoot(c); !root.empty()) roots.push_back(std::move(root));
  }
  return roots;
}

// The number of components of a normal host path.
std::size_t ComponentCount(const std::string& root) {
  std::vector<std::string> parts;
  AppendParts(root, &parts);
  return parts.size();
}

}  // namespace

std::string OsHostRoot(std::string_view dir) {
  std::error_code ec;
  std::string s = fs::absolute(fs::path(dir), ec).lexically_normal().string();
  if (ec) s = dir;
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string OsTempDirectory() {
  for (const char* name : {"TMPDIR", "TEMP", "TMP"}) {
    const char* v = std::getenv(name);
    if (v != nullptr && *v != '\0') return OsHostRoot(v);
  }
  return "/tmp";
}

Status OsMapPathParts(std::string_view path, std::string* root, std::vector<std::string>* parts) {
  parts->clear();
  if (path.empty() || path.find('\0') != std::string_view::npos) return st::kOsBadName;
  if (path.size() > kOsMaxPath || HasLongPart(path)) return st::kOsPathTooLong;
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
    *root = DriveRoot(path[0]);
    if (root->empty()) return st::kOsUnknownDrive;
    if (!AppendParts(path.substr(2), parts) || !OsHostPathInside(Joined(*root, *parts), *root))
      return st::kOsOutsideRoot;
    return st::kOk;
  }
  if (IsPathSeparator(path[0])) {
    if (!AppendParts(path, parts)) return st::kOsOutsideRoot;
    const std::string full = Joined("/", *parts);
    for (std::string& r : Roots()) {
      if (!OsHostPathInside(full, r)) continue;
      parts->erase(parts->begin(), parts->begin() + static_cast<std::ptrdiff_t>(ComponentCount(r)));
      *root = std::move(r);
      return st::kOk;
    }
    return st::kOsOutsideRoot;
  }
  *root = DataDirectory();
  if (!AppendParts(path, parts) || !OsHostPathInside(Joined(*root, *parts), *root)) return st::kOsOutsideRoot;
  return st::kOk;
}

Status OsMapPath(std::string_view path, std::string* host) {
  std::string root;
  std::vector<std::string> parts;
  if (const Status s = OsMapPathParts(path, &root, &parts); s != st::kOk) return s;
  *host = Joined(root, parts);
  return st::kOk;
}

}  // namespace vorta
