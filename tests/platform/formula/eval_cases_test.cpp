// The language, case by case: formula text and the typed result it gives.
#include "tests/platform/formula/formula_fixture.h"

namespace vorta {
namespace {

// The strings are compared literally, so notation matters: inner quotes stay unescaped, list
// entries are joined by " : ", and compile positions count from 0.
struct Case {
  const char* text;
  const char* expected;  // DescribeResult form, "!Status" or "compile!Status@pos"
};

// A note with a field of every type the evaluator reads.
FakeNote SampleNote() {
  FakeNote n;
  // Order matters: Assignments reads items[1] and expects Subject there, so a new field belongs
  // after it.
  n.Text("Form", "Memo")
      .Text("Subject", "Quarterly report")
      .Add("Tags", 0x0501, TextListValue({"red", "green", "blue"}))
      .Number("Total", 150)
      .Add("Scores", 0x0301, NumberListValue({1, 2, 3}))
      .Time("Due", MakeTd(2020, 12, 31, 9, 30, 0))
      .Add("Dates", 0x0401, TimeListValue({MakeTd(2020, 1, 1), MakeTd(2020, 2, 1)}))
      .Text("Names", "CN=Ann Lee/OU=Sales/O=Acme");
  // Four distinct words make their order visible: @DocumentUniqueID is expected to print them as
  // second, first, fourth, third.
  n.oid.unid.w[0] = 0x11111111;
  n.oid.unid.w[1] = 0x22222222;
  n.oid.unid.w[2] = 0x33333333;
  n.oid.unid.w[3] = 0x44444444;
  return n;
}

class FormulaCases : public FormulaClock {
 protected:
  // A fresh note for each row keeps one formula from affecting the next. With withNote false the
  // evaluator gets null instead. A failed row is reported with its formula and the table goes on.
  void Check(const std::vector<Case>& cases, bool withNote = true) {
    for (const Case& c : cases) {
      FakeNote note = SampleNote();
      const EvalOutcome o = RunFormula(c.text, withNote ? &note : nullptr);
      EXPECT_EQ(o.result, c.expected) << "formula: " << c.text;
    }
  }
};

// In double quotes a backslash escapes a quote or another backslash; braces take quotes as they
// are. A time constant keeps just the parts written, so [ 10:30 ] has no date, and its seconds are
// filled in as 00.
TEST_F(FormulaCases, Constants) {
  Check({
      {R"("abc")", R"("abc")"},
      {R"("say \"hi\" \\ ok")", R"("say "hi" \ ok")"},
      {"{braced \"text\"}", R"("braced "text"")"},
      {"42", "42"},
      {"1.5e3", "1500"},
      {".5", "0.5"},
      {"[25/12/2020]", "[25/12/2020]"},
      {"[25/12/2020 10:30:15]", "[25/12/2020 10:30:15]"},
      {"[ 10:30 ]", "[10:30:00]"},
      {"", R"("")"},
      {";;", R"("")"},
  });
}

// A minus directly after ':' belongs to one entry, while a leading minus covers the list and turns
// -1 : 2 into -1 : -2. Entries must share a type. The assigned total hides the note's Total of
// 150.
TEST_F(FormulaCases, ListsAndVariables) {
  Check({
      {"1 : 2 : 3", "1 : 2 : 3"},
      {R"("a" : "b")", R"("a" : "b")"},
      {"1 : -2", "1 : -2"},
      {"-(1 : 2)", "-1 : -2"},
      {"-1 : 2", "-1 : -2"},  // ':' binds tighter than unary minus
      {R"("a" : 1)", "!WrongType"},
      {"x := 5; x * 2", "10"},
      {"x := 1; x := x + 1; x", "2"},
      {"total := 5; TOTAL", "5"},  // variables hide fields, names ignore case
      {"Tags : \"white\"", R"("red" : "green" : "blue" : "white")"},
  });
}

// Plain operators pair entries by position and reuse the last entry of the shorter list: 1 : 2 : 3
// + 10 : 20 is 1+10, 2+20, 3+20. Starred operators combine all pairs, the left list running
// fastest: 5 : 6 *- 1 : 2 is 5-1, 6-1, 5-2, 6-2, giving 4 : 5 : 3 : 4.
TEST_F(FormulaCases, Arithmetic) {
  Check({
      {"1 + 2 * 3", "7"},
      {"(1 + 2) * 3", "9"},
      {"10 / 4", "2.5"},
      {"7 - 10", "-3"},
      {"-5", "-5"},
      {"+5", "5"},
      {"1 / 0", "!DivideByZero"},
      {R"("a" + "b")", R"("ab")"},
      {R"("a" - "b")", "!WrongType"},
      {R"("a" + 1)", "!WrongType"},
      {R"(-"a")", "!WrongType"},
      {"1 : 2 : 3 + 10 : 20", "11 : 22 : 23"},
      {R"("a" : "b" + "x")", R"("ax" : "bx")"},
      {R"("a" : "b" *+ "1" : "2")", R"("a1" : "b1" : "a2" : "b2")"},
      {"5 : 6 *- 1 : 2", "4 : 5 : 3 : 4"},
      {"2 : 3 ** 10 : 100", "20 : 30 : 200 : 300"},
      {"10 : 20 */ 2 : 5", "5 : 10 : 2 : 4"},
      {"2*-1", "1"},  // "*-" is permuted subtraction
      {"Scores * 2", "2 : 4 : 6"},
      {"Total + 1", "151"},
  });
}

// Comparing lists yields a single 1 when some pair satisfies the operator. By position, 1 : 2 = 2
// : 1 compares 1 with 2 and 2 with 1 and gives 0; *= also tries the other pairs and gives 1. In
// the same way 1 : 2 != 1 holds through its second pair.
TEST_F(FormulaCases, Comparisons) {
  // Equality of text respects case, but ordering does not: "a" < "B" holds although 'a' has the
  // higher character code.
  Check({
      {"1 = 1", "1"},
      {"1 = 2", "0"},
      {"1 <> 2", "1"},
      {"1 != 2", "1"},
      {"1 =! 2", "1"},
      {"1 >< 2", "1"},
      {"1 < 2", "1"},
      {"2 > 1", "1"},
      {"2 <= 2", "1"},
      {"1 >= 2", "0"},
      {R"("abc" = "abc")", "1"},
      {R"("abc" = "ABC")", "0"},
      {R"("a" < "B")", "1"},
      {R"("b" > "A")", "1"},
      {R"("a" : "b" = "b")", "1"},
      {"1 : 2 = 3 : 2", "1"},
      {"1 : 2 = 2 : 1", "0"},
      {"1 : 2 *= 2 : 1", "1"},
      {"1 : 2 != 1", "1"},
      {"1 : 1 != 1", "0"},
      {"1 : 2 *!= 1 : 2", "1"},
      {"1 *<> 1", "0"},
      {"5 *< 1 : 10", "1"},
      {"5 *> 1 : 10", "1"},
      {"5 *<= 5", "1"},
      {"5 *>= 6", "0"},
      {R"(1 = "1")", "!WrongType"},
      {"[01/01/2020] < [02/01/2020]", "1"},
      {R"(Tags = "green")", "1"},
      {"Total > 100", "1"},
  });
}

// !1 = 2 is read as !(1 = 2) and gives 1; binding ! first would compare 0 with 2 and give 0. On a
// list, negation works entry by entry.
TEST_F(FormulaCases, Logic) {
  Check({
      {"1 & 0", "0"},
      {"1 | 0", "1"},
      {"!0", "1"},
      {"!1", "0"},
      {"1 & 1 | 0", "1"},
      {"0 & @Error", "0"},  // the right side is not needed
      {"1 | @Error", "1"},
      {"1 & @Error", "!ErrorValue"},
      {R"("a" & 1)", "!WrongType"},
      {"!(1 = 2)", "1"},
      {"!1 = 2", "1"},  // ! binds below comparisons
      {"!(1 : 0)", "0 : 1"},
  });
}

// Numbers added to times are seconds, and subtracting two times gives seconds. The value keeps its
// kind: a date plus 86400 is the next date without a time, and a time without a date wraps at
// midnight, so 23:00 plus 7200 is 01:00.
TEST_F(FormulaCases, TimeArithmetic) {
  Check({
      {"[25/12/2020 10:00:00] + 3600", "[25/12/2020 11:00:00]"},
      {"3600 + [25/12/2020 10:00:00]", "[25/12/2020 11:00:00]"},
      {"[25/12/2020 10:00:00] - 86400", "[24/12/2020 10:00:00]"},
      {"[25/12/2020 10:00:00] - [25/12/2020 09:00:00]", "3600"},
      {"[26/12/2020] - [25/12/2020]", "86400"},
      {"[25/12/2020] + 86400", "[26/12/2020]"},
      {"[23:00] + 7200", "[01:00:00]"},
      {"[25/12/2020] * 2", "!WrongType"},
      {"Due + 60", "[31/12/2020 09:31:00]"},
  });
}

// @If reads conditions and values in turn, with a final else value: in @If(0; 1; 1; 2; 3) the
// second condition holds and gives 2. Branches not chosen do not run, which x shows by staying 5.
TEST_F(FormulaCases, ControlFunctions) {
  // @Return ends the whole formula from inside an argument, so the + 5 that would fail on text is
  // never applied. An error can be stored in a variable and tested later with @IsError.
  Check({
      {R"(@If(1; "y"; "n"))", R"("y")"},
      {R"(@If(0; "y"; "n"))", R"("n")"},
      {"@If(0; 1; 1; 2; 3)", "2"},
      {"@If(0; 1; 0; 2; 3)", "3"},
      {R"(@If("x"; 1; 2))", "!WrongType"},
      {"@If(1; x := 5; x := 6); x", "5"},
      {"@If(5>3;1;0)", "1"},
      {"@Do(x := 2; x * 3)", "6"},
      {"@Return(1); 2", "1"},
      {R"(@If(1; @Return("r"); 2) + 5)", R"("r")"},
      {R"(@Set("x"; 5); x)", "5"},
      {"@Error", "!ErrorValue"},
      {"@IsError(@Error)", "1"},
      {"@IsError(1)", "0"},
      {"x := @Error; @IsError(x)", "1"},
      {R"(@IsError(@TextToNumber("x")))", "1"},
      {"@Success", "1"},
      {R"(@Failure("Enter a title"))", R"("Enter a title")"},
      {"@True : @Yes : @All : @False : @No", "1 : 1 : 1 : 0 : 0"},
  });
}

// @TextToNumber ignores surrounding blanks but needs the rest to be a plain decimal number. "0x10"
// and "nan" matter because strtod would accept both.
TEST_F(FormulaCases, ConversionFunctions) {
  Check({
      {"@Text(1.5)", R"("1.5")"},
      {"@Text(1e20)", R"("1e+20")"},
      {"@Text(1 : 2)", R"("1" : "2")"},
      {R"(@Text("a"))", R"("a")"},
      {"@Text([25/12/2020 10:00:00])", R"("25/12/2020 10:00:00")"},
      {"@Text([25/12/2020])", R"("25/12/2020")"},
      {"@Text([10:05])", R"("10:05:00")"},
      {R"(@TextToNumber(" 12.5 "))", "12.5"},
      {R"(@TextToNumber("1" : "2"))", "1 : 2"},
      {R"(@TextToNumber("12x"))", "!NotNumber"},
      {R"(@TextToNumber("0x10"))", "!NotNumber"},
      {R"(@TextToNumber("nan"))", "!NotNumber"},
      {"@TextToNumber([01/01/2020])", "!WrongType"},
      {"@Char(65)", R"("A")"},
      {"@Char(0)", "!BadValue"},
      {R"("a" + @NewLine + "b")", "\"a\nb\""},
  });
}

// A number counts characters, while a text is searched for. @LeftBack and @RightBack use the last
// match, so "a/b/c" cut at "/" gives "a/b" and "c". With a number they drop that many characters:
// @RightBack("abcdef"; 2) is "cdef".
TEST_F(FormulaCases, TextFunctions) {
  // @Middle takes characters after a matched text when the count is positive and before it when
  // negative: from "e" with -2 it returns "cd". @ReplaceSubstring reuses its last replacement, so
  // "a" and "b" both become "z".
  Check({
      {R"(@Left("abcdef"; 3))", R"("abc")"},
      {R"(@Left("abcdef"; "cd"))", R"("ab")"},
      {R"(@Left("abc"; "z"))", R"("")"},
      {R"(@Left("abc"; 10))", R"("abc")"},
      {R"(@Left("ab" : "cd"; 1))", R"("a" : "c")"},
      {"@Left(5; 1)", "!WrongType"},
      {"@Left(Form;3)", R"("Mem")"},
      {"@Left(Subject;3)", R"("Qua")"},
      {R"(@Right("abcdef"; 2))", R"("ef")"},
      {R"(@Right("abcdef"; "cd"))", R"("ef")"},
      {R"(@LeftBack("abcdef"; 2))", R"("abcd")"},
      {R"(@LeftBack("a/b/c"; "/"))", R"("a/b")"},
      {R"(@RightBack("abcdef"; 2))", R"("cdef")"},
      {R"(@RightBack("a/b/c"; "/"))", R"("c")"},
      {R"(@Middle("abcdef"; 2; 3))", R"("cde")"},
      {R"(@Middle("abcdef"; "b"; 2))", R"("cd")"},
      {R"(@Middle("abcdef"; "b"; "e"))", R"("cd")"},
      {R"(@Middle("abcdef"; 4; -2))", R"("cd")"},
      {R"(@Middle("abcdef"; "e"; -2))", R"("cd")"},
      {R"(@Contains("abc"; "bc"))", "1"},
      {R"(@Contains("abc"; "x" : "a"))", "1"},
      {R"(@Contains("abc"; "B"))", "0"},
      {R"(@Contains(Tags; "ee"))", "1"},
      {R"(@Begins("abc"; "ab"))", "1"},
      {R"(@Ends("abc"; "bc"))", "1"},
      {R"(@Ends("abc"; "ab"))", "0"},
      {R"(@Uppercase("aBc"))", R"("ABC")"},
      {R"(@Lowercase("aBc"))", R"("abc")"},
      {R"(@ProperCase("hello wORLD"))", R"("Hello World")"},
      {"@Uppercase(\"caf\x82\")", "\"CAF\x90\""},  // e acute in the platform set
      {R"(@Trim("  a   b  "))", R"("a b")"},
      {R"(@Trim(" a " : "" : " b"))", R"("a" : "b")"},
      {R"(@Length("abc"))", "3"},
      {R"(@Length("ab" : ""))", "2 : 0"},
      {"@Length(\"\x14\x20\xAC!\")", "2"},  // a 3-byte character counts once
      {R"(@Word("a b c"; " "; 2))", R"("b")"},
      {R"(@Word("a b c"; " "; -1))", R"("c")"},
      {R"(@Word("a,b"; ","; 5))", R"("")"},
      {R"(@ReplaceSubstring("aXbX"; "X"; "-"))", R"("a-b-")"},
      {R"(@ReplaceSubstring("abc"; "a" : "b"; "1" : "2"))", R"("12c")"},
      {R"(@ReplaceSubstring("abc"; "a" : "b"; "z"))", R"("zzc")"},
  });
}

// Empty text counts as no entries. Line breaks split in @Explode even when another separator is
// named, unless the fourth argument is 0; a third argument of 1 keeps empty entries, so "a,,b"
// gives three instead of two.
TEST_F(FormulaCases, ListFunctions) {
  // @Replace differs from @ReplaceSubstring when replacements run out: "b" has no partner and
  // becomes empty. @Member counts from 1 and returns 0 for no match, and @IsMember needs all the
  // sought entries to be present.
  Check({
      {R"(@Elements("a" : "b"))", "2"},
      {R"(@Elements(""))", "0"},
      {"@Elements(5)", "1"},
      {"@Elements(Tags)", "3"},
      {R"(@Implode("a" : "b"))", R"("a b")"},
      {R"(@Implode("a" : "b"; ","))", R"("a,b")"},
      {"@Implode(1 : 2)", "!WrongType"},
      {R"(@Explode("a b,c;d"))", R"("a" : "b" : "c" : "d")"},
      {R"(@Explode("a,,b"; ","; 1))", R"("a" : "" : "b")"},
      {R"(@Explode("a,,b"; ","))", R"("a" : "b")"},
      {"@Explode(\"a\r\nb\"; \",\")", R"("a" : "b")"},
      {"@Explode(\"a\nb\"; \",\"; 0; 0)", "\"a\nb\""},
      {R"(@Replace("a" : "b" : "c"; "b"; "x"))", R"("a" : "x" : "c")"},
      {R"(@Replace("a" : "b"; "a" : "b"; "z"))", R"("z" : "")"},
      {R"(@Member("b"; "a" : "b"))", "2"},
      {R"(@Member("z"; "a"))", "0"},
      {"@Member(2; 1 : 2 : 3)", "2"},
      {R"(@IsMember("a"; "a" : "b"))", "1"},
      {R"(@IsMember("a" : "c"; "a" : "b"))", "0"},
      {R"(@IsMember("red" : "blue"; Tags))", "1"},
      {R"(@IsMember("a"; 1))", "!WrongType"},
      {R"(@Unique("a" : "b" : "a"))", R"("a" : "b")"},
      {"@Unique(1 : 1 : 2)", "1 : 2"},
      {R"(@Subset("a" : "b" : "c"; 2))", R"("a" : "b")"},
      {R"(@Subset("a" : "b" : "c"; -1))", R"("c")"},
      {R"(@Subset("a"; 0))", "!BadValue"},
  });
}

// The rows for @Now and @Today need the clock to stand at 25/12/2020 10:00:00. Impossible values
// are refused, not carried over: 30 February does not become 1 March. @Date and @Time take three
// numbers for their own part or six for a full moment.
TEST_F(FormulaCases, TimeFunctions) {
  Check({
      {"@Now", "[25/12/2020 10:00:00]"},
      {"@Today", "[25/12/2020]"},
      {"@Date([25/12/2020 10:00:00])", "[25/12/2020]"},
      {"@Date(2020; 12; 25)", "[25/12/2020]"},
      {"@Date(2020; 2; 30)", "!BadValue"},
      {"@Date(2020; 12; 25; 10; 0; 0)", "[25/12/2020 10:00:00]"},
      {"@Time([25/12/2020 10:30:00])", "[10:30:00]"},
      {"@Time(10; 30; 0)", "[10:30:00]"},
      {"@Time(2020; 12; 25; 10; 30; 0)", "[25/12/2020 10:30:00]"},
      {"@Time(25; 0; 0)", "!BadValue"},
      {"@Year([25/12/2020]) : @Month([25/12/2020]) : @Day([25/12/2020])", "2020 : 12 : 25"},
      {"@Year(Dates)", "2020 : 2020"},
      {"@Month(Dates)", "1 : 2"},
      {"@Year(5)", "!WrongType"},
      {"@Year([10:00])", "!BadValue"},
  });
}

TEST_F(FormulaCases, NoteFunctions) {
  // @UserName returns this override in canonical form, with CN= and O= added, so it has to be set
  // before the table runs.
  EnvSetOverride("UserName", "Ann Lee/Acme");
  // Actions such as @Command compile and are refused when evaluated, as the missing "compile!"
  // prefix shows. @GetField on an absent field gives empty text, so @IsAvailable is what tells
  // absent from empty.
  Check({
      {"@Created", "[02/01/2020 03:04:05]"},
      {"@Modified", "[07/06/2021 08:09:10]"},
      {"@DocumentUniqueID", R"("22222222111111114444444433333333")"},
      {"@NoteID", R"("NT0000002A")"},
      {R"(@GetField("Subject"))", R"("Quarterly report")"},
      {R"(@GetField("Missing"))", R"("")"},
      {"@IsAvailable(Subject)", "1"},
      {"@IsAvailable(Missing)", "0"},
      {"@IsUnavailable(Missing)", "1"},
      {"@DbName", R"("" : "mail/ann.rzd")"},
      {"@UserName", R"("CN=Ann Lee/O=Acme")"},
      {R"(@Name([Abbreviate]; "CN=Ann Lee/O=Acme"))", R"("Ann Lee/Acme")"},
      {R"(@Name([CN]; Names))", R"("Ann Lee")"},
      {R"(@Name([O]; Names))", R"("Acme")"},
      {R"(@Name([OU1]; Names))", R"("Sales")"},
      {R"(@Name([OU2]; Names))", R"("")"},
      {R"(@Name([Canonicalize]; "Ann Lee/Acme"))", R"("CN=Ann Lee/O=Acme")"},
      {"@IsNewDoc : @IsDocBeingLoaded : @IsDocBeingEdited : @IsDocBeingSaved : @IsDocBeingMailed : "
       "@IsDocBeingRecalculated",
       "0 : 0 : 0 : 0 : 0 : 0"},
      {"@ClientType", R"("Raziz")"},
      {"@CLIENTTYPE", R"("Raziz")"},
      {"@ThisName + @ThisValue + @WhichFolders", R"("")"},
      {R"(@Command([Compose]; "" : "mail.rzd"; "Memo"))", "!ActionNotAllowed"},
      {"@PostedCommand([FileSave])", "!ActionNotAllowed"},
      {R"(@URLOpen("https://example.org/right"))", "!ActionNotAllowed"},
  });
}

// Fields read as empty text when there is no note, but functions that describe the document, such
// as @Created, fail with NoDocument. A FIELD assignment can still be read back in the same
// evaluation.
TEST_F(FormulaCases, WithoutANote) {
  Check(
      {
          {"Subject", R"("")"},
          {"Subject + \"!\"", R"("!")"},
          {"@IsAvailable(Subject)", "0"},
          {"@Created", "!NoDocument"},
          {"@NoteID", "!NoDocument"},
          {"@DbName", "!NoDocument"},
          {"@IsError(@Created)", "1"},
          {"@If(@IsDocBeingEdited; 1; 0)", "0"},
          {"FIELD Subject := \"x\"; Subject", R"("x")"},
      },
      false);
}

TEST_F(FormulaCases, Assignments) {
  // One note serves the runs below, so a write that reached it could show in a later result.
  FakeNote note = SampleNote();
  EvalOutcome o = RunFormula(R"(FIELD Subject := "New"; Subject + "!")", &note);
  EXPECT_EQ(o.result, R"("New!")");
  EXPECT_TRUE(o.modified);
  // The note itself is never written.
  EXPECT_EQ(note.items[1].data, "Quarterly report");

  o = RunFormula(R"(@SetField("Total"; 1); Total + 1)", &note);
  EXPECT_EQ(o.result, "2");
  EXPECT_TRUE(o.modified);
  EXPECT_EQ(RunFormula("@IsAvailable(Fresh)", &note).result, "0");
  EXPECT_EQ(RunFormula(R"(FIELD Fresh := 1; @IsAvailable(Fresh))", &note).result, "1");

  // A formula ending in an assignment has the assigned value as its result. Setting a variable,
  // unlike a field, does not count as modifying the document.
  o = RunFormula("x := 1", &note);
  EXPECT_EQ(o.result, "1");
  EXPECT_FALSE(o.modified);
}

TEST_F(FormulaCases, Selection) {
  // Selection and result are separate outcomes: in the row ending in "", the result is empty text
  // while the note stays selected.
  struct Sel {
    const char* text;
    bool selected;
    const char* result;
  };
  // With several SELECT statements the last one decides. A formula with none selects the note
  // whatever its value, even empty text.
  const Sel cases[] = {
      {"SELECT @All", true, "1"},
      {"SELECT 1", true, "1"},
      {"SELECT 0", false, "0"},
      {R"(SELECT Form = "Memo")", true, "1"},
      {R"(select Form = "Reply")", false, "0"},
      {R"(SELECT Form = "Memo"; "")", true, R"("")"},
      {R"(SELECT Form = "Memo" & Total > 100)", true, "1"},
      {"Form", true, R"("Memo")"},  // no SELECT: every note
      {"", true, R"("")"},
      {"SELECT 1; SELECT 0", false, "0"},
  };
  for (const Sel& c : cases) {
    FakeNote note = SampleNote();
    const EvalOutcome o = RunFormula(c.text, &note);
    EXPECT_EQ(o.result, c.result) << c.text;
    EXPECT_EQ(o.select, c.selected) << c.text;
  }
  FakeNote note = SampleNote();
  EXPECT_EQ(RunFormula(R"(SELECT "yes")", &note).result, "!WrongType");
  EXPECT_EQ(RunFormula("SELECT @Error", &note).result, "!ErrorValue");
}

TEST_F(FormulaCases, FieldsOfEveryType) {
  FakeNote n;
  // Body is two items under one name whose pieces are joined by line breaks, and the zero byte in
  // its second piece becomes a line break too; the explicit 6 keeps that byte from ending the
  // string. Broken announces three entries but carries a single length and no text.
  n.Text("T", "text")
      .Add("TL", 0x0501, TextListValue({"a", "b"}))
      .Add("TL1", 0x0501, TextListValue({"only"}))
      .Add("TL0", 0x0501, TextListValue({}))
      .Number("N", -2.5)
      .Add("NL", 0x0301, NumberListValue({1, 2}))
      .Add("NR", 0x0301, NumberListValue({1}, {5, 9}))
      .Time("D", MakeTd(2020, 3, 4, 5, 6, 7))
      .Add("DL", 0x0401, TimeListValue({MakeTd(2020, 1, 1), MakeTd(2021, 1, 1)}))
      .Add("Body", 0x0001, RichTextValue({"First", std::string("Sec\0nd", 6)}))
      .Add("Body", 0x0001, RichTextValue({"Third"}))
      .Add("Hdr", 0x0502, Bytes().u32(0).u32(0).u16(5).u16(0).u32(0).raw("a@b.cHeaderBody").b)
      .Add("$REF", 0x0004, Bytes().u16(1).u32(1).u32(2).u32(3).u32(4).b)
      .Add("Marker", 0x0000, "")
      .Add("$Collation", 0x0002, "\x01\x02")
      .Add("Broken", 0x0501, Bytes().u16(3).u16(1).b);
  MemHandle f = 0;
  std::uint16_t flen = 0;
  ASSERT_EQ(FormulaCompile("SELECT @All", 11, nullptr, &f, &flen, nullptr), st::kOk);
  {
    const MemLockGuard lock(f);
    n.Add("$Formula", 0x0600, std::string(lock.as<const char>(), flen));
  }
  MemFree(f);

  // An unreadable field fails when it is evaluated, not when the formula compiles. NR mixes a
  // number with a range, which can be passed on but not added to. The @Abstract limit of 9
  // includes the prefix, as "Hi: First" has nine characters.
  const Case cases[] = {
      {"T", R"("text")"},
      {"TL", R"("a" : "b")"},
      {"TL1", R"("only")"},
      {"TL0", R"("")"},
      {"N", "-2.5"},
      {"NL", "1 : 2"},
      {"NR", "1 : 5..9"},  // ranges pass through unchanged
      {"NR + 1", "!WrongType"},
      {"D", "[04/03/2020 05:06:07]"},
      {"DL", "[01/01/2020] : [01/01/2021]"},
      {"Body", "\"First\nSec\nnd\nThird\""},
      {"Hdr", R"("a@b.c")"},
      {"$REF", R"("00000002000000010000000400000003")"},
      {"Marker", R"("")"},
      {"$Formula", R"("SELECT @All")"},
      {"$Collation", "!FieldType"},
      {"Broken", "!BadItem"},
      {"Absent", R"("")"},
      {"@IsError($Collation)", "1"},
      {R"(@Abstract([TrimWhite]; 9; "Hi:"; "Body"))", R"("Hi: First")"},
      {R"(@Abstract([TextOnly] : [TrimWhite]; 100; ""; "T" : "TL" : "Absent"))", R"("text a b")"},
      {R"(@Abstract([TextOnly]; 10; ""; "N"))", "!WrongType"},
      {R"(@Abstract([Abbrev]; 10; ""; "T"))", "compile!BadKeyword@10"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunFormula(c.text, &n).result, c.expected) << c.text;
}

// Missing things are reported where they were expected, so "1 +" gives 3, its end. An unterminated
// text is reported at its opening quote, and a wrong argument count at the function name.
TEST_F(FormulaCases, CompileErrors) {
  // One problem is reported per formula: "@Bad(" also lacks a parenthesis but gives
  // UnknownFunction. Bracketed keywords are refused where the function does not expect them, so
  // @Left([CN]; 1) fails at offset 6. The last two rows do compile, and show that '>' needs no
  // blanks around it.
  Check({
      {"@Bad(", "compile!UnknownFunction@0"},
      {"1 + @Nope", "compile!UnknownFunction@4"},
      {"@If(1;2;3", "compile!MissingParen@9"},
      {"(1", "compile!MissingParen@2"},
      {"1 +", "compile!MissingOperand@3"},
      {"SELECT", "compile!MissingOperand@6"},
      {"1)", "compile!Unexpected@1"},
      {"#", "compile!Unexpected@0"},
      {R"(x := "abc)", "compile!UnterminatedText@5"},
      {"1.2.3", "compile!BadNumber@0"},
      {"3abc", "compile!BadNumber@0"},
      {"[32/01/2020]", "compile!BadTime@0"},
      {"[10:75]", "compile!BadTime@0"},
      {R"(@Left("a"))", "compile!ArgCount@0"},
      {"@If(1; 2)", "compile!ArgCount@0"},
      {"@Date(2020; 12)", "compile!ArgCount@0"},
      {"@Now(1)", "compile!ArgCount@0"},
      {"1 := 2", "compile!BadAssignment@2"},
      {"FIELD := 1", "compile!FieldNameExpected@6"},
      {"@Left(x := 1; 2)", "compile!BadAssignment@6"},
      {"a b", "compile!MissingSemicolon@2"},
      {"@Left(\"a\" 1)", "compile!MissingSemicolon@10"},
      {"[Compose]", "compile!BadKeyword@0"},
      {R"(@Name("x"; "y"))", "compile!BadKeyword@6"},
      {R"(@Name([Bogus]; "y"))", "compile!BadKeyword@6"},
      {R"(@Left([CN]; 1))", "compile!BadKeyword@6"},
      {R"(@IsAvailable("Subject"))", "compile!FieldNameExpected@13"},
      {"Total>100", "1"},
      {"(Total>100)", "1"},
  });
}

}  // namespace
}  // namespace vorta
