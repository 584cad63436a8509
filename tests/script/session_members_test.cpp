// The session's properties, methods and batch runs through libvorta.so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "tests/script/module_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta {
namespace {

// A reference, so sizeof kRun gives the size of the whole run and not that of a pointer.
constexpr const auto& kRun = testing::kTextRunAbcd;

class SessionMembersTest : public testing::SessionModuleTest {
 protected:
  // A stored note with rich-text items of the given names, in order.
  NoteHandle NoteWith(const std::vector<std::string>& richText) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    EXPECT_EQ(ItemSetText(note, "Subject", "plain"), 0);
    for (const std::string& n : richText) {
      // A name listed twice gives two items of that name, which the tests use to show that a field
      // is counted once.
      EXPECT_EQ(ItemAppend(note, 0, n.data(), static_cast<std::uint16_t>(n.size()), 1, kRun, sizeof kRun), 0);
    }
    // Stores the note before the run, so that StoredHasItem can open it by id and see only what
    // has been saved.
    EXPECT_EQ(NoteUpdate(note, 1), 0);
    return note;
  }
  // Reads through a second handle, so a change still held only in the caller's open note does not
  // count. A note that cannot be opened also answers false.
  bool StoredHasItem(NoteId id, const char* name) {
    NoteHandle note = 0;
    if (NoteOpen(db_, id, 0, &note) != 0) return false;
    const bool has = ItemExists(note, name);
    NoteClose(note);
    return has;
  }
  CallResult Batch(NoteHandle note, const char* filter, const char* properties) {
    return host_.Call(session_, "BatchBackend",
                      {ScriptValue::Long(static_cast<std::int32_t>(note)), ScriptValue(filter), ScriptValue(properties)});
  }
};

TEST_F(SessionMembersTest, PropertiesAreReadOnly) {
  CallResult r = host_.Get(session_, "Version");
  ASSERT_TRUE(r.ok()) << r.error.Describe();
  EXPECT_FLOAT_EQ(r.value.single(), 5.76f);
  std::uint32_t answer = 0;
  // CompiledVersion answers the number handed over here divided by 1000: 1500 reads back as 1.5.
  ASSERT_TRUE(host_.CheckCompiledVersion(1500, &answer).ok());
  r = host_.Get(session_, "CompiledVersion");
  ASSERT_TRUE(r.ok());
  EXPECT_FLOAT_EQ(r.value.single(), 1.5f);
  r = host_.Get(session_, "BatchRTItem");
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.value.object().null());
  r = host_.Get(session_, "SystemDefinedFaces");
  ASSERT_TRUE(r.ok());
  EXPECT_NE(r.value.text(), "");
  for (const char* p : {"Version", "CompiledVersion", "SystemDefinedFaces"}) {
    SCOPED_TRACE(p);
    // The same Single is written even to the text property SystemDefinedFaces; the refusal is
    // 20015 whatever the property's own type.
    const CallResult w = host_.Set(session_, p, ScriptValue::Single(2.0f));
    EXPECT_EQ(w.error.source, ScriptError::Source::Script);
    EXPECT_EQ(w.error.code, 20015);
    EXPECT_EQ(w.error.text, std::string("VORTA: Read only property cannot be set: ") + p);
  }
}

TEST_F(SessionMembersTest, GetPropertyReadsOneOption) {
  const struct {
    const char* name;
    const char* want;
  } cases[] = {{"Size=", "3"}, {"Color=", "Red"}, {"Weight=", ""}};
  // The name is passed with its equals sign. Quotes around a value are dropped, and an option that
  // is not there gives an empty text, not an error.
  for (const auto& c : cases) {
    const CallResult r = host_.Call(session_, "GetProperty", {ScriptValue("Color='Red' Size=3"), ScriptValue(c.name)});
    ASSERT_TRUE(r.ok()) << r.error.Describe();
    EXPECT_EQ(r.value.text(), c.want) << c.name;
  }
}

TEST_F(SessionMembersTest, GetDefaultFormOfAMissingDatabaseGivesNothing) {
  const CallResult r = host_.Call(session_, "GetDefaultForm", {ScriptValue(""), ScriptValue("missing.rzd")});
  ASSERT_TRUE(r.ok()) << r.error.Describe();
  EXPECT_TRUE(r.value.empty());
}

TEST_F(SessionMembersTest, BatchBackendOfHandleZeroRaises20024) {
  const CallResult r = Batch(0, "", "");
  EXPECT_EQ(r.error.source, ScriptError::Source::Script);
  EXPECT_EQ(r.error.code, 20024);
}

// Filled by the event handler, one entry in each list per event.
struct Seen {
  std::vector<std::string> fields;
  std::vector<std::string> actions;
};

TEST_F(SessionMembersTest, BatchBackendRaisesOneEventPerAcceptedField) {
  // Two events are expected: the three Body items count as one field and BodyTwo is the other.
  // SkipSystemFields drops $Body, which the filter alone would let through, and Other does not
  // match.
  NoteHandle note = NoteWith({"Body", "Body", "Body", "$Body", "BodyTwo", "Other"});
  Seen seen;
  ASSERT_EQ(host_.Bind(session_, "ActOnItem", [&](EventArgs& a) {
    // The batch item is read from the event's source while the event runs, as it is null again
    // once the run is over.
    const CallResult item = a.host().Get(a.source(), "BatchRTItem");
    EXPECT_FALSE(item.value.object().null());
    const CallResult field = a.host().Get(item.value.object(), "FieldName");
    seen.fields.push_back(field.ok() ? field.value.ToText() : "?");
    // The first argument is the value of the Action option alone, the second the whole properties
    // text.
    seen.actions.push_back(a[0].text());
    EXPECT_EQ(a[1].text(), "SkipSystemFields=Yes Action=Tidy");
    EXPECT_TRUE(a.byRef(2));
    // SkipNote starts as 0 and Continue as -1; a handler that changes neither, like this one, lets
    // the run go on to the next field.
    EXPECT_EQ(a[2].integer(), 0);
    EXPECT_EQ(a[3].integer(), -1);
    return RsxStatus{0};
  }), 0);
  const CallResult r = Batch(note, "Body*", "SkipSystemFields=Yes Action=Tidy");
  ASSERT_TRUE(r.ok()) << r.error.Describe();
  EXPECT_EQ(seen.actions, (std::vector<std::string>{"Tidy", "Tidy"}));
  EXPECT_EQ(seen.fields.size(), 2u);
  // Outside the run there is no batch item.
  EXPECT_TRUE(host_.Get(session_, "BatchRTItem").value.object().null());
  // Every item made for the run is gone.
  EXPECT_EQ(host_.Stats().objectBlocks, 1u);
  NoteClose(note);
}

// Either argument ends the run after the first of three fields. They differ in the note: SkipNote
// leaves it unsaved, while Continue set to False still saves it.
TEST_F(SessionMembersTest, SkipNoteAndContinueByReference) {
  const struct {
    bool skip;
    bool saved;
  } cases[] = {{true, false}, {false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skip ? "SkipNote" : "Continue");
    NoteHandle note = NoteWith({"Body", "Second", "Third"});
    const NoteId id = NoteGetId(note);
    int events = 0;
    ASSERT_EQ(host_.Bind(session_, "ActOnItem", [&](EventArgs& a) {
      ++events;
      // Changes only the open note; the marker reaches the database if the run itself saves the
      // note.
      EXPECT_EQ(ItemSetText(note, "Marker", "x"), 0);
      // The one flag picks both place and value: argument 2 is set to True, or argument 3 to
      // False.
      EXPECT_EQ(a.Set(c.skip ? 2 : 3, ScriptValue::Boolean(c.skip)), 0);
      return RsxStatus{0};
    }), 0);
    const CallResult r = Batch(note, "", "");
    ASSERT_TRUE(r.ok()) << r.error.Describe();
    EXPECT_EQ(events, 1);
    EXPECT_EQ(StoredHasItem(id, "Marker"), c.saved);
    NoteClose(note);
  }
}

// The five items have four names, so no filter gives 4 events and skipping system fields 3.
// "Body*" also gives 3, since it takes $Body along with Body and BodyTwo.
TEST_F(SessionMembersTest, FilterAndSystemFieldsChooseTheFields) {
  const struct {
    const char* filter;
    const char* properties;
    int events;
  } cases[] = {{"", "", 4}, {"", "SkipSystemFields=Yes", 3}, {"Body*", "", 3}, {"Other", "", 1}, {"Zz*", "", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.filter) + " / " + c.properties);
    NoteHandle note = NoteWith({"Body", "Body", "$Body", "BodyTwo", "Other"});
    int events = 0;
    // Bound anew on each turn, because the handler counts into that turn's own variable.
    ASSERT_EQ(host_.Bind(session_, "ActOnItem", [&](EventArgs&) {
      ++events;
      return RsxStatus{0};
    }), 0);
    EXPECT_TRUE(Batch(note, c.filter, c.properties).ok());
    EXPECT_EQ(events, c.events);
    NoteClose(note);
  }
}

TEST_F(SessionMembersTest, ANoteWithoutRichTextRaisesNothing) {
  // The note still has its plain text Subject, which must not raise an event.
  NoteHandle note = NoteWith({});
  int events = 0;
  ASSERT_EQ(host_.Bind(session_, "ActOnItem", [&](EventArgs&) {
    ++events;
    return RsxStatus{0};
  }), 0);
  EXPECT_TRUE(Batch(note, "", "").ok());
  EXPECT_EQ(events, 0);
  NoteClose(note);
}

TEST_F(SessionMembersTest, AFailedEventIsLoggedAndTheRunGoesOn) {
  NoteHandle note = NoteWith({"Body", "Second"});
  int events = 0;
  ASSERT_EQ(host_.Bind(session_, "ActOnItem", [&](EventArgs&) {
    ++events;
    // A status other than 0 from the handler goes to the log with its number; it neither stops the
    // second field nor fails the call.
    return RsxStatus{77};
  }), 0);
  EXPECT_TRUE(Batch(note, "", "").ok());
  EXPECT_EQ(events, 2);
  EXPECT_TRUE(LogContains("Vorta: Event failed with error 77"));
  NoteClose(note);
}

}  // namespace
}  // namespace vorta
