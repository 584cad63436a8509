// Test support: the file names of a note's attachments, read from the
// store, for the tests that check which ones an operation left.
#pragma once

#include <set>
#include <string>

#include "platform/store/content/attach.h"
#include "platform/store/core/item.h"

namespace vorta::test_support {

// In the platform's character set, as the store keeps them.
inline std::set<std::string> AttachmentFileNames(NoteHandle note) {
  std::set<std::string> names;
  BlockId item;
  char name[1024];
  for (Status s = ItemInfo(note, "$FILE", 5, &item, nullptr, nullptr, nullptr); s == 0;
       s = ItemInfoNext(note, item, "$FILE", 5, &item, nullptr, nullptr, nullptr)) {
    FileObject desc;
    if (AttachInfo(note, item, &desc, name, sizeof name) == 0) names.insert(name);
  }
  return names;
}

}  // namespace vorta::test_support
