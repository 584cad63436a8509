// The member tables as data: every row against the class documentation's
// rows, the id table, the member ids' names, and the error table.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "script/classes/error_table.h"
#include "script/classes/member_tables.h"
#include "script/session/rsx_base.h"
#include "tests/script/expected_members.h"
#include "tests/script/fake_runtime.h"

namespace vorta {
namespace {

using testing::ExpectedMember;
using testing::ExpectedMembers;

// A method's parameter names or an event's argument names; none when unnamed.
std::vector<std::string> Names(const RsxMemberRecord& m, bool isEvent) {
  std::vector<std::string> out;
  if (m.paramNames == nullptr) return out;
  const std::size_t count = isEvent ? RsxEventArgCount(m) : RsxMethodParamCount(m);
  for (std::size_t i = 0; i < count; ++i) out.push_back(testing::FakeRuntime::Narrow(m.paramNames[i]));
  return out;
}

void ExpectMembers(std::uint16_t n, char kind, std::span<const RsxMemberRecord> records,
                   std::span<const std::uint32_t> ids) {
  std::string error;
  const std::vector<ExpectedMember> expected = ExpectedMembers(n, kind, &error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(records.size(), expected.size()) << "class " << n << " kind " << kind;
  ASSERT_EQ(ids.size(), records.size());
  const bool isEvent = kind == 'E';
  for (std::size_t i = 0; i < records.size(); ++i) {
    const RsxMemberRecord& r = records[i];
    const ExpectedMember& e = expected[i];
    SCOPED_TRACE("member " + std::to_string(e.id));
    EXPECT_EQ(r.id, e.id);
    EXPECT_EQ(ids[i], e.id);
    EXPECT_EQ(RecordName(r), e.recordName);
    EXPECT_EQ(IdName(e.id), e.registeredName);
    EXPECT_EQ(r.flags, e.flags);
    const std::size_t words = isEvent ? RsxEventArgCount(r) : RsxMethodParamCount(r) + 2;
    ASSERT_TRUE(r.types != nullptr || words == 0);
    EXPECT_EQ(std::vector<std::uint32_t>(r.types, r.types + words), e.types);
    EXPECT_EQ(Names(r, isEvent), e.paramNames);
    EXPECT_EQ(r.paramNames == nullptr, e.paramNames.empty());
  }
}

TEST(MemberTables, EveryRowMatchesTheClassDocumentation) {
  for (std::uint16_t n = 1; n <= 5; ++n) {
    SCOPED_TRACE("class " + std::to_string(n));
    const ClassMemberTable* t = MemberTableOf(n);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->classNumber, n);
    std::string error;
    const std::vector<ExpectedMember> props = ExpectedMembers(n, 'P', &error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(t->properties.size(), props.size());
    ASSERT_EQ(t->propertyIds.size(), props.size());
    for (std::size_t i = 0; i < props.size(); ++i) {
      SCOPED_TRACE("property " + std::to_string(props[i].id));
      EXPECT_EQ(t->properties[i].id, props[i].id);
      EXPECT_EQ(t->propertyIds[i], props[i].id);
      EXPECT_EQ(RecordName(t->properties[i]), props[i].recordName);
      EXPECT_EQ(IdName(props[i].id), props[i].registeredName);
      EXPECT_EQ(t->properties[i].type, props[i].types[0]);
      EXPECT_EQ(t->properties[i].flags, props[i].flags);
    }
    ExpectMembers(n, 'M', t->methods, t->methodIds);
    ExpectMembers(n, 'E', t->events, t->eventIds);
  }
  EXPECT_EQ(MemberTableOf(0), nullptr);
  EXPECT_EQ(MemberTableOf(6), nullptr);
}

TEST(MemberTables, CountsAndRowsCheckedByHand) {
  struct Counts {
    std::size_t p, m, e;
  };
  const Counts counts[] = {{4, 19, 1}, {40, 55, 0}, {96, 135, 6}, {28, 3, 0}, {5, 25, 4}};
  for (std::uint16_t n = 1; n <= 5; ++n) {
    const ClassMemberTable& t = *MemberTableOf(n);
    EXPECT_EQ(t.properties.size(), counts[n - 1].p) << n;
    EXPECT_EQ(t.methods.size(), counts[n - 1].m) << n;
    EXPECT_EQ(t.events.size(), counts[n - 1].e) << n;
  }
  // Save (count 2): none, the object, Integer opt, one name.
  const RsxMemberRecord* save = FindMethodRecord(kItemMembers, item_member::kSave);
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->flags, 0x200002u);
  EXPECT_EQ(std::vector<std::uint32_t>(save->types, save->types + 3),
            (std::vector<std::uint32_t>{0xa, 0xffff8209, 0x881}));
  EXPECT_EQ(Names(*save, false), std::vector<std::string>{"AllowMalformed"});
  EXPECT_FALSE(MethodHasResult(*save));
  // Commit (count 1) has no parameters.
  const RsxMemberRecord* commit = FindMethodRecord(kItemMembers, item_member::kCommit);
  ASSERT_NE(commit, nullptr);
  EXPECT_EQ(RsxMethodParamCount(*commit), 0u);
  EXPECT_EQ(commit->paramNames, nullptr);
  // The session's GetProperty: a String result and two String parameters.
  const RsxMemberRecord* getProperty = FindMethodRecord(kSessionMembers, session_member::kGetProperty);
  ASSERT_NE(getProperty, nullptr);
  EXPECT_EQ(getProperty->flags & 0xFF, 3u);
  EXPECT_EQ(MethodResultWord(*getProperty), 0x806u);
  // Object parameters carry their class number.
  EXPECT_EQ(MethodParamWords(*FindMethodRecord(kChunkMembers, chunk_member::kAppendRTChunk))[0], 0x38209u);
  EXPECT_EQ(MethodParamWords(*FindMethodRecord(kChunkMembers, chunk_member::kDefineChunk))[0], 0x28209u);
  // Records whose own text differs from the registered name.
  EXPECT_EQ(RecordName(*FindPropertyRecord(kItemMembers, item_member::kHyperlinkFont)), "HyperLinkFont");
  EXPECT_EQ(IdName(item_member::kHyperlinkFont), "HyperlinkFont");
  EXPECT_EQ(IdName(item_member::kExportToMailArchive), "ExportToMailArchive");
  EXPECT_EQ(RecordName(*FindMethodRecord(kItemMembers, item_member::kExportToMailArchive)), "ExportToEML");
  EXPECT_EQ(IdName(chunk_member::kGetText), "GetText");
  EXPECT_EQ(RecordName(*FindMethodRecord(kChunkMembers, chunk_member::kGetText)), "GetTextValue");
  EXPECT_EQ(IdName(chunk_member::kSetText), "SetText");
  EXPECT_EQ(RecordName(*FindMethodRecord(kChunkMembers, chunk_member::kSetText)), "SetTextValue");
  EXPECT_EQ(RecordName(*FindMethodRecord(kItemMembers, item_member::kSuggestOutputFormat)), "SuggestOutputFormat");
  // Parameters without names.
  EXPECT_EQ(FindMethodRecord(kChunkMembers, chunk_member::kGenerateXXX)->paramNames, nullptr);
  EXPECT_EQ(RsxMethodParamCount(*FindMethodRecord(kChunkMembers, chunk_member::kGenerateXXX)), 10u);
  EXPECT_EQ(FindMethodRecord(kCollectionMembers, collection_member::kNew)->flags, 0x300006u);
  EXPECT_EQ(FindMethodRecord(kCollectionMembers, collection_member::kNew)->paramNames, nullptr);
  // An event's by-reference arguments.
  const RsxMemberRecord* actOnItem = nullptr;
  for (const RsxMemberRecord& e : kSessionMembers.events)
    if (e.id == session_member::kActOnItem) actOnItem = &e;
  ASSERT_NE(actOnItem, nullptr);
  EXPECT_EQ(std::vector<std::uint32_t>(EventArgWords(*actOnItem).begin(), EventArgWords(*actOnItem).end()),
            (std::vector<std::uint32_t>{0x806, 0x806, 0x1, 0x1}));
  EXPECT_EQ(Names(*actOnItem, true),
            (std::vector<std::string>{"Action", "Properties", "SkipNote", "Continue"}));
  // Read-only and read-write properties.
  EXPECT_EQ(FindPropertyRecord(kSessionMembers, session_member::kVersion)->flags, kRsxReadOnly);
  EXPECT_EQ(FindPropertyRecord(kSessionMembers, session_member::kVersion)->type, 0x803u);
  EXPECT_EQ(FindPropertyRecord(kItemMembers, item_member::kAutoMergeText)->flags, 0u);
  EXPECT_EQ(FindPropertyRecord(kCollectionMembers, collection_member::kCount)->flags, 1u);
  EXPECT_EQ(FindPropertyRecord(kItemMembers, 9999), nullptr);
}

TEST(MemberTables, IdTable) {
  EXPECT_EQ(kIdTable.size(), 427u);
  const char* classes[] = {"KeldoSession", "KeldoRTItem", "KeldoRTChunk", "KeldoRTComparison", "KeldoCollection"};
  for (std::uint32_t n = 1; n <= 5; ++n) EXPECT_EQ(IdName(n), classes[n - 1]);
  int appendRow = 0;
  for (const IdTableEntry& e : kIdTable) {
    EXPECT_NE(e.id, 2140u);
    if (e.id == chunk_member::kAppendRow) {
      ++appendRow;
      EXPECT_STREQ(e.name, "AppendRow");
    }
  }
  EXPECT_EQ(appendRow, 3);
  // Every member of every class has exactly the entry its registered name needs.
  std::size_t members = 0;
  for (std::uint16_t n = 1; n <= 5; ++n) {
    const ClassMemberTable& t = *MemberTableOf(n);
    members += t.properties.size() + t.methods.size() + t.events.size();
  }
  EXPECT_EQ(members, 173u + 237u + 11u);

  char buffer[16];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(GetIdName(chunk_member::kAppendRow, buffer, sizeof buffer), 9u);
  EXPECT_STREQ(buffer, "AppendRow");
  for (std::size_t i = 9; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], '\0');
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(GetIdName(item_member::kSuggestOutputFormat, buffer, sizeof buffer), 0u);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(buffer[15], '\0');
  EXPECT_EQ(GetIdName(42, buffer, sizeof buffer), 0u);
  // Cut to the buffer, NUL-terminated.
  char small[5];
  EXPECT_EQ(GetIdName(chunk_member::kAppendRow, small, sizeof small), 4u);
  EXPECT_STREQ(small, "Appe");
  // Ids compare in their low 16 bits.
  EXPECT_EQ(IdName(item_member::kHyperlinkFont + 0x10000), "HyperlinkFont");
}

// One member of the ids' header: its class, name and number.
struct NamedId {
  std::uint16_t classNumber;
  std::string name;
  std::uint32_t id;
};

std::vector<NamedId> NamedIds() {
  std::ifstream in(std::string(VORTA_SOURCE_DIR) + "/foundation/base/member_ids.h");
  std::stringstream text;
  text << in.rdbuf();
  const std::map<std::string, std::uint16_t> classes = {
      {"session", 1}, {"item", 2}, {"chunk", 3}, {"comparison", 4}, {"collection", 5}};
  static const std::regex line(R"((?:namespace (\w+)_member \{)|(?:constexpr std::uint16_t k(\w+) = (\d+);))");
  std::vector<NamedId> out;
  std::uint16_t current = 0;
  const std::string all = text.str();
  for (std::sregex_iterator it(all.begin(), all.end(), line), end; it != end; ++it) {
    if ((*it)[1].matched)
      current = classes.at((*it)[1].str());
    else
      out.push_back({current, (*it)[2].str(), static_cast<std::uint32_t>(std::stoul((*it)[3].str()))});
  }
  return out;
}

// The record of member `id` of the class, or null.
const char* RecordNameOf(const ClassMemberTable& t, std::uint32_t id) {
  for (const auto& p : t.properties)
    if (p.id == id) return p.name.text;
  for (const auto* list : {&t.methods, &t.events})
    for (const auto& m : *list)
      if (m.id == id) return m.name.text;
  return nullptr;
}

// Each named id is a member of the class it is named under, by the name
// scripts use (the record's own name where the id table has none), and
// every member of every class has exactly one name.
TEST(MemberTables, EveryMemberIdIsNamedOnceByTheNameScriptsUse) {
  const std::vector<NamedId> named = NamedIds();
  std::map<std::uint32_t, int> times;
  for (const NamedId& n : named) {
    SCOPED_TRACE(n.name);
    ASSERT_NE(n.classNumber, 0u);
    ++times[n.id];
    const char* record = RecordNameOf(*MemberTableOf(n.classNumber), n.id);
    ASSERT_NE(record, nullptr) << "no member " << n.id << " in class " << n.classNumber;
    const std::string_view registered = IdName(n.id);
    EXPECT_EQ(n.name, registered.empty() ? std::string_view(record) : registered);
  }
  std::size_t members = 0;
  for (std::uint16_t c = 1; c <= 5; ++c) {
    const ClassMemberTable& t = *MemberTableOf(c);
    members += t.properties.size() + t.methods.size() + t.events.size();
    for (const auto& p : t.properties) EXPECT_EQ(times[p.id], 1) << p.id;
    for (const auto* list : {&t.methods, &t.events})
      for (const auto& m : *list) EXPECT_EQ(times[static_cast<std::uint32_t>(m.id)], 1) << m.id;
  }
  EXPECT_EQ(named.size(), members);
}

// Content marks name text parameters only (String or Variant), of methods
// the class has, in id order; file paths and definitions are never marked.
TEST(MemberTables, ContentMarksNameTextParameters) {
  for (std::uint16_t n = 1; n <= 5; ++n) {
    const ClassMemberTable& t = *MemberTableOf(n);
    std::uint32_t previous = 0;
    for (const ContentParams& c : t.contentParams) {
      SCOPED_TRACE("member " + std::to_string(c.memberId));
      EXPECT_GT(c.memberId, previous);
      previous = c.memberId;
      const RsxMemberRecord* m = FindMethodRecord(t, c.memberId);
      ASSERT_NE(m, nullptr);
      const std::span<const std::uint32_t> words = MethodParamWords(*m);
      const std::vector<std::string> names = Names(*m, false);
      EXPECT_NE(c.params, 0u);
      for (std::size_t p = 0; p < 32; ++p) {
        if (!IsContentParam(t, c.memberId, p)) continue;
        ASSERT_LT(p, words.size());
        const std::uint32_t kind = RsxWordKind(words[p]);
        EXPECT_TRUE(kind == rsx_word::kString || kind == rsx_word::kVariant) << p;
        EXPECT_EQ(names[p].find("Path"), std::string::npos) << names[p];
        EXPECT_NE(names[p], "SubDef");
        EXPECT_NE(names[p], "Definition");
      }
    }
  }
  const struct {
    std::uint32_t id;
    std::size_t param;
    bool content;
  } cases[] = {
      {chunk_member::kAppendText, 0, true},
      {chunk_member::kAppendText, 1, false},  // AppendText: Text, not FontSpecs
      {chunk_member::kMakeSection, 0, true},
      {chunk_member::kMakeSection, 1, false},  // MakeSection: Title
      {chunk_member::kAppendLink, 1, true},
      {chunk_member::kAppendLink, 2, false},  // AppendLink: the address, not a view id
      {chunk_member::kAppendFileAttachment, 0, false},
      {chunk_member::kAppendFileAttachment, 1, true},  // AppendFileAttachment: Pathname kept, DisplayFileName
      {chunk_member::kAppendGraphic, 1, false},        // AppendGraphic: a file name or address
      {chunk_member::kSetText, 0, false},
      {chunk_member::kSetText, 1, true},  // SetTextValue: SubDef kept, Text
      {chunk_member::kGenerateHTML, 0, false},
      {chunk_member::kGenerateHTML, 2, true},  // GenerateHTML: Definition kept, Properties
  };
  for (const auto& c : cases) EXPECT_EQ(IsContentParam(kChunkMembers, c.id, c.param), c.content) << c.id;
}

TEST(ErrorTable, CodesRaiseTheirTextsAndUnknownCodesNothing) {
  struct Text {
    std::uint16_t code;
    const char* text;
  };
  const Text texts[] = {
      {20012, "VORTA: Rich text field not found or invalid"},
      {20014, "VORTA: Raziz C API error"},
      {20015, "VORTA: Read only property cannot be set"},
      {20016, "VORTA: Property invalid with target type"},
      {20017, "VORTA: Argument invalid in method"},
      {20018, "VORTA: Property type invalid"},
      {20019, "VORTA: Invalid method or property inside event"},
      {20020, "VORTA: Method invalid with target type"},
      {20021, "VORTA: Insufficient memory to complete processing"},
      {20022, "VORTA: Structural integrity would be compromised by operation"},
      {20023, "VORTA: Unable to open database"},
      {20024, "VORTA: Backend Raziz handle invalid"},
      {20025, "VORTA: All items must be connected before comparison"},
      {20026, "VORTA: Item is not rich text.  No connection is possible."},
      {20027, "VORTA: KeldoRTItem not currently connected to rich text field"},
      {20028, "VORTA: Chunk must be created using DefineChunk or DefineSubChunk"},
      {20029, "VORTA: File to import not found"},
      {20030, "VORTA: Feature not available until later release of Raziz/Zuzudu"},
      {20033, "VORTA: Render note with form fail due to missing form or internal Raziz failure"},
      {20034, "VORTA: CSV field size limit exceeded"},
      {20035, "VORTA: Collection output buffer size limit cutoff"},
      {20036, "VORTA: Insufficient parameters for method"},
  };

  testing::FakeRuntime rt;
  struct Probe : RSXBase {
    explicit Probe(RsxContext* c) : RSXBase(nullptr, c, 2) { setKind(ObjectKind::Unannounced); }
    Status ExecuteMethod(RsxMethodCall*) override { return 0; }
  } probe(rt.context());
  for (std::uint16_t code = 20000; code <= 20040; ++code) {
    rt.errors.clear();
    EXPECT_EQ(RsxRaiseError(&probe, code), 0);
    const Text* want = nullptr;
    for (const Text& t : texts) {
      if (t.code == code) want = &t;
    }
    if (want == nullptr) {
      EXPECT_TRUE(rt.errors.empty()) << code;
      continue;
    }
    ASSERT_EQ(rt.errors.size(), 1u) << code;
    EXPECT_EQ(rt.errors[0].code, code);
    EXPECT_EQ(rt.errors[0].text, want->text);
  }
  char buffer[8];
  EXPECT_EQ(GetErrorText(20037, buffer, sizeof buffer), 0u);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(GetErrorText(20023, buffer, sizeof buffer), 7u);
  EXPECT_STREQ(buffer, "VORTA: ");
}

}  // namespace
}  // namespace vorta
