// The elements the import declares for today's HTML: none replaces an
// element of the cleaner's own table, and once declared each has the kind
// the import gives it.
#include <gtest/gtest.h>

#include "htmlimport/parse/current_elements.h"
#include "htmlparse/run/cleaner_run.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/tree/cleaner_tables.h"
#include "htmlparse/tree/tag_dictionary.h"

namespace vorta {
namespace {

TEST(CurrentElementsTest, DeclaredWithTheirKindsBesideTheOwnTable) {
  InitCleaner(1);
  DeclareCurrentElements();
  for (const DeclaredElement& e : kCurrentElements) {
    SCOPED_TRACE(e.name);
    EXPECT_FALSE(IsKnownTagName(e.name));
    const TagDef* tag = FindTagDef(e.name);
    ASSERT_NE(tag, nullptr);
    EXPECT_NE(tag->model & ModelNew, 0u);
    EXPECT_EQ((tag->model & ModelBlock) != 0, e.kind == DeclaredKind::Block);
    EXPECT_EQ((tag->model & ModelInline) != 0, e.kind != DeclaredKind::Block);
    EXPECT_EQ((tag->model & ModelEmpty) != 0, e.kind == DeclaredKind::Empty);
  }
  BeginCleanerRun();
}

}  // namespace
}  // namespace vorta
