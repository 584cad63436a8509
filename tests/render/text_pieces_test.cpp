// A text run written in stretches: plain bytes go out together, the
// characters with rules of their own (escapes, blanks, tabs, addresses,
// bytes beyond ASCII) one by one. Delivered in small pieces or in one
// buffer, the document is the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/text/xlate.h"
#include "render_fixture.h"

namespace vorta {
namespace {

class TextPieces : public RenderFixture {
 protected:
  // The whole document of the run, its output delivered into a file in
  // pieces of a buffer of `capacity`.
  std::string Rendered(const std::string& options, const std::string& text, std::uint32_t capacity) {
    RecordList r;
    r.paragraph();
    r.text(text);
    RenderContext& c = Prepare(options, "HTML", capacity);
    std::FILE* file = std::tmpfile();
    c.run.outputFile = file;
    EXPECT_EQ(Render(r), 0);
    std::string html;
    std::rewind(file);
    char piece[4096];
    for (std::size_t n; (n = std::fread(piece, 1, sizeof piece, file)) > 0;) html.append(piece, n);
    std::fclose(file);
    c.run.outputFile = nullptr;
    return html + Pending();
  }
};

TEST_F(TextPieces, SmallPiecesMakeTheSameDocument) {
  std::string text;
  for (int i = 0; i < 120; ++i)
    text += "Plain words " + std::to_string(i) + ", R&D <figures> \"quoted\",  two blanks,\ta tab, see " +
            "http://example.com/page" + std::to_string(i) + " or mailto:someone@example.org; Smith, Hans; " +
            ToPlatform("Gr\u00fc\u00dfe, \u03b1\u03bb\u03c6\u03b1, \u043c\u0438\u0440, \u4e2d\u6587, "
                       "\u0645\u0631\u062d\u0628\u0627, \U0001F600. ");
  for (const char* options : {"", "MakeURLHotspots=Yes", "PreserveSpaces=Yes", "MakeURLHotspots=Yes PreserveSpaces=Yes",
                              "PreserveTabs=4"}) {
    SCOPED_TRACE(options);
    const std::string whole = Rendered(options, text, 65406);
    ASSERT_NE(whole.find("two blanks"), std::string::npos);
    for (const std::uint32_t capacity : {6000u, 7001u, 9000u}) {
      const std::string pieces = Rendered(options, text, capacity);
      std::size_t at = 0;
      while (at < pieces.size() && at < whole.size() && pieces[at] == whole[at]) ++at;
      EXPECT_EQ(at, whole.size()) << capacity << " sizes " << pieces.size() << " " << whole.size() << "\n got  "
                                  << pieces.substr(at > 60 ? at - 60 : 0, 140) << "\n want "
                                  << whole.substr(at > 60 ? at - 60 : 0, 140);
    }
  }
}

}  // namespace
}  // namespace vorta
