// URL data from data: and file: URLs; no network; image sizes.
#include "platform/assist/assist.h"

#include <string>
#include <vector>

#include "tests/platform/os/os_fixture.h"

namespace vorta::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Collects what Take is handed over one or more calls. takeAtMost caps the bytes accepted per
// call, so a test can play a writer that takes less than it is offered; the default accepts
// everything.
struct Sink {
  std::string bytes;
  int calls = 0;
  std::size_t takeAtMost = SIZE_MAX;
};

// Has the shape of fwrite but returns bytes, not items. Offered 5 bytes with a cap of 3, it
// appends the first 3 and returns 3.
std::size_t Take(const void* data, std::size_t size, std::size_t count, void* context) {
  auto* sink = static_cast<Sink*>(context);
  ++sink->calls;
  const std::size_t n = std::min(size * count, sink->takeAtMost);
  sink->bytes.append(static_cast<const char*>(data), n);
  return n;
}

class AssistTest : public OsSandbox {
 protected:
  Status Fetch(const std::string& url, Sink* sink) { return GetDataFromURL(url.c_str(), Take, sink); }
};

TEST_F(AssistTest, ServesDataAndFileUrls) {
  std::filesystem::create_directories(Data() + "/pics");
  WriteRaw(Data() + "/pics/a b.gif", std::string("GIF89a-data"));
  // The explicit length 6 keeps the leading NUL, which would otherwise end the string at once, so
  // the c:/x.bin case shows that binary data passes through whole.
  WriteRaw(Drive() + "/x.bin", std::string("\0drive", 6));
  const std::string big(40000, 'q');
  WriteRaw(Data() + "/big.bin", big);
  struct Case {
    std::string url;
    std::string want;
  };
  // Scheme and base64 marker match in any case, and line breaks inside base64 are skipped. A file
  // URL may have no host part, an empty one or localhost, and %20 has to reach the name with the
  // space.
  const Case cases[] = {
      {"data:,Hello%2C%20World", "Hello, World"},
      {"data:text/plain;base64,SGVsbG8sIFdvcmxk", "Hello, World"},
      {"DATA:image/gif;BASE64,R0lG\r\nODlh", "GIF89a"},
      {"data:,", ""},
      {"file://" + Data() + "/pics/a%20b.gif", "GIF89a-data"},
      {"file:" + Data() + "/pics/a%20b.gif", "GIF89a-data"},
      {"file://localhost" + Data() + "/pics/a%20b.gif", "GIF89a-data"},
      {"file:///c:/x.bin", std::string("\0drive", 6)},
      {"file://" + Data() + "/big.bin", big},
  };
  for (const Case& c : cases) {
    Sink sink;
    EXPECT_EQ(Fetch(c.url, &sink), st::kOk) << c.url;
    EXPECT_EQ(sink.bytes, c.want) << c.url;
  }
  Sink blocks;
  ASSERT_EQ(Fetch("file://" + Data() + "/big.bin", &blocks), st::kOk);
  EXPECT_GT(blocks.calls, 1);  // handed over in blocks
}

TEST_F(AssistTest, RefusesNetworkForeignAndEscapingUrlsWithoutBytes) {
  WriteRaw(Outside() + "/secret", std::string("secret"));
  struct Case {
    std::string url;
    Status want;
  };
  // The status tells which check stops the URL. %2E%2E has to be decoded before the root check, or
  // it would pass as an ordinary name. In the data URLs, the bad parts are a missing comma, a
  // character outside the base64 alphabet, padding in the middle and an escape without digits.
  const Case cases[] = {
      {"http://example.test/a.gif", st::kAssistNoNetwork},
      {"HTTPS://example.test/a.gif", st::kAssistNoNetwork},
      {"ftp://example.test/a.gif", st::kAssistNoNetwork},
      {"mailto:someone@example.test", st::kAssistUnknownUrl},
      {"no-scheme", st::kAssistUnknownUrl},
      {"file://" + Outside() + "/secret", st::kOsOutsideRoot},
      {"file://" + Data() + "/../outside/secret", st::kOsOutsideRoot},
      {"file://" + Data() + "/%2E%2E/outside/secret", st::kOsOutsideRoot},
      {"file:///etc/passwd", st::kOsOutsideRoot},
      {"file://" + Data() + "/a%00b", st::kOsBadName},
      {"file://" + Data() + "/missing.gif", st::kOsNotFound},
      {"file://otherhost/share/a.gif", st::kAssistBadUrl},
      {"file://" + Data() + "/%zz", st::kAssistBadUrl},
      {"data:text/plain", st::kAssistBadUrl},
      {"data:;base64,SGVsbG8*", st::kAssistBadUrl},
      {"data:;base64,SG=Vs", st::kAssistBadUrl},
      {"data:,50%", st::kAssistBadUrl},
  };
  for (const Case& c : cases) {
    Sink sink;
    EXPECT_EQ(Fetch(c.url, &sink), c.want) << c.url;
    // A refused URL must not reach the callback at all, so a caller has no partial output to undo.
    EXPECT_EQ(sink.calls, 0) << c.url;
  }
  // Five bytes are on offer and three are taken; the smaller return value has to surface as a
  // failure.
  Sink shortSink;
  shortSink.takeAtMost = 3;
  EXPECT_EQ(Fetch("data:,Hello", &shortSink), st::kAssistWriteShort);
  EXPECT_EQ(GetDataFromURL(nullptr, Take, &shortSink), st::kBadArgument);
}

TEST_F(AssistTest, ImageSizesComeFromTheSameSources) {
  // Width and height are little-endian: 0x20 0x03 is 0x0320, or 800, and 0x58 0x02 is 0x0258, or
  // 600.
  const Bytes gif = {'G', 'I', 'F', '8', '7', 'a', 0x20, 0x03, 0x58, 0x02, 0, 0, 0};
  WriteRaw(Data() + "/pic.gif", gif);
  struct Case {
    std::string url;
    Status want;
    std::uint16_t w, h;
  };
  const Case cases[] = {
      {"file://" + Data() + "/pic.gif", st::kOk, 800, 600},
      // PNG 3 x 2: signature, IHDR length and type, width, height.
      {"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAMAAAACCAYAAAA=", st::kOk, 3, 2},
      {"data:image/png;base64,iVBORw0KGgoAAA==", st::kAssistCutHeader, 0, 0},  // 10 bytes of a PNG
      {"data:,plain text", st::kAssistNotImage, 0, 0},
      {"http://example.test/a.gif", st::kAssistNoNetwork, 0, 0},
  };
  for (const Case& c : cases) {
    // Both start at 0, so the failing cases hold whether the call clears them or leaves them
    // alone.
    std::uint16_t w = 0, h = 0;
    EXPECT_EQ(GetImageSizeFromURL(c.url.c_str(), &w, &h), c.want) << c.url;
    EXPECT_EQ(w, c.w) << c.url;
    EXPECT_EQ(h, c.h) << c.url;
  }
}

}  // namespace
}  // namespace vorta::testing
