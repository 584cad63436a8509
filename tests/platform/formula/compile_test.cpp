// The compiled form, decompiling, view formulas, status texts and the
// bounds of evaluation.
#include <string>
#include <vector>

#include "platform/formula/compiled.h"
#include "tests/platform/formula/formula_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta {
namespace {

// An empty vector stands for a refused compile, which is unambiguous because even empty text
// yields the six header bytes. The length is passed as 16 bits, so a text of 65,536 characters or
// more would be cut by the cast before the compiler saw it.
std::vector<std::uint8_t> CompileBytes(std::string_view text, const char* column = nullptr,
                                       Status* status = nullptr) {
  MemHandle h = 0;
  std::uint16_t len = 0;
  const Status s = FormulaCompile(text.data(), static_cast<std::uint16_t>(text.size()), column, &h,
                                  &len, nullptr);
  if (status != nullptr) *status = s;
  if (s != st::kOk) return {};
  EXPECT_EQ(MemSize(h), len);
  const MemLockGuard lock(h);
  std::vector<std::uint8_t> out(lock.as<const std::uint8_t>(), lock.as<const std::uint8_t>() + len);
  MemFree(h);
  return out;
}

// Unlike CompileBytes, an empty return is ambiguous: it stands for failure and for a form holding
// empty text. Callers that expect a refusal pass status and test that.
std::string Decompile(const std::vector<std::uint8_t>& bytes, Status* status = nullptr) {
  MemHandle h = 0;
  std::uint16_t len = 0;
  const Status s = FormulaDecompile(bytes.data(), static_cast<std::uint16_t>(bytes.size()), &h, &len);
  if (status != nullptr) *status = s;
  if (s != st::kOk) return {};
  std::string text;
  {
    const MemLockGuard lock(h);
    text.assign(lock.as<const char>(), len);
  }
  MemFree(h);
  return text;
}

// Copies the whole block and leaves it allocated, so the caller still has to free h.
std::vector<std::uint8_t> HandleBytes(MemHandle h) {
  const MemLockGuard lock(h);
  return {lock.as<const std::uint8_t>(), lock.as<const std::uint8_t>() + MemSize(h)};
}

// The header a compiled form starts with, for hand-built forms.
std::vector<std::uint8_t> Form(std::uint8_t version, std::uint8_t flags, std::string_view text) {
  // The length goes in low byte first and counts the text without its padding. Form(1, 0, "1")
  // gives 52 46 01 00 01 00, then '1' and one zero byte, eight bytes in all.
  std::vector<std::uint8_t> b = {0x52, 0x46, version, flags, static_cast<std::uint8_t>(text.size()),
                                 static_cast<std::uint8_t>(text.size() >> 8)};
  for (char c : text) b.push_back(static_cast<std::uint8_t>(c));
  if (text.size() % 2 != 0) b.push_back(0);
  return b;
}

TEST(FormulaCompiled, RoundTripKeepsTextAndForm) {
  const char* texts[] = {
      "",
      "SELECT @All",
      R"(SELECT Form = "Memo"; "")",
      "@If(@IsNewDoc; 1; 2)",
      "  x:=1 ;\n\t x +   2  ",
      R"(@Left(Form;3) + {braced} + "q\"uote")",
      "[25/12/2020 10:00] : [10:30]",
      R"(@Command([Compose]; "srv" : "db.rzd"; "Memo"))",
      R"(@URLOpen("https://example.org/right"))",
      "Subject",
  };
  for (const char* text : texts) {
    const std::vector<std::uint8_t> first = CompileBytes(text);
    ASSERT_FALSE(first.empty()) << text;
    EXPECT_EQ(first.size() % 2, 0u) << text;
    const std::string back = Decompile(first);
    EXPECT_EQ(back, text);
    EXPECT_EQ(CompileBytes(back), first) << text;
    const std::vector<std::uint8_t> column = CompileBytes(text, "Item1");
    EXPECT_EQ(Decompile(column), text);
    EXPECT_EQ(CompileBytes(Decompile(column), "Item1"), column) << text;
  }
}

// The first form is 6 header bytes, 7 of text, 1 of padding, 2 of name length and 4 of name, 20 in
// all. Flag value 1 announces the column name, and the text length stays 7 despite the padding.
// Without a column the flag is 0 and nothing follows the text.
TEST(FormulaCompiled, StoredLayout) {
  const std::vector<std::uint8_t> expected = {0x52, 0x46, 1, 1, 7, 0, 'S', 'u', 'b', 'j', 'e', 'c',
                                              't', 0, 4, 0, 'C', 'o', 'l', '1'};
  EXPECT_EQ(CompileBytes("Subject", "Col1"), expected);
  EXPECT_EQ(CompileBytes(""), (std::vector<std::uint8_t>{0x52, 0x46, 1, 0, 0, 0}));
}

TEST(FormulaCompiled, CompileArguments) {
  // Nonzero starting values make it visible that a refused call clears its outputs.
  MemHandle h = 7;
  std::uint16_t len = 9, pos = 9;
  EXPECT_EQ(FormulaCompile("1", 1, nullptr, nullptr, &len, &pos), st::kBadArgument);
  EXPECT_EQ(FormulaCompile(nullptr, 3, nullptr, &h, &len, &pos), st::kBadArgument);
  EXPECT_EQ(h, 0u);
  EXPECT_EQ(len, 0u);
  // A null column name means there is none, while an empty one is an error.
  EXPECT_EQ(FormulaCompile("1", 1, "", &h, &len, &pos), st::kBadArgument);
  ASSERT_EQ(FormulaCompile(nullptr, 0, nullptr, &h, &len, &pos), st::kOk);
  EXPECT_EQ(len, 6u);
  MemFree(h);
  const std::string huge(kFormulaMaxText + 1, ' ');
  EXPECT_EQ(FormulaCompile(huge.data(), static_cast<std::uint16_t>(huge.size()), nullptr, &h, &len, &pos),
            st::kFormulaTooLong);
  // The longest text fills the largest even u16 length; a column name then
  // needs room of its own.
  const std::string longest = std::string(kFormulaMaxText - 1, ' ') + "1";
  Status s = st::kOk;
  EXPECT_EQ(CompileBytes(longest, nullptr, &s).size(), 65534u);
  EXPECT_EQ(s, st::kOk);
  CompileBytes(longest, "Column", &s);
  EXPECT_EQ(s, st::kFormulaTooLong);
  // "Column" costs 8 bytes, 2 for its length and 6 for its characters. Dropping 8 of the leading
  // spaces makes exactly that room, so the size is 65534 again.
  EXPECT_EQ(CompileBytes(longest.substr(8), "Column", &s).size(), 65534u);
}

TEST(FormulaCompiled, CorruptFormsAreRefused) {
  const std::vector<std::vector<std::uint8_t>> bad = {
      {0x52},
      {0x52, 0x46},
      {0x46, 0x52, 1, 0, 0, 0},                      // magic
      Form(2, 0, "1"),                               // version
      Form(1, 0x80, "1"),                            // unknown flag
      {0x52, 0x46, 1, 0, 10, 0, 'a', 'b'},           // text runs past the end
      Form(1, 0x01, "1"),                            // column name missing
      Form(1, 0x02, "1"),                            // summary count missing
  };
  for (const auto& b : bad) {
    Status s = st::kOk;
    Decompile(b, &s);
    EXPECT_EQ(s, st::kFormulaCorrupt);
    ComputeHandle c = 5;
    EXPECT_EQ(FormulaStart(b.data(), static_cast<std::uint16_t>(b.size()), &c), st::kFormulaCorrupt);
    EXPECT_EQ(c, 0u);
  }
  // A stored text that no longer parses cannot be started.
  const auto broken = Form(1, 0, "@Bad(");
  ComputeHandle c = 0;
  // The header and length of this form are valid, so the refusal comes from parsing the text
  // during the start. It is reported as corruption, not as the unknown function that compiling the
  // same text reports.
  EXPECT_EQ(FormulaStart(broken.data(), static_cast<std::uint16_t>(broken.size()), &c), st::kFormulaCorrupt);
  // Callers round lengths up to even and may pass more than the form holds.
  auto padded = CompileBytes("1 + 1");
  padded.push_back(0);
  padded.push_back(0);
  EXPECT_EQ(Decompile(padded), "1 + 1");
}

TEST(FormulaCompiled, PreparedTextRewriteAndRecompile) {
  // Decompile, replace a document-state function by a constant, compile again.
  const auto original = CompileBytes("@If(@IsNewDoc; 1; 2)");
  std::string text = Decompile(original);
  EXPECT_EQ(text, "@If(@IsNewDoc; 1; 2)");
  for (const char* constant : {"@No", "@Yes"}) {
    std::string rewritten = text;
    // The 9 is the length of "@IsNewDoc". The name must occur in the text, since find would
    // otherwise return npos and replace would throw. The new texts have 14 and 15 characters
    // instead of 20, so the stored length changes and the second one needs padding.
    rewritten.replace(rewritten.find("@IsNewDoc"), 9, constant);
    const auto recompiled = CompileBytes(rewritten);
    ASSERT_FALSE(recompiled.empty());
    EXPECT_EQ(Decompile(recompiled), std::string("@If(") + constant + "; 1; 2)");
    EXPECT_EQ(RunFormula(Decompile(recompiled)).result, std::string(constant) == "@No" ? "2" : "1");
  }
  EXPECT_EQ(RunFormula(text).result, "2");  // unprepared: not a new document
}

// The selection formula first gets named, empty summary entries; a merge then fills the entry
// whose name matches the column name stored in the column's form.
TEST(FormulaCompiled, SummaryItemsAndMerge) {
  MemHandle selection = 0, column = 0, plain = 0;
  std::uint16_t len = 0, colLen = 0, plainLen = 0;
  const std::string sel = R"(SELECT Form = "Memo")";
  ASSERT_EQ(FormulaCompile(sel.data(), static_cast<std::uint16_t>(sel.size()), nullptr, &selection, &len, nullptr),
            st::kOk);
  ASSERT_EQ(FormulaCompile("Subject", 7, "Subject", &column, &colLen, nullptr), st::kOk);
  ASSERT_EQ(FormulaCompile("Total", 5, nullptr, &plain, &plainLen, nullptr), st::kOk);

  // These calls resize the block behind the same handle and report its new length through len, so
  // a length kept from before is out of date.
  ASSERT_EQ(FormulaAddSummaryItem(selection, "Subject", &len), st::kOk);
  EXPECT_EQ(FormulaAddSummaryItem(selection, "SUBJECT", &len), st::kOk);  // once only
  ASSERT_EQ(FormulaAddSummaryItem(selection, "Item2", &len), st::kOk);
  ASSERT_EQ(FormulaMerge(column, selection, &len), st::kOk);
  EXPECT_EQ(len, MemSize(selection));
  EXPECT_EQ(len % 2, 0u);
  EXPECT_EQ(FormulaMerge(plain, selection, &len), st::kFormulaNoColumnName);
  EXPECT_EQ(FormulaAddSummaryItem(selection, "", &len), st::kBadArgument);

  const auto merged = HandleBytes(selection);
  CompiledForm form;
  ASSERT_EQ(CompiledParse(merged, &form), st::kOk);
  EXPECT_EQ(form.text, sel);
  // The repeated name in capitals added no third entry, and neither did the refused merge or the
  // empty name. The first spelling is kept.
  ASSERT_EQ(form.summary.size(), 2u);
  EXPECT_EQ(form.summary[0].name, "Subject");
  const auto columnBytes = HandleBytes(column);
  // An entry holds the column's complete compiled form, header and column name included, not its
  // text alone.
  EXPECT_EQ(std::vector<std::uint8_t>(form.summary[0].formula.begin(), form.summary[0].formula.end()),
            columnBytes);
  EXPECT_EQ(form.summary[1].name, "Item2");
  EXPECT_TRUE(form.summary[1].formula.empty());

  // Decompiling gives the selection; the merged formula still selects.
  EXPECT_EQ(Decompile(merged), sel);
  ComputeHandle c = 0;
  ASSERT_EQ(FormulaStart(merged.data(), static_cast<std::uint16_t>(merged.size()), &c), st::kOk);
  FakeNote memo;
  memo.Text("Form", "Memo");
  bool select = false;
  EXPECT_EQ(FormulaEvaluateAccess(c, &memo, nullptr, nullptr, &select, nullptr, nullptr), st::kOk);
  EXPECT_TRUE(select);
  EXPECT_EQ(FormulaEnd(c), st::kOk);
  // Building the same view twice gives the same bytes.
  EXPECT_EQ(CompileBytes(Decompile(merged)), CompileBytes(sel));
  // Merging copied the column's bytes and left its handle valid, so the test still owns and frees
  // all three blocks.
  MemFree(selection);
  MemFree(column);
  MemFree(plain);
}

TEST(FormulaCompiled, StatusTexts) {
  EXPECT_EQ(StatusTextView(st::kFormulaUnknownFunction), "Unknown @function");
  EXPECT_EQ(StatusTextView(st::kFormulaMissingParen), "Missing )");
  EXPECT_EQ(StatusTextView(st::kFormulaWrongType), "Wrong data type for operator or @function");
  // Walks the 256 codes from the formula base. StatusName gives an unassigned code a name starting
  // with "status", so a code that has a name but no message text fails here.
  for (Status s = st::kFormulaBase; s < st::kFormulaBase + 0x100; ++s) {
    if (StatusName(s).rfind("status", 0) == 0) continue;  // not a formula status
    EXPECT_EQ(StatusTextView(s).find("Unknown error"), std::string_view::npos) << s;
  }
}

TEST(FormulaCompiled, ComputationHandles) {
  // Taken before anything is allocated; the same count at the end shows that the computation and
  // its result leave no block behind.
  const std::size_t live = MemLiveCount();
  EXPECT_EQ(FormulaEnd(0), st::kBadHandle);
  EXPECT_EQ(FormulaEnd(12345), st::kBadHandle);
  MemHandle result = 9;
  EXPECT_EQ(FormulaEvaluate(12345, 0, &result, nullptr, nullptr, nullptr, nullptr), st::kBadHandle);
  EXPECT_EQ(result, 0u);
  const auto bytes = CompileBytes("1");
  ComputeHandle c = 0;
  ASSERT_EQ(FormulaStart(bytes.data(), static_cast<std::uint16_t>(bytes.size()), &c), st::kOk);
  // With null for the outputs the formula is evaluated and nothing is handed back. The next call
  // reuses c, so evaluating does not use up the computation.
  EXPECT_EQ(FormulaEvaluate(c, 0, nullptr, nullptr, nullptr, nullptr, nullptr), st::kOk);
  std::uint32_t len = 0;
  ASSERT_EQ(FormulaEvaluate(c, 0, &result, &len, nullptr, nullptr, nullptr), st::kOk);
  EXPECT_EQ(len, 10u);
  MemFree(result);
  EXPECT_EQ(FormulaEnd(c), st::kOk);
  EXPECT_EQ(FormulaEnd(c), st::kBadHandle);
  EXPECT_EQ(MemLiveCount(), live);
}

TEST(FormulaCompiled, WebHeaderFormula) {
  // The editor page header the library stores, with its placeholders filled.
  std::string text = R"F(br := @NewLine;"<META HTTP-EQUIV=\"CACHE-CONTROL\" CONTENT=\"NO-CACHE\">" + br +"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">" + br +"<meta name=\"robots\" content=\"noindex, nofollow\">" + br +@If(@IsDocBeingEdited; "<script type=\"text/javascript\" src=\"/Mirelda/MRIntegration.rzd/ckeditor/ckeditor.js\"></script>" + br +"<script type=\"text/javascript\">" + br +"function doLoadAlternateEditor() {" + br +"var oCKeditor1 = new CKeditor( 'Body' ) ;" + br +"oCKeditor1.BasePath  = '/Mirelda/MRIntegration.rzd/ckeditor/' ;" + br +"oCKeditor1.ToolbarSet  = 'MireldaDefault' ;" + br +"oCKeditor1.Height            = '500' ;" + br +"oCKeditor1.Width            = '100%' ;" + br +"oCKeditor1.ReplaceTextarea() ;" + br +"return" + br +"} " + br + "function doSubmit () { return true } " + br + "function CKeditor_OnComplete( editorInstance ) {" + br +" window.status = editorInstance.Description ;" + br +"}"+ br +"var editmode = 'true' ; " + br +"</script>"; br +"<script type=\"text/javascript\">" + br +"function doLoadAlternateEditor () { return true } " + br + "function doSubmit () { return true } " + br + "</script>"))F";
  const auto bytes = CompileBytes(text);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(Decompile(bytes), text);
  // Without a note @IsDocBeingEdited is 0, so @If takes its last argument. The editor script sits
  // in the branch not taken, which is why ckeditor.js must be missing from the result.
  const EvalOutcome o = RunFormula(text);
  ASSERT_EQ(o.eval, st::kOk) << o.result;
  // Searching backward from offset 0 can match at the very start alone, so this is a prefix test.
  // The leading quote comes from the result description, which does not escape quotes inside the
  // text.
  EXPECT_EQ(o.result.rfind(R"("<META HTTP-EQUIV="CACHE-CONTROL" CONTENT="NO-CACHE">)"
                           "\n<meta http-equiv=",
                           0),
            0u);
  EXPECT_NE(o.result.find("function doLoadAlternateEditor () { return true } \nfunction doSubmit"),
            std::string::npos);
  EXPECT_EQ(o.result.find("ckeditor.js"), std::string::npos);
}

class FormulaBounds : public FormulaClock {};

TEST_F(FormulaBounds, NestingIsLimited) {
  // Depth 90 passes; with 500 the compiler stops at offset 100, which is the 101st parenthesis.
  const std::string ok = std::string(90, '(') + "1" + std::string(90, ')');
  EXPECT_EQ(RunFormula(ok).result, "1");
  const std::string deep = std::string(500, '(') + "1" + std::string(500, ')');
  EXPECT_EQ(RunFormula(deep).result, "compile!TooDeep@100");
  std::string calls;
  for (int k = 0; k < 300; ++k) calls += "@Trim(";
  calls += "\"a\"" + std::string(300, ')');
  EXPECT_EQ(RunFormula(calls).compile, st::kFormulaTooDeep);
  EXPECT_EQ(RunFormula(std::string(300, '-') + "1").compile, st::kFormulaTooDeep);
  EXPECT_EQ(RunFormula(std::string(300, '!') + "1").compile, st::kFormulaTooDeep);
}

// Left-to-right chains of one operator add no depth: 1 plus 19,999 further ones is 20,000, far
// more terms than the nesting limit would allow as parentheses.
TEST_F(FormulaBounds, LongFlatFormulasStayShallow) {
  std::string sum = "1";
  for (int k = 1; k < 20000; ++k) sum += "+1";
  EXPECT_EQ(RunFormula(sum).result, "20000");
  std::string list = "1";
  for (int k = 1; k < 10000; ++k) list += ":1";
  EXPECT_EQ(RunFormula("@Elements(" + list + ")").result, "10000");
}

TEST_F(FormulaBounds, HostileWorkIsCutOff) {
  // 10,000 words, then every pair of them compared.
  const std::string words =
      R"(t := "a a a a a a a a a a"; s := @ReplaceSubstring(t; "a"; t); )"
      R"(s := @ReplaceSubstring(s; "a"; t); s := @ReplaceSubstring(s; "a"; t); x := @Explode(s); )";
  // t has ten words, and each of the three replacements puts ten in place of one: 100, 1,000, then
  // 10,000 entries in x.
  EXPECT_EQ(RunFormula(words + "@Elements(x)").result, "10000");
  // The second entry of the right list already equals the first word, yet the result is the limit,
  // so the cost covers the whole 10,000 by 10,001 pairs.
  EXPECT_EQ(RunFormula(words + "x *= \"b\" : x").result, "!Limit");
  EXPECT_EQ(RunFormula(words + "@IsError(x *= \"b\" : x)").result, "!Limit");  // limits are not caught
  EXPECT_EQ(RunFormula(words + "@Elements(x *+ x)").result, "!ListTooLarge");
  // Ten million collated comparisons once ran for minutes within the limit.
  EXPECT_EQ(RunFormula(words + "x *< @Subset(x; 1000)").result, "!Limit");
  // This is 10,000 by 10, or 100,000 comparisons, which fits. The answer is 0 because "a" is not
  // less than itself.
  EXPECT_EQ(RunFormula(words + "x *< @Subset(x; 10)").result, "0");
  // Text that doubles at every step.
  std::string doubling = R"(s := "0123456789abcdef";)";
  for (int k = 0; k < 40; ++k) doubling += " s := s + s;";
  const std::string r = RunFormula(doubling + " @Length(s)").result;
  // Either bound may trip first, work or size, and the test does not fix which.
  EXPECT_TRUE(r == "!Limit" || r == "!ListTooLarge") << r;
  // Explode to more entries than a list may hold.
  EXPECT_EQ(RunFormula(words + R"(@Elements(@Explode(@ReplaceSubstring(s; "a"; t))))").result, "!ListTooLarge");
  // A text squared at every step outgrows the size of a value.
  EXPECT_EQ(RunFormula(R"(s := "a a a a a a a a a a"; s := @ReplaceSubstring(s; "a"; s); )"
                R"(s := @ReplaceSubstring(s; "a"; s); s := @ReplaceSubstring(s; "a"; s); @Length(s))")
                .result,
            "!ListTooLarge");
}

}  // namespace
}  // namespace vorta
