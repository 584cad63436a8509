#include "platform/store/base/db_path.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/core/settings.h"
#include "platform/os/os_path.h"
#include "platform/store/base/bytes.h"
#include "platform/store/base/names_convert.h"
#include "platform/store/base/store_status.h"
#include "platform/text/ascii_case.h"

namespace vorta::store {
namespace fs = std::filesystem;
namespace {

// Splits into parts, dropping empty and "." parts; false on a ".." part.
bool SplitClean(std::string_view path, std::vector<std::string>* parts) {
  std::string part;
  auto flush = [&]() {
    if (part == "..") return false;
    if (!part.empty() && part != ".") parts->push_back(part);
    part.clear();
    return true;
  };
  for (char c : path) {
    if (c == '/' || c == '\\') {
      if (!flush()) return false;
    } else {
      part += c;
    }
  }
  return flush();
}

std::string Join(const std::vector<std::string>& parts) {
  std::string r;
  for (const auto& p : parts) {
    if (!r.empty()) r += '/';
    r += p;
  }
  return r;
}

// The existing path under root with the parts matched exactly, else
// without regard to ASCII case; empty when there is none.
std::string FindNoCase(const std::string& root, const std::vector<std::string>& parts) {
  std::string cur = root;
  for (const auto& part : parts) {
    std::error_code ec;
    std::string exact = cur + "/" + part;
    if (fs::exists(exact, ec)) {
      cur = exact;
      continue;
    }
    bool found = false;
    for (fs::directory_iterator it(cur, ec), end; !ec && it != end; it.increment(ec)) {
      std::string name = it->path().filename().string();
      if (AsciiEqualNoCase(name, part)) {
        cur = cur + "/" + name;
        found = true;
        break;
      }
    }
    if (!found) return {};
  }
  return cur;
}

}  // namespace

std::string ServerRoot(std::string_view server) {
  std::string root = EnvString("Server." + AbbreviateNameText(server));
  if (root.empty()) return {};
  if (root[0] != '/') root = DataDirectory() + "/" + root;
  return OsHostRoot(root);
}

Status ResolvePath(std::string_view path, ResolvedPath* out) {
  *out = ResolvedPath{};
  std::string_view file = path;
  if (std::size_t bang = path.find("!!"); bang != std::string_view::npos) {
    out->server = std::string(path.substr(0, bang));
    file = path.substr(bang + 2);
  }
  std::vector<std::string> parts;
  if (!SplitClean(file, &parts)) return st::kBadPath;
  const bool absolute = out->server.empty() && !file.empty() && (file[0] == '/' || file[0] == '\\');
  std::string rel = Join(parts);

  if (!out->server.empty()) {
    out->root = ServerRoot(out->server);
    if (out->root.empty()) return st::kUnknownServer;
    out->net = out->server + "!!" + rel;
  } else {
    out->root = DataDirectory();
    if (absolute) {
      std::string full = "/" + rel;
      if (full == out->root || full.rfind(out->root + "/", 0) == 0) {
        rel = full.size() > out->root.size() ? full.substr(out->root.size() + 1) : std::string();
        parts.clear();
        SplitClean(rel, &parts);
      } else {
        // Outside the data directory a host path must still lie in one of
        // the mapped roots (the temporary directory, a drive root).
        std::string host;
        if (const Status s = OsMapPath(file, &host); s != st::kOk) return s;
        out->root = "/";
      }
    }
    out->net = out->root == "/" ? "/" + rel : rel;
  }
  out->full = rel.empty() ? out->root : (out->root == "/" ? "/" + rel : out->root + "/" + rel);

  std::error_code ec;
  if (!fs::exists(out->full, ec)) {
    std::string found = FindNoCase(out->root == "/" ? "" : out->root, parts);
    if (!found.empty()) {
      out->full = found;
      if (out->server.empty() && out->root != "/")
        out->net = found.size() > out->root.size() ? found.substr(out->root.size() + 1) : "";
      else if (!out->server.empty())
        out->net = out->server + "!!" + found.substr(out->root.size() + 1);
    }
  }
  // A link under the root, one whose target is not there yet too, may not
  // lead out of it.
  std::string host;
  if (out->root != "/" ? !OsHostPathInside(out->full, out->root) : OsMapPath(out->full, &host) != st::kOk)
    return st::kOsOutsideRoot;
  out->exists = fs::exists(out->full, ec);
  out->directory = out->exists && fs::is_directory(out->full, ec);
  return st::kOk;
}

}  // namespace vorta::store
