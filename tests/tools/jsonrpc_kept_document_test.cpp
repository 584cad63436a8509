// JSONScript calls over one document in a row: each call goes on from the
// document as the call before it saved it, yet sees every change that came
// in between (a save through another handle, an unsaved call's loss) and
// works on the field its requests name.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using JsonRpcKeptDocumentTest = HostRunTest;

// A JSONScript step of one rtc.AppendText request (over `field` when one is
// named), saved or not, its reply printed after `label`.
std::string AppendCall(const std::string& label, const std::string& text, bool save, const std::string& field = "") {
  std::string request = "{\"jsonrpc\":\"2.0\",\"method\":\"rtc.AppendText\",\"params\":[" + Quoted(text) + "],";
  if (!field.empty()) request += "\"rtitem\":" + Quoted(field) + ",";
  request += "\"id\":1}";
  return "{\"call\": \"session.JSONScript\", \"args\": [\"\", \"kept.rzd\", \"$id\", " + Quoted(request) + ", " +
         (save ? "true" : "false") + "], \"as\": \"" + label + "\"},\n{\"print\": [\"" + label + ":\", \"$" + label +
         "\"]},\n";
}

// Steps that open the saved document again and print the field's text.
std::string ReadBack(const std::string& field) {
  return "{\"document\": {\"db\": \"kept.rzd\", \"note\": \"$id\"}, \"as\": \"d" + field + "\"},\n"
         "{\"create\": \"KeldoRTItem\", \"as\": \"r" + field + "\"},\n"
         "{\"call\": \"r" + field + ".ConnectBackend\", \"args\": [\"$d" + field + "\", \"" + field + "\", false]},\n"
         "{\"call\": \"r" + field + ".GetAsText\", \"args\": [\"\"], \"as\": \"t" + field + "\"},\n"
         "{\"print\": [\"" + field + " reads:\", \"$t" + field + "\"]}";
}

TEST_F(JsonRpcKeptDocumentTest, EachCallSeesWhatCameInBetween) {
  const std::string script =
      "{\"steps\": [\n"
      "{\"document\": {\"db\": \"kept.rzd\", \"create\": true, \"items\": {\"Subject\": \"Kept\"}}, \"as\": \"doc\"},\n"
      "{\"create\": \"KeldoRTItem\", \"as\": \"item\"},\n"
      "{\"call\": \"item.ConnectBackend\", \"args\": [\"$doc\", \"Body\", true]},\n"
      "{\"call\": \"item.DefineChunk\", \"args\": [\"Everything\"], \"as\": \"all\"},\n"
      "{\"call\": \"all.AppendText\", \"args\": [\"Grüße \"]},\n"
      "{\"call\": \"item.Save\"},\n"
      "{\"save\": \"doc\", \"as\": \"id\"},\n"
      "{\"create\": \"KeldoSession\", \"as\": \"session\"},\n" +
      AppendCall("first", "Γειά ", true) +
      // Another handle saves the document between two calls.
      "{\"document\": {\"db\": \"kept.rzd\", \"note\": \"$id\"}, \"as\": \"other\"},\n"
      "{\"create\": \"KeldoRTItem\", \"as\": \"oi\"},\n"
      "{\"call\": \"oi.ConnectBackend\", \"args\": [\"$other\", \"Body\", true]},\n"
      "{\"call\": \"oi.DefineChunk\", \"args\": [\"Everything\"], \"as\": \"oall\"},\n"
      "{\"call\": \"oall.AppendText\", \"args\": [\"Привет \"]},\n"
      "{\"call\": \"oi.Save\"},\n"
      "{\"save\": \"other\"},\n" +
      AppendCall("second", "你好 ", true) + AppendCall("unsaved", "مرحبا ", false) + AppendCall("third", "🎉 ", true) +
      AppendCall("notes", "Notiz", true, "Notes") + AppendCall("last", "Ende", true) + ReadBack("Body") + ",\n" +
      ReadBack("Notes") + "\n]}\n";
  ASSERT_EQ(Run("kept.json", script), 0) << err_.str() << out_.str();
  for (const char* label : {"first:", "second:", "unsaved:", "third:", "notes:", "last:"})
    EXPECT_EQ(Printed(label), " {\"jsonrpc\":\"2.0\",\"result\": null, \"id\": 1}") << label << out_.str();
  EXPECT_EQ(Printed("Body reads: "), "Grüße Γειά Привет 你好 🎉 Ende") << out_.str();
  EXPECT_EQ(Printed("Notes reads: "), "Notiz") << out_.str();
}

}  // namespace
}  // namespace vorta
