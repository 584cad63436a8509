#include "platform/compose/compose_records.h"

#include "platform/store/base/bytes.h"

namespace vorta::compose {

namespace {

constexpr std::uint8_t kParagraph[2] = {0x81, 0x02};
constexpr std::uint16_t kComposeSigTextRun = 0xFF85;
constexpr std::size_t kTextRunFixed = 8;
constexpr std::size_t kRunMax = 0xFFFF;

bool SameFont(const ComposeFont& a, const ComposeFont& b) {
  return a.face == b.face && a.attributes == b.attributes && a.colour == b.colour && a.size == b.size;
}

}  // namespace

void Records::Back(const Mark& m) {
  bytes_.resize(m.size);
  paragraphOpen_ = m.paragraphOpen;
  runAt_ = m.runAt;
  runFont_ = m.runFont;
}

void Records::StartParagraph() {
  bytes_.insert(bytes_.end(), kParagraph, kParagraph + 2);
  paragraphOpen_ = true;
}

Status Records::AddText(std::string_view text, const ComposeFont& font) {
  if (text.empty()) return st::kOk;
  if (!paragraphOpen_) StartParagraph();
  while (!text.empty()) {
    if (runAt_ != kNoRun && SameFont(runFont_, font)) {
      const std::size_t length = store::GetU16(bytes_.data() + runAt_ + 2);
      const std::size_t room = kRunMax - length;
      if (room > 0) {
        const std::string_view part = text.substr(0, room);
        // The open run is last in the stream: drop its pad, add, pad again.
        bytes_.resize(runAt_ + length);
        bytes_.insert(bytes_.end(), part.begin(), part.end());
        store::PutU16(bytes_.data() + runAt_ + 2, static_cast<std::uint16_t>(length + part.size()));
        if (bytes_.size() % 2 != 0) bytes_.push_back(0);
        text.remove_prefix(part.size());
        continue;
      }
    }
    runAt_ = bytes_.size();
    runFont_ = font;
    const std::uint8_t header[kTextRunFixed] = {static_cast<std::uint8_t>(kComposeSigTextRun & 0xFF),
                                                static_cast<std::uint8_t>(kComposeSigTextRun >> 8),
                                                kTextRunFixed,
                                                0,
                                                font.face,
                                                font.attributes,
                                                font.colour,
                                                font.size};
    bytes_.insert(bytes_.end(), header, header + kTextRunFixed);
  }
  return st::kOk;
}

void Records::AddRecord(std::span<const std::uint8_t> record) {
  runAt_ = kNoRun;
  if (!record.empty() && record[0] == kParagraph[0] && record.size() >= 2 && record[1] == kParagraph[1])
    paragraphOpen_ = true;
  bytes_.insert(bytes_.end(), record.begin(), record.end());
  if (bytes_.size() % 2 != 0) bytes_.push_back(0);
}

void Records::AddRecords(std::span<const std::uint8_t> records) {
  runAt_ = kNoRun;
  paragraphOpen_ = true;  // they bring their own paragraphs
  bytes_.insert(bytes_.end(), records.begin(), records.end());
  if (bytes_.size() % 2 != 0) bytes_.push_back(0);
}

}  // namespace vorta::compose
