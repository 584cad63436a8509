// The record stream a builder collects. Internal to platform/compose.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/compose/compose.h"

namespace vorta::compose {

class Records {
 public:
  // Text into the open run when its font is the same, else a new run (a
  // new paragraph first when the stream has none open).
  Status AddText(std::string_view text, const ComposeFont& font);
  // A stored record copied as it is (padded to an even length).
  void AddRecord(std::span<const std::uint8_t> record);
  // Stored records of a rich-text value after its type word.
  void AddRecords(std::span<const std::uint8_t> records);
  // Later text starts a paragraph of its own.
  void EndParagraph() { paragraphOpen_ = false; runAt_ = kNoRun; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  // Where the stream stands, to go back to after a failed addition.
  struct Mark {
    std::size_t size;
    bool paragraphOpen;
    std::size_t runAt;
    ComposeFont runFont;
  };
  Mark Here() const { return {bytes_.size(), paragraphOpen_, runAt_, runFont_}; }
  void Back(const Mark& m);

 private:
  static constexpr std::size_t kNoRun = SIZE_MAX;
  void StartParagraph();
  std::vector<std::uint8_t> bytes_;
  bool paragraphOpen_ = false;
  std::size_t runAt_ = kNoRun;  // offset of the open text run
  ComposeFont runFont_;
};

// Appends `document` rendered through `form` (0: its own) to `out`.
Status RenderThroughForm(NoteHandle document, NoteHandle form, Records* out);

}  // namespace vorta::compose
