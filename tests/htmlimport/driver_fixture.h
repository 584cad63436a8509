// The drivers' tests: a record test's item (note, database, writer) with an
// operation whose writer is ready, a fresh cleaner and an import context.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "htmlimport/context/import_chain.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/entries/import_setup.h"
#include "htmlimport/parse/driver_entries.h"
#include "htmlparse/run/cleaner_run.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/tree/cleaner_tables.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "tests/htmlparse/parse_support.h"
#include "tests/richtext/records/record_fixture.h"
#include "tests/support/import_seams.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {

// Tests derive from this and call Parse, after Options if they need any, on the context and
// operation that SetUp has made ready.
class DriverTest : public RecordTest {
 protected:
  void SetUp() override {
    RecordTest::SetUp();
    test_support::FreshCleaner();
    // No context exists yet at this point, so NewContext skips its cleanup and does not touch the
    // operation, which is still null.
    NewContext();
    op_ = CreateOperationState(session_.get());
    ASSERT_NE(op_, nullptr);
    // The operation and its writer must point at the same item, and the writer needs its item and
    // session before the segment is begun.
    op_->item = &item_;
    op_->writer.item = &item_;
    op_->writer.session = session_.get();
    ASSERT_EQ(BeginOutputSegment(&op_->writer), 0);
  }
  void TearDown() override {
    // The cleanup works on both the context and the operation, so it comes before either is freed.
    // The base class goes last, since its session is used by both.
    CleanUpImport(context_.get(), op_);
    context_.reset();
    FreeOperationState(op_);
    ImportChainFailAllocationAfter(0);
    BeginCleanerRun();
    RecordTest::TearDown();
  }

  // Gives a test a second, fresh import on the same operation. Options set earlier go with the old
  // context, so they must be set again.
  void NewContext() {
    if (context_ != nullptr) CleanUpImport(context_.get(), op_);
    context_ = std::make_unique<ImportHtmlContext>();
    context_->session = session_.get();
    context_->basePtSize = 10;
  }
  ImportHtmlContext* Context() { return context_.get(); }

  Status Options(const char* options) { return CopyImportOptions(context_.get(), options, false); }
  // Hands the status back instead of asserting on it, so that a test can also expect a failure.
  Status Parse(const std::string& html, const char* keywords = "indent", std::uint32_t checks = 1) {
    return ParseHtmlTextForImport(html.c_str(), static_cast<std::uint32_t>(html.size()), keywords, checks,
                                  context_.get(), op_);
  }

  static bool Shown(const std::string& text) { return LogContains("[host] " + text); }
  std::string ItemText(const char* name) {
    // Zero-filled, so an item that writes nothing reads as an empty string; the call's own result
    // is not looked at.
    char buf[512] = {};
    ItemGetText(note_, name, buf, sizeof buf);
    return buf;
  }

  // Tables nested `depth` deep, the innermost holding `inner`.
  static std::string Nested(int depth, const std::string& inner) {
    // A depth of 0 puts the inner text straight into the body.
    std::string html = "<html><body>";
    for (int n = 0; n < depth; ++n) html += "<table><tr><td>";
    html += inner;
    for (int n = 0; n < depth; ++n) html += "</td></tr></table>";
    return html + "</body></html>";
  }

  std::unique_ptr<ImportHtmlContext> context_;
  OperationState* op_ = nullptr;
};

}  // namespace vorta::testing
