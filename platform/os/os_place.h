// Places of files inside the mapped roots, reached a folder at a time.
//
// The folders of a platform name are opened from its root down, each one
// relative to the folder before it and with no link followed by the
// system: a link on the way is read, and the name it holds is walked the
// same way, never above the root. A file service then acts on the folder
// it holds open (openat and its kin), not on the name again, so a folder
// swapped for a link to elsewhere after the name was checked leads
// nowhere outside: the walk stops at the link or stays in the root.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/status.h"

namespace vorta {

// An open folder inside a root and the name of an entry in it (one
// component, never "." or ".."; the entry need not exist).
class OsPlace {
 public:
  OsPlace() = default;
  OsPlace(const OsPlace&) = delete;
  OsPlace& operator=(const OsPlace&) = delete;
  ~OsPlace();

  int folder() const { return folder_; }
  const std::string& name() const { return name_; }
  // The folder's descriptor, now the caller's to close.
  int TakeFolder();

 private:
  friend Status OsFindPlace(std::string_view path, bool followLast, OsPlace* out, bool makeFolders);
  int folder_ = -1;
  std::string name_;
};

// The place of a platform name (checked as OsMapPath checks it). With
// `followLast` a link at the last part is followed too, inside the root,
// so that the place is what the link names; else the entry is the link.
// With `makeFolders` a folder of the name that is not there is made, in the
// folder the walk stands in (never above the root): a file written into
// folders not there yet finds them made.
Status OsFindPlace(std::string_view path, bool followLast, OsPlace* out, bool makeFolders = false);

}  // namespace vorta
