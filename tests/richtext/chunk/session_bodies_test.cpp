// The session's method bodies called by their names with the call records
// the dispatcher hands them, over the chunk tests' runtime (whose strings
// carry their texts); and the steps of the batch and rendering methods.
// The JSON bodies are called in the JSON tests, where the services are.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "platform/core/log.h"
#include "richtext/records/scan/element_scans.h"
#include "script/classes/error_table.h"
#include "script/session/session_methods.h"
#include "tests/richtext/chunk/chunk_fixture.h"

namespace vorta::testing {
namespace {

class SessionBodiesTest : public ChunkTest {
 protected:
  static RsxValue Long(std::int32_t n) {
    RsxValue v;
    RsxSetLong(v, n);
    return v;
  }
  static RsxValue RefTo(RsxValue* target) {
    RsxValue v{};
    v.type = static_cast<std::uint16_t>(rsx_type::kByRef | target->type);
    v.v.ref = target;
    return v;
  }
  std::string StringOf(const RsxValue& v) {
    return v.type == rsx_type::kString ? ChunkRuntime::Read(v.v.string) : "<none>";
  }
  // A stored note with a "$Body" run (a stored form, for the rendering features).
  NoteHandle StoredFormNote() {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    const std::uint8_t run[] = {0x85, 0xFF, 12, 0, 1, 0, 0, 10, 'a', 'b', 'c', 'd'};
    EXPECT_EQ(ItemAppend(note, 0, "$Body", 5, 1, run, sizeof run), 0);
    notes_.push_back(note);
    return note;
  }
};

TEST_F(SessionBodiesTest, LoggingAndLookupBodies) {
  // CreateODLFile shows the method names and its two texts, and answers "".
  std::vector<RsxValue> odl = {RsxValue{}, Text("Ausgabe.odl"), Text("Mode=Straße")};
  RsxMethodCall odlCall = Call(session_member::kCreateODLFile, odl);
  RSXRsiSession::CreateODLFile(session(), &odlCall);
  EXPECT_EQ(StringOf(odl[0]), "");
  EXPECT_TRUE(LogContains("Ausgabe.odl"));
  EXPECT_TRUE(LogContains("Mode=Straße"));
  EXPECT_TRUE(LogContains("CreateODLFile"));
  // GetDefaultForm of a database that is not there answers nothing.
  std::vector<RsxValue> form = {RsxValue{}, Text(""), Text("fehlt.rzd")};
  RsxMethodCall formCall = Call(session_member::kGetDefaultForm, form);
  RSXRsiSession::GetDefaultForm(session(), &formCall);
  EXPECT_EQ(form[0].type, rsx_type::kEmpty);
}

TEST_F(SessionBodiesTest, BatchAndRenderingBodies) {
  // The field filter of a batch run.
  EXPECT_FALSE(RSXRsiSession::BatchFieldAccepted(session(), "$Body", 5, "", "SkipSystemFields=Yes"));
  EXPECT_TRUE(RSXRsiSession::BatchFieldAccepted(session(), "$Body", 5, "", ""));
  EXPECT_TRUE(RSXRsiSession::BatchFieldAccepted(session(), "BodyTwo", 7, "Body*", ""));
  EXPECT_FALSE(RSXRsiSession::BatchFieldAccepted(session(), "Other", 5, "Body*", ""));

  // RaiseActOnItem hands the texts to the handler and reads its two flags back.
  std::vector<std::string> seen;
  rt_.onEvent = [&](void*, std::uint32_t id, std::uint16_t count, RsxValue* args) -> RsxStatus {
    EXPECT_EQ(id, session_member::kActOnItem);
    EXPECT_EQ(count, 4);
    seen.push_back(ChunkRuntime::Read(args[0].v.string) + "|" + ChunkRuntime::Read(args[1].v.string));
    RsxSetInteger(*args[2].v.ref, -1);  // SkipNote
    RsxSetInteger(*args[3].v.ref, 0);   // Continue
    return 0;
  };
  std::uint32_t skip = 0, more = 1;
  RSXRsiSession::RaiseActOnItem(session(), "Tidy", 4, "Action=Tidy", 11, &skip, &more);
  EXPECT_EQ(seen, (std::vector<std::string>{"Tidy|Action=Tidy"}));
  EXPECT_EQ(skip, 1u);
  EXPECT_EQ(more, 0u);

  // BatchBackend: a zero handle is refused; a note runs one event per field.
  session()->errorCode = 0;
  std::vector<RsxValue> zero = {Long(0), Text(""), Text("")};
  RsxMethodCall zeroCall = Call(session_member::kBatchBackend, zero);
  RSXRsiSession::BatchBackend(session(), &zeroCall);
  EXPECT_EQ(session()->errorCode, script_error::kBadBackendHandle);
  session()->errorCode = 0;
  seen.clear();
  std::vector<RsxValue> batch = {Long(static_cast<std::int32_t>(note_)), Text("Body"), Text("Action=Prüfen")};
  RsxMethodCall batchCall = Call(session_member::kBatchBackend, batch);
  RSXRsiSession::BatchBackend(session(), &batchCall);
  EXPECT_EQ(seen, (std::vector<std::string>{"Prüfen|Action=Prüfen"}));
  rt_.onEvent = nullptr;

  // CountRenderingFeatures: a stored form counts, unless the filter leaves it out.
  constexpr std::size_t kStoredForm = 4;
  const NoteHandle stored = StoredFormNote();
  std::array<std::uint32_t, kRenderingFeatureCount> counters{};
  counters[kStoredForm] = 5;
  EXPECT_EQ(RSXRsiSession::CountRenderingFeatures(session(), stored, nullptr, counters.data(), 1), 1u);
  EXPECT_EQ(counters[kStoredForm], 6u);
  EXPECT_EQ(RSXRsiSession::CountRenderingFeatures(session(), stored, "YYYYN", counters.data(), 1), 0u);
  EXPECT_EQ(counters[kStoredForm], 6u);
  EXPECT_EQ(RSXRsiSession::CountRenderingFeatures(session(), 0, nullptr, counters.data(), 1), 0u);

  // RenderingImproved: the counters by reference; a zero handle is refused.
  std::vector<RsxValue> counts(kRenderingFeatureCount);
  for (RsxValue& v : counts) RsxSetLong(v, 0);
  std::vector<RsxValue> improved = {RsxValue{}, Long(static_cast<std::int32_t>(stored)), Text("")};
  for (RsxValue& v : counts) improved.push_back(RefTo(&v));
  RsxMethodCall improvedCall = Call(session_member::kRenderingImproved, improved);
  RSXRsiSession::RenderingImproved(session(), &improvedCall);
  EXPECT_EQ(improved[0].v.integer, 1);
  EXPECT_EQ(counts[kStoredForm].v.longValue, 1);
  session()->errorCode = 0;
  improved[1] = Long(0);
  RSXRsiSession::RenderingImproved(session(), &improvedCall);
  EXPECT_EQ(session()->errorCode, script_error::kBadBackendHandle);
  session()->errorCode = 0;
}

}  // namespace
}  // namespace vorta::testing
