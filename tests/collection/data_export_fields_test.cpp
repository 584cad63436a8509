// The fields of a data export's records: values of every stored type,
// escaping per format, CSV cells, missing values, groups, "$$" items,
// type descriptions, repeated entries and the hand-over to ActOnText,
// byte by byte and through the formats' own readers.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "collection/core/object/coll_add.h"
#include "collection/core/object/coll_events.h"
#include "collection/dataexport/engine/data_export.h"
#include "collection/dataexport/engine/export_fields.h"
#include "collection/dataexport/engine/export_run.h"
#include "collection/dataexport/items/export_items.h"
#include "foundation/base/datetext.h"
#include "foundation/base/session.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/charset_ids.h"
#include "platform/text/converter.h"
#include "platform/text/xlate.h"
#include "richtext/records/para/unid_text.h"
#include "tests/collection/collection_fixture.h"
#include "tests/support/run_command.h"

namespace vorta::testing {
namespace {

using Fill = std::function<void(NoteHandle)>;

void Le16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}
void Le32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void LeDouble(std::string& out, double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  for (int i = 0; i < 8; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

TimeDate Iso(const char* text) {
  TimeDate td;
  EXPECT_EQ(ParseIsoDateTime(&td, text, 0), 1u) << text;
  return td;
}

void Raw(NoteHandle note, const char* name, std::uint16_t type, const std::string& data,
         std::uint16_t flags = item_flag::kSummary) {
  ASSERT_EQ(ItemAppend(note, flags, name, static_cast<std::uint16_t>(std::strlen(name)), type, data.data(),
                       static_cast<std::uint32_t>(data.size())),
            0);
}

void TextList(NoteHandle note, const char* name, const std::vector<std::string>& entries,
              std::uint16_t flags = item_flag::kSummary) {
  std::string data;
  Le16(data, static_cast<std::uint16_t>(entries.size()));
  for (const std::string& e : entries) Le16(data, static_cast<std::uint16_t>(e.size()));
  for (const std::string& e : entries) data += e;
  Raw(note, name, item_type::kTextList, data, flags);
}

void NumberList(NoteHandle note, const char* name, const std::vector<double>& values) {
  std::string data;
  Le16(data, static_cast<std::uint16_t>(values.size()));
  Le16(data, 0);
  for (double v : values) LeDouble(data, v);
  Raw(note, name, item_type::kNumberRange, data);
}

void TimeList(NoteHandle note, const char* name, const std::vector<TimeDate>& times,
              const std::vector<std::pair<TimeDate, TimeDate>>& ranges) {
  std::string data;
  Le16(data, static_cast<std::uint16_t>(times.size()));
  Le16(data, static_cast<std::uint16_t>(ranges.size()));
  for (const TimeDate& t : times) Le32(data, t.w[0]), Le32(data, t.w[1]);
  for (const auto& [a, b] : ranges) Le32(data, a.w[0]), Le32(data, a.w[1]), Le32(data, b.w[0]), Le32(data, b.w[1]);
  Raw(note, name, item_type::kTimeRange, data);
}

std::string TimeText(const TimeDate& td) {
  char text[96] = {};
  std::uint16_t n = 0;
  TimeToText(nullptr, td, text, 81, &n);
  return text;
}

struct Event {
  std::vector<std::string> pieces;
};
Event* gEvents = nullptr;
std::int64_t CollectPiece(KeldoCollection*, const char* text, std::uint32_t length) {
  if (gEvents != nullptr) gEvents->pieces.emplace_back(text, length);
  return 0;
}

class DataExportFields : public CollectionTest {
 protected:
  void SetUp() override {
    CollectionTest::SetUp();
    c_ = NewCollection();
  }
  Unid Add(const Fill& fill) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    fill(note);
    EXPECT_EQ(NoteUpdate(note, 0), 0);
    OriginatorId oid;
    NoteGetHeader(note, NoteMember::Originator, &oid);
    EXPECT_EQ(CollectionAddDocument(c_, note), 1);
    NoteClose(note);
    return oid.unid;
  }
  Unid AddTexts(const std::vector<std::pair<std::string, std::string>>& items) {
    return Add([&](NoteHandle n) {
      for (const auto& [k, v] : items) ItemSetText(n, k, v);
    });
  }
  std::string Run(std::uint16_t mode, const std::string& options, const char* itemList, const char* file = nullptr,
                  CollectionTextCallback callback = nullptr) {
    c_->status = 0;
    c_->errorCode = 0;
    buffer_.assign(kDataExportOutputSize, '\0');
    const std::string path = file != nullptr ? Host(file) : "";
    ExportCollectionData(c_, {.path = file != nullptr ? path.c_str() : nullptr, .htmlType = "XHTML",
        .itemList = itemList, .mode = mode, .options = options.c_str(),
        .output = file != nullptr ? nullptr : buffer_.data(), .toFile = file != nullptr,
        .textCallback = callback});
    return file != nullptr ? ReadFile(path) : std::string(buffer_.data());
  }
  // A run into the buffer; a CSV text without its byte-order mark.
  std::string Body(std::uint16_t mode, const std::string& options, const char* itemList) {
    std::string out = Run(mode, options, itemList);
    EXPECT_EQ(c_->status, 0) << out;
    if (out.rfind("\xEF\xBB\xBF", 0) == 0) out.erase(0, 3);
    return out;
  }
  // The records of a plain JSON run: the text inside its "documents" array.
  std::string Records(const std::string& options, const char* itemList) {
    const std::string out = Body(export_mode::kJson, "IncludeUNID=No " + options, itemList);
    const std::string head = "{\"vorta-results\": {\n \"documents\":[";
    const std::size_t end = out.rfind("],\n \"Count\":");
    EXPECT_EQ(out.rfind(head, 0), 0u) << out;
    EXPECT_NE(end, std::string::npos) << out;
    if (out.rfind(head, 0) != 0 || end == std::string::npos) return out;
    return out.substr(head.size(), end - head.size());
  }
  std::string Host(const std::string& name) const { return dir_ + "/" + name; }
  std::string Python(const std::string& script, const std::string& text) {
    WriteFile(Host("check.py"), script);
    WriteFile(Host("check.in"), text);
    std::string out;
    EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 " + Host("check.py") + " " + Host("check.in"), &out), 0)
        << out << "\n" << text;
    return out;
  }
  std::string JsonValues(const std::string& text, const std::string& expression) {
    return Python("import json,sys\nd=json.load(open(sys.argv[1],encoding='utf-8'))\nprint(json.dumps(" + expression +
                      ", ensure_ascii=False))\n",
                  text);
  }
  void ExpectXml(const std::string& text) {
    WriteFile(Host("check.xml"), text);
    std::string out;
    EXPECT_EQ(test_support::RunCommand("xmllint --noout --nonet " + Host("check.xml"), &out), 0) << out << "\n" << text;
  }

  static std::string UnidText(const Unid& u) {
    char text[33] = {};
    FormatUnid(&u, text);
    return text;
  }

  KeldoCollection* c_ = nullptr;
  std::vector<char> buffer_;
  std::string unid_;
};

// --- booleans and numbers ------------------------------------------------------

TEST(DataExportFieldsWords, BooleanWords) {
  struct Case {
    const char* word;
    bool field;
    bool cell;
  };
  const Case cases[] = {
      {"", false, false},      {"yes", true, true},          {"TRUE", true, true},    {"t", true, true},
      {"1", true, true},       {"eyes", true, true},         {"positive", true, true}, {"no", false, false},
      {"None", false, false},  {"unknown", false, false},    {"false", false, false}, {"0", false, false},
      {"F", false, false},     {"off", false, false},        {"soft", false, false},  {"negative", false, false},
      {"tin", true, true},     {"abc", true, true},          {"Yes", true, true},     {"on", false, false},
      {"certain", true, true}, {"uncertain", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExportBooleanWord(c.word, false), c.field) << c.word;
    EXPECT_EQ(ExportBooleanWord(c.word, true), c.cell) << c.word;
  }
}

TEST(DataExportFieldsWords, NumbersFromText) {
  const std::pair<const char*, double> cases[] = {
      {"", 0}, {"12abc", 12}, {"abc", 0}, {"-5xy", -5}, {".5", 0.5}, {"x-3.25e1", -32.5}, {"a7", 7}, {"--", 0},
  };
  for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(ExportNumberFromText(text), value) << text;
}

TEST_F(DataExportFields, BooleanAndNumberFields) {
  AddTexts({{"A", "soft"}, {"B", "tin"}, {"C", "abc"}, {"D", "eyes"}, {"E", "None"}, {"N", "12 apples"}});
  EXPECT_EQ(Body(export_mode::kCsv, "Charset=UTF-8", "A{B},B{B},C{B},D{B},E{B},N{N}"),
            "false,true,true,true,false,12\n");
  EXPECT_EQ(Records("", "A{B},B{B},C{B},D{B},E{B},N{N}"),
            "{\"A\":false,\"B\":true,\"C\":true,\"D\":true,\"E\":false,\"N\":12}");
}

TEST_F(DataExportFields, LimitsClampAndLog) {
  Add([](NoteHandle n) {
    ItemSetNumber(n, "High", 250);
    ItemSetNumber(n, "Low", -3);
    ItemSetNumber(n, "Free", -3);
  });
  const std::string out = Run(export_mode::kCsv, "Logging=All Charset=UTF-8", "High{N0;100},Low{N},Free{N5;5}", "out.csv");
  // The file is written in text mode: its lines end in CR LF.
  EXPECT_EQ(out, "\xEF\xBB\xBF" "100,0,-3\r\n");
  const std::string log = ReadFile(Host("out.log"));
  EXPECT_NE(log.find("field 'High' value of 250.000000 above maximum of 100.000000. Adjusted.\r\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("field 'Low' value of -3.000000 below minimum of 0.000000. Adjusted.\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("'Free'"), std::string::npos) << log;
}

// --- types -----------------------------------------------------------------------

TEST_F(DataExportFields, NumberedSeries) {
  AddTexts({{"Phone_1", "111"}, {"Phone_2", "222"}, {"Phone_3", "333"}, {"Addr", "a0"}, {"Addr_1", "a1"},
            {"Addr_2", "a2"}, {"Phone_5", "555"}});
  EXPECT_EQ(Body(export_mode::kXml, "", "Phone_1{I},Addr{I}"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vorta-results>\n<documents>\n<document>\n"
            "<Phone_1>111;222;333</Phone_1>\n<Addr>a0;a1;a2</Addr>\n</document>\n</documents>\n</vorta-results>\n");
  const std::string json = Records("", "Phone_1{I},Addr{I}");
  EXPECT_EQ(json, "{\"Phone_1\":[\"111\",\"222\",\"333\"],\"Addr\":[\"a0\",\"a1\",\"a2\"]}");
}

TEST_F(DataExportFields, ListsOfEveryKind) {
  const TimeDate d1 = Iso("2021-03-15T10:15:00Z"), d2 = Iso("2021-04-01T08:00:00Z");
  const TimeDate r1 = Iso("2021-05-01T00:00:00Z"), r2 = Iso("2021-05-02T00:00:00Z");
  const Unid ref{{0x11111111, 0x22222222, 0x33333333, 0x44444444}};
  Add([&](NoteHandle n) {
    TextList(n, "Tags", {"a", "b&c"});
    TextList(n, "One", {"solo"});
    NumberList(n, "Nums", {1, 2.5, 3});
    TimeList(n, "Days", {d1, d2}, {{r1, r2}});
    std::string refs;
    Le16(refs, 1);
    for (std::uint32_t w : ref.w) Le32(refs, w);
    Raw(n, "$REF", item_type::kNoteRefs, refs);
  });
  const std::string range = TimeText(r1) + " - " + TimeText(r2);
  const std::string days = TimeText(d1) + ";" + TimeText(d2) + ";" + range;
  EXPECT_EQ(Body(export_mode::kCsv, "Charset=UTF-8", "Tags,One,Nums,Days,$REF"),
            "a;b&c,solo,\"1,2.5,3\"," + days + ",22222222111111114444444433333333\n");
  std::string escaped = range;
  for (std::size_t at = 0; (at = escaped.find('/', at)) != std::string::npos; at += 2) escaped.insert(at, "\\");
  auto slashed = [](std::string t) {
    for (std::size_t at = 0; (at = t.find('/', at)) != std::string::npos; at += 2) t.insert(at, "\\");
    return t;
  };
  EXPECT_EQ(Records("", "Tags,One,Nums,Days,$REF"),
            "{\"Tags\":[\"a\",\"b&c\"],\"One\":\"solo\",\"Nums\":[1,2.5,3],\"Days\":[\"" + slashed(TimeText(d1)) +
                "\",\"" + slashed(TimeText(d2)) + "\",\"" + escaped + "\"],\"$REF\":\"22222222111111114444444433333333\"}");
  EXPECT_EQ(Body(export_mode::kXml, "", "Tags,Nums"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vorta-results>\n<documents>\n<document>\n"
            "<Tags>a</Tags>\n<Tags>b&amp;c</Tags>\n<Nums>1,2.5,3</Nums>\n</document>\n</documents>\n</vorta-results>\n");
}

TEST_F(DataExportFields, ValuesThatDoNotFitTheirTypeAreMissing) {
  Add([](NoteHandle n) {
    std::string list;
    Le16(list, 3);  // three entries, one length
    Le16(list, 1);
    Raw(n, "Broken", item_type::kTextList, list);
    std::string numbers;
    Le16(numbers, 9);
    Le16(numbers, 0);
    LeDouble(numbers, 1);
    Raw(n, "Short", item_type::kNumberRange, numbers);
    Raw(n, "Tiny", item_type::kNumber, "abc");
  });
  EXPECT_EQ(Records("", "Broken,Short,Tiny{N}"),
            "{\"Broken\":\"\",\"Short\":\"\",\"Tiny\":0}");
}

TEST_F(DataExportFields, PseudoFields) {
  DbHandle mail = 0;
  ASSERT_EQ(DbCreate("mail\\user.rzd", "Mail"), 0);
  ASSERT_EQ(DbOpen("mail\\user.rzd", &mail), 0);
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(mail, &note), 0);
  ItemSetText(note, "Subject", "x");
  ASSERT_EQ(NoteUpdate(note, 0), 0);
  ASSERT_EQ(CollectionAddDocument(c_, note), 1);
  NoteClose(note);
  char path[1024] = {};
  ASSERT_EQ(DbPath(mail, path, sizeof path), 0);
  const std::string out = Records("", "#DBName,#DBPath,#DBPathX,#DBNameX,#Responses");
  EXPECT_EQ(out, "{\"$DBName\":\"user.rzd\",\"$DBPath\":\"" + JsonEscaped(path) + "\",\"$DBPathX\":\"" +
                     JsonEscaped(path) + "\",\"$DBNameX\":\"\",\"$Responses\":\"-1\"}");
  DbClose(mail);
}

// --- missing values, groups, "$$" items --------------------------------------------

TEST_F(DataExportFields, MissingValuesPerFormatAndSeparator) {
  unid_ = UnidText(AddTexts({{"Here", "h"}}));
  struct Case {
    std::uint16_t mode;
    const char* options;
    const char* expected;
  };
  const Case cases[] = {
      {export_mode::kCsv, "Charset=UTF-8", "h,,,0\n"},
      {export_mode::kCsv, "Charset=UTF-8 Separator=tab", "\"h\"\t\"\"\t\"false\"\t0\n"},
      {export_mode::kCsv, "Charset=UTF-8 Separator=^", "\"h\"^\"\"^\"false\"^0\n"},
      {export_mode::kJson, "MongoDB=Yes", "[\n{\"_id\":\"UNID\",\"Here\":\"h\",\"Gone\":\"\",\"Flag\":false,\"Count\":0}]"},
      {export_mode::kXml, "",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vorta-results>\n<documents>\n<document>\n<Here>h</Here>\n"
       "<Gone></Gone>\n<Flag>false</Flag>\n<Count>0</Count>\n</document>\n</documents>\n</vorta-results>\n"},
  };
  for (const Case& c : cases) {
    std::string expected = c.expected;
    if (const std::size_t at = expected.find("UNID\""); at != std::string::npos) expected.replace(at, 4, unid_);
    EXPECT_EQ(Body(c.mode, c.options, "Here,Gone,Flag{B},Count{N}"), expected) << c.options;
  }
}

TEST_F(DataExportFields, GroupsEncloseTheirFields) {
  AddTexts({{"A", "1"}, {"B", "2"}, {"C", "3"}});
  EXPECT_EQ(Records("", "A=g/a,B=g/b,C"),
            "{\"g\": {\"a\":\"1\",\"b\":\"2\"},\"C\":\"3\"}");
  const std::string xml = Body(export_mode::kXml, "", "A=g/a,B=g/b,C");
  EXPECT_NE(xml.find("<document>\n<g><a>1</a>\n<b>2</b>\n</g><C>3</C>\n</document>"), std::string::npos) << xml;
  ExpectXml(xml);
}

TEST_F(DataExportFields, StoreOnlyFieldsFeedLaterFormulas) {
  AddTexts({{"Subject", "kept"}, {"Other", "o"}});
  EXPECT_EQ(Body(export_mode::kCsv, "Charset=UTF-8", "Subject{P},@GetField(\"$$Subject\")=Copy,Other"), "kept,o\n");
  EXPECT_EQ(Records("", "Other,Subject{P}"), "{\"Other\":\"o\"}");
}

TEST_F(DataExportFields, ZuzuduTypeDescriptions) {
  Add([](NoteHandle n) {
    ItemSetText(n, "Plain", "p");
    TextList(n, "Who", {"a", "b"}, item_flag::kSummary | item_flag::kAuthors);
    std::string d;
    LeDouble(d, 7);
    Raw(n, "Count", item_type::kNumber, d, 0);
  });
  const std::string out = Body(export_mode::kJson, "Zuzudu=Yes Single=No", "Plain,Who,Count");
  EXPECT_NE(out.find("\"Plain\":\"p\",\"Who\":{\"type\":\"authors\", \"content\":[\"a\",\"b\"]},"
                     "\"Count\":{\"summary\":false,\"type\":\"number\", \"content\":7}"),
            std::string::npos)
      << out;
  JsonValues(out, "d");
}

// --- repeated entries ------------------------------------------------------------

TEST_F(DataExportFields, RepeatedEntriesGiveOneRowEach) {
  Add([](NoteHandle n) {
    TextList(n, "First", {"a", "b", "c"});
    ItemSetText(n, "Second", "x");
    ItemSetText(n, "Third", "t");
  });
  EXPECT_EQ(Body(export_mode::kCsv, "Charset=UTF-8 RepeatBy=Item RepeatItems=2", "First,Second,Third"),
            "a,x,t\nb,,t\nc,,t\n");
  const std::string json =
      Body(export_mode::kJson, "IncludeUNID=No RepeatBy=Item RepeatItems=2 IncludeRepeatInfo=Yes", "First,Second");
  EXPECT_EQ(JsonValues(json, "d['vorta-results']['items']"),
            "[{\"@itempos\": 1, \"First\": \"a\", \"Second\": \"x\"}, {\"@itempos\": 2, \"First\": \"b\", \"Second\": \"\"}, "
            "{\"@itempos\": 3, \"First\": \"c\", \"Second\": \"\"}]\n");
}

TEST_F(DataExportFields, ARowWithoutValuesIsTakenBack) {
  Add([](NoteHandle n) {
    TextList(n, "First", {"a", "", "c"});
    ItemSetText(n, "Second", "x");
  });
  Add([](NoteHandle n) { ItemSetText(n, "Second", ""); });
  EXPECT_EQ(Body(export_mode::kCsv, "Charset=UTF-8 RepeatBy=Item RepeatItems=2", "First,Second"), "a,x\nc,\n");
  EXPECT_EQ(Body(export_mode::kCsv, "Charset=UTF-8 RepeatBy=Item RepeatItems=1 RepeatAtLeastOnce=Yes", "Second"),
            "x\n\n");
}

// --- escaping and the readers -------------------------------------------------------

const char kTricky[] = "quote \" comma , cr \r lf \n tab \t amp & lt < slash / back \\ end";

TEST_F(DataExportFields, CsvReadsBackWithEverySeparator) {
  AddTexts({{"A", kTricky}, {"B", "plain"}, {"C", "=1+2"}, {"D", "-5"}});
  const char* separators[] = {"", "Separator=tab", "Separator=^"};
  for (const char* sep : separators) {
    // Into the buffer: a file's text mode would turn the value's LF into CR LF.
    const std::string csv = Body(export_mode::kCsv, std::string("Charset=UTF-8 ") + sep, "A,B,C,D");
    const char delimiter = std::strcmp(sep, "Separator=tab") == 0 ? '\t' : std::strcmp(sep, "Separator=^") == 0 ? '^' : ',';
    const std::string rows =
        Python(std::string("import csv,sys,json\nprint(json.dumps(list(csv.reader(open(sys.argv[1],newline='',"
                           "encoding='utf-8-sig'),delimiter='") +
                   delimiter + "'))))\n",
               csv);
    EXPECT_EQ(rows, "[[\"quote \\\" comma , cr \\r lf \\n tab \\t amp & lt < slash / back \\\\ end\", \"plain\", "
                    "\"=1+2\", \"-5\"]]\n")
        << sep << "\n"
        << csv;
  }
}

TEST_F(DataExportFields, CsvCellsByTheirQuickPath) {
  AddTexts({{"A", "cr\ronly"}, {"B", "x,y"}, {"C", "plain"}});
  Add([](NoteHandle n) { Raw(n, "A", item_type::kText, ""); });
  const std::string out = Body(export_mode::kCsv, "Charset=UTF-8", "A,B,C");
  EXPECT_EQ(out, "\"cr\ronly\",\"x,y\",plain\n,,\n");
}

TEST_F(DataExportFields, JsonOfEveryFlavourParses) {
  std::string controls = "c";
  for (char c = 1; c < 32; ++c) controls += c;
  controls += "end";
  AddTexts({{"A", kTricky}, {"B", controls}});
  AddTexts({{"A", "second"}, {"B", ""}});
  // A list's joiner in a plain text is the text's own, not two entries.
  AddTexts({{"A", "x];[y"}, {"B", "z"}});
  const char* flavours[] = {"", "Cloudant=Yes", "Zuzudu=Yes", "MongoDB=Yes", "Salesforce=Yes", "Single=Yes",
                            "PrettyPrint=Yes", "IncludeUNID=Yes IncludeParentUNID=Yes"};
  for (const char* flavour : flavours) {
    const std::string out = Run(export_mode::kJson, flavour, "A,B", "out.json");
    EXPECT_EQ(c_->status, 0) << flavour;
    JsonValues(out, "d");
  }
  const std::string plain = Run(export_mode::kJson, "MongoDB=Yes", "A,B");
  EXPECT_EQ(JsonValues(plain, "[r['A'] for r in d]"),
            "[\"quote \\\" comma , cr  lf <br /> tab   amp & lt < slash / back \\\\ end\", \"second\", \"x];[y\"]\n");
  for (char c : plain) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << static_cast<int>(c);
}

// Stored texts reach UTF-8 output as the output converter writes them, lone
// surrogates as '?', and output without a converter as they are stored.
TEST_F(DataExportFields, TextsReachTheOutputSetAsTheConverterWritesThem) {
  const std::string texts[] = {ToPlatform("Grüße aus Köln"), ToPlatform("Ζωή Παππά"), ToPlatform("Иван Петров"),
                               ToPlatform("李小龙"), ToPlatform("سارة"), ToPlatform("emoji 😀 end"),
                               std::string("lone \x14\xD8\x3D high"), std::string("lone \x14\xDE\x14"),
                               std::string("caf\x82 \x0F\x41"), "plain ascii"};
  CharsetConverter utf8;
  ASSERT_EQ(CharsetConverterOpen(kCharsetUtf8, &utf8), 0);
  std::string json, csv;
  std::vector<std::string> xml;
  for (const std::string& text : texts) {
    AddTexts({{"A", text}});
    std::string converted(text.size() * 4 + 8, '\0');
    std::uint32_t n = static_cast<std::uint32_t>(converted.size());
    ASSERT_EQ(CharsetConvert(utf8, kConvFromPlatform, text.data(), static_cast<std::uint32_t>(text.size()),
                             converted.data(), &n), 0);
    converted.resize(n);
    json += (json.empty() ? "" : ",\n") + std::string("{\"A\":\"") + converted + "\"}";
    csv += converted + "\n";
    xml.push_back("<A>" + converted + "</A>");
  }
  EXPECT_EQ(FromPlatform(texts[5]), "emoji 😀 end");
  EXPECT_NE(json.find("\"lone ? high\""), std::string::npos) << json;
  EXPECT_EQ(Records("", "A"), json);
  EXPECT_EQ(Body(export_mode::kCsv, "Charset=UTF-8", "A"), csv);
  // No reader reads the platform's set: CSV without Charset= is UTF-8 too.
  EXPECT_EQ(Body(export_mode::kCsv, "", "A"), csv);
  const std::string out = Body(export_mode::kXml, "", "A");
  for (const std::string& element : xml) EXPECT_NE(out.find(element), std::string::npos) << element << "\n" << out;
}

// The character loop alone, over a run of its own: every branch's table.
TEST(DataExportFieldsLoop, CharactersPerFormat) {
  struct Case {
    std::uint16_t mode;
    std::uint16_t type;
    std::uint32_t flags;
    std::string value;
    std::string written;
  };
  using namespace export_flag;
  const std::uint16_t text = item_type::kText, list = item_type::kTextList, none = 0, rich = item_type::kComposite;
  const std::string controls = std::string("a\0b\tc\nd\re\x01\x08\x0b\x0c\x0e\x1f", 15) + "\xC3\xA9";
  const Case cases[] = {
      {export_mode::kJson, text, 0, "q\"s/b\\", "\"q\\\"s\\/b\\\\\""},
      {export_mode::kJson, list, 0, "a];[b]c", "\"a\",\"b]c\""},
      // Outside a list's brackets the joiner is text of the value's own.
      {export_mode::kJson, text, 0, "a];[b", "\"a];[b\""},
      {export_mode::kJson, text, 0, "x&y<z>", "\"x&y<z>\""},
      {export_mode::kJson, none, 0, "x&y", "\"x&amp;y\""},
      {export_mode::kJson, text, 0, controls, "\"a b c<br />de\\u000B\\u000E\\u001F\xC3\xA9\""},
      {export_mode::kJson, text, kLiteral, "{\"raw\":1}", "{\"raw\":1}"},
      {export_mode::kJson, text, kBoolean, "true", "true"},
      {export_mode::kJson, rich, kHtml, "", ""},
      {export_mode::kJson, rich, 0, "", "\""},
      {export_mode::kCsv, text, 0, std::string("a\"b\0c", 5), "\"a\"\"b\\rc\""},
      // The renderer opens no cell: the writer quotes it whole.
      {export_mode::kCsv, text, kHtml, "cell", "\"cell\""},
      {export_mode::kCsv, text, kNumber, "12", "12"},
      {export_mode::kViewTable, text, 0, std::string("<a href='x'>&\"\0\t", 16), "&lt;a href=&apos;x&apos;&gt;&amp;&quot;<br /> "},
  };
  for (const Case& c : cases) {
    ExportRun run;
    std::vector<char> buffer(kExportBufferSize, '\0');
    run.outputBuffer = run.writePosition = buffer.data();
    run.mode = c.mode;
    ExportItemDef def;
    def.flags = c.flags;
    run.fields.definition = &def;
    run.fields.valueType = c.type;
    run.fields.listBracketOpen = c.type == list;
    WriteEscapedValue(run, c.value);
    EXPECT_EQ(std::string(buffer.data(), PendingOutput(run)), c.written) << c.value;
  }
}

// Into a caller's buffer that is all but full: what fits of the value, an
// escape that does not fit left out and the characters after it kept.
TEST(DataExportFieldsLoop, ValuesStopAtTheEndOfTheBuffer) {
  struct Case {
    std::uint16_t mode;
    std::string value;
    std::string written;
  };
  const Case cases[] = {
      {export_mode::kJson, "abcdefgh", "\"abcd"},
      {export_mode::kJson, "ab/cdefgh", "\"ab\\/"},
      {export_mode::kCsv, "abcdefgh", "\"abcd"},
      {export_mode::kViewTable, "abcdefgh", "abcde"},
      {export_mode::kViewTable, "ab<cdefgh", "abcde"},
      {export_mode::kXml, "a'bcdefgh", "\"abcd"},
  };
  for (const Case& c : cases) {
    ExportRun run;
    std::vector<char> buffer(kExportBufferSize, '\0');
    const std::size_t filled = kExportBufferSize - 6;
    std::memset(buffer.data(), '.', filled);
    run.outputBuffer = buffer.data();
    run.writePosition = buffer.data() + filled;
    run.mode = c.mode;
    ExportItemDef def;
    run.fields.definition = &def;
    run.fields.valueType = item_type::kText;
    WriteEscapedValue(run, c.value);
    EXPECT_EQ(std::string(buffer.data() + filled, PendingOutput(run) - filled), c.written) << c.value;
  }
}

TEST_F(DataExportFields, FormulaTextsKeepTheirAmpersands) {
  AddTexts({{"A", "x & y"}});
  // A formula's text result is a text: its "&" stays.
  EXPECT_EQ(Records("", "A,@Text(A)=F"), "{\"A\":\"x & y\",\"F\":\"x & y\"}");
}

TEST_F(DataExportFields, XmlVariantsPassTheChecker) {
  std::string controls = "c";
  for (char c = 1; c < 32; ++c) controls += c;
  AddTexts({{"A", kTricky}, {"B", controls}, {"C", "cdata ]]> & <b>"}});
  Add([](NoteHandle n) { TextList(n, "L", {"x<y", "z&w"}); });
  struct Case {
    const char* options;
    const char* items;
  };
  const Case cases[] = {{"", "A,B,C,L"},
                        {"SeparateListEntries=No", "A,L"},
                        {"", "C{C},L{C},A"},
                        {"UseCDATA=No", "C{C}"},
                        {"Charset=ISO-8859-1", "A,C"}};
  for (const Case& c : cases) ExpectXml(Run(export_mode::kXml, c.options, c.items, "out.xml"));
  const std::string cdata = Body(export_mode::kXml, "", "C{C},L{C}");
  EXPECT_NE(cdata.find("<C><![CDATA[cdata ]]]]><![CDATA[> & <b>]]></C>"), std::string::npos) << cdata;
  EXPECT_NE(cdata.find("<L><![CDATA[x<y]]></L>\n<L><![CDATA[z&w]]></L>"), std::string::npos) << cdata;
  WriteFile(Host("cdata.xml"), cdata);
  std::string text;
  ASSERT_EQ(test_support::RunCommand("/usr/bin/python3 -c \"import xml.dom.minidom as m,sys;"
                                     "d=m.parse(sys.argv[1]);print(d.getElementsByTagName('C')[0].firstChild.wholeText)\" " +
                                         Host("cdata.xml"),
                                     &text),
            0)
      << text;
  EXPECT_EQ(text, "cdata ]]> & <b>\n");
}

TEST_F(DataExportFields, RssFeedReadsBack) {
  Add([](NoteHandle n) {
    ItemSetText(n, "title", "First & best");
    ItemSetTime(n, "pubDate", Iso("2021-03-15T10:15:00Z"));
  });
  Add([](NoteHandle n) {
    ItemSetText(n, "title", "Second <one>");
    ItemSetTime(n, "pubDate", Iso("2021-04-01T08:00:00Z"));
  });
  const std::string rss = Run(export_mode::kXml, "XMLFormat=RSS", "title,pubDate", "out.xml");
  ExpectXml(rss);
  EXPECT_EQ(Python("import feedparser,sys\nf=feedparser.parse(open(sys.argv[1],'rb').read())\n"
                   "print(f.bozo,[e.title for e in f.entries],[e.published_parsed[:5] for e in f.entries])\n",
                   rss),
            "False ['First & best', 'Second <one>'] [(2021, 3, 15, 10, 15), (2021, 4, 1, 8, 0)]\n");
}

// --- hand-over -------------------------------------------------------------------

TEST_F(DataExportFields, LongValuesReachActOnTextInPieces) {
  const std::string solid(20000, 'x');
  std::string spaced(20000, 'y');
  spaced[15000] = ' ';
  spaced[9000] = ':';
  AddTexts({{"A", solid}});
  AddTexts({{"A", spaced}});
  Event events;
  gEvents = &events;
  Run(export_mode::kCsv, "Charset=UTF-8 OutputToEvent=Yes", "A", nullptr, &CollectPiece);
  gEvents = nullptr;
  std::string all;
  for (const std::string& p : events.pieces) all += p;
  EXPECT_EQ(all, "\xEF\xBB\xBF" + solid + "\n" + spaced + "\n");
  ASSERT_GE(events.pieces.size(), 3u);
  EXPECT_EQ(events.pieces[0].size(), 8193u);
  EXPECT_EQ(events.pieces[1].size(), 8193u);
  for (const std::string& p : events.pieces) EXPECT_LE(p.size(), 8193u);
  // The cuts in the second value fall after its blank and its colon.
  bool blank = false, colon = false;
  for (const std::string& p : events.pieces) {
    if (!p.empty() && p.back() == ' ') blank = true;
    if (!p.empty() && p.back() == ':') colon = true;
  }
  std::string sizes;
  for (const std::string& p : events.pieces) sizes += std::to_string(p.size()) + " ";
  EXPECT_TRUE(blank) << sizes;
  EXPECT_TRUE(colon) << sizes;
}

TEST_F(DataExportFields, ValuesLongerThanTheBufferReachTheFileWhole) {
  const std::string big(60000, 'z');
  AddTexts({{"A", big}, {"B", "after"}});
  AddTexts({{"A", "x\"" + big}, {"B", "end"}});
  const std::string csv = Run(export_mode::kCsv, "Charset=UTF-8", "A,B", "big.csv");
  EXPECT_EQ(csv, "\xEF\xBB\xBF" + big + ",after\r\n\"x\"\"" + big + "\",end\r\n");
}

}  // namespace
}  // namespace vorta::testing
