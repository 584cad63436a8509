// Items over the in-process runtime stand-in of the chunk tests: every item
// made through Item() or Bare() ends with the test.
#pragma once

#include <algorithm>
#include <vector>

#include "tests/richtext/chunk/chunk_fixture.h"

namespace vorta::testing {

class ItemRuntimeTest : public ChunkTest {
 protected:
  void TearDown() override {
    for (KeldoRTItem* item : items_) item->Destroy(1);
    items_.clear();
    ChunkTest::TearDown();
  }
  // An item connected to "Body" of the note (0: not connected).
  KeldoRTItem* Item(NoteHandle note) {
    items_.push_back(NewItem(note));
    return items_.back();
  }
  KeldoRTItem* Bare() { return Item(0); }
  void Drop(KeldoRTItem* item) {
    std::erase(items_, item);
    item->Destroy(1);
  }

  std::vector<KeldoRTItem*> items_;
};

}  // namespace vorta::testing
