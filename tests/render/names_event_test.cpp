// The names event of pictures saved to disk: the script sees the export
// type, the file and the URL, and its answers rename both.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "foundation/base/member_ids.h"
#include "render/install.h"
#include "richtext/chunk/object/rtchunk.h"
#include "script/rendering/render_context.h"
#include "script/rendering/render_hooks.h"
#include "tests/render/picture_records.h"
#include "tests/richtext/chunk/chunk_recorder.h"
#include "tests/support/pictures.h"

namespace vorta::testing {
namespace {

// Renders one picture with images sent to disk and lets an event handler rename both the file and
// its address in the page. The handler records what it was offered and answers through AnswerArg;
// the test then checks the offered names, the img tag and the bytes of the renamed file. The
// handler and the context's chunk are both set before ProcessXMLStream runs, since the event is
// raised during that call.
class NamesEventTest : public ChunkRecordingTest {};

TEST_F(NamesEventTest, TheScriptRenamesTheFileAndItsUrl) {
  InstallRenderer();
  const std::string images = dir_ + "/images";
  const std::vector<std::uint8_t> gif = test_support::DrawPicture(test_support::PictureKind::Gif87, 3, 3).bytes;
  std::string seenType, seenPath, seenUrl;
  rt_.onEvent = [&](void*, std::uint32_t id, std::uint16_t, RsxValue* args) -> RsxStatus {
    if (id != chunk_member::kQueryExportNames) return 0;
    auto read = [](const RsxValue& a) { return ChunkRuntime::Read((RsxIsByRef(a) ? a.v.ref : &a)->v.string); };
    seenType = read(args[0]);
    seenPath = read(args[1]);
    seenUrl = read(args[2]);
    // The answer uses backslashes and a folder "sub" that the test does not create, yet the file
    // is later read from images/sub: the path is converted and the folder made during the run.
    AnswerArg(rt_, args[1], (dir_ + "\\images\\sub\\renamed.gif").c_str());
    AnswerArg(rt_, args[2], "pics/renamed.gif");
    return 0;
  };
  const std::string options = "ImageHandling=DISK RaiseNamesEvent=Images ImageDirectory=" + images;
  RenderContext c;
  ParseRenderOptions(session(), &c, 0, 0, "HTML", options.c_str(), static_cast<std::uint16_t>(options.size()), 0,
                     nullptr);
  std::string buffer(65407, '\0');
  c.run.session = session();
  c.run.outputBuffer = c.run.outputPosition = buffer.data();
  c.run.outputCapacity = c.run.outputLimit = 65406;
  c.run.eventChunk = chunk_;
  RecordList r;
  AddGraphic(r);
  AddImage(r, 1, 3, 3, gif);
  r.text("x");
  c.run.currentRecord = r.first();
  c.run.lastRecord = r.last();
  ASSERT_EQ(ProcessXMLStream(&c, 0, 0, 0), 0);
  const std::string html(buffer.c_str());
  FreeRenderContext(session(), &c);
  EXPECT_EQ(seenType, "Image,gif");
  // The proposed path joins folder and file name with a backslash, while the proposed URL is the
  // bare file name.
  EXPECT_EQ(seenPath, images + "\\_0_28.gif");
  EXPECT_EQ(seenUrl, "_0_28.gif");
  EXPECT_NE(html.find("<img src=\"pics/renamed.gif\""), std::string::npos) << html;
  // Opened in binary mode because the file must hold the picture's bytes unchanged.
  std::ifstream in(images + "/sub/renamed.gif", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(gif.begin(), gif.end()));
}

}  // namespace
}  // namespace vorta::testing
