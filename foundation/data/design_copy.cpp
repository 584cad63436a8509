#include "foundation/data/design_copy.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/data/database.h"
#include "foundation/base/logging.h"
#include "foundation/base/options.h"
#include "platform/store/lookup/design.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "platform/text/platform_set.h"

namespace vorta {

namespace {

constexpr int kLastCopyNumber = 9998;
constexpr std::size_t kFlagsCounted = 64;

// The first `chars` characters of a text, never cutting a character.
std::string CutChars(std::string_view text, std::size_t chars) {
  const std::string whole(text);
  std::uint32_t bytes = 0;
  TextBytesOfChars(whole.c_str(), static_cast<std::uint16_t>(chars), &bytes,
                   static_cast<std::uint32_t>(whole.size()));
  return whole.substr(0, bytes);
}

// DesignToHTML= present with a value other than "No".
bool ForHtml(const char* options) {
  char value[kOptionShortMax + 1] = {};
  if (GetOptionValue(options, "DesignToHTML=", value, kOptionShortMax) == 0) return false;
  return !AsciiEqualNoCase(value, "No");
}

bool OptionIsYes(const char* options, const char* name) {
  return GetOptionYesNo(options, name, nullptr, 0) == 1;
}

// The copy name, then the name followed by 1, 2, ... 9998: the first that
// no design note of the class and pattern holds. The name is cut so that
// the number always fits the title, else a long name never varies.
Status FreeTitle(const DesignCopyRequest& request, std::string* title) {
  for (int n = 0; n <= kLastCopyNumber; ++n) {
    std::string candidate;
    if (n == 0) {
      candidate = CutChars(request.copyName, kCopyTitleMax);
    } else {
      char number[8];
      const int digits = std::snprintf(number, sizeof number, "%d", n);
      candidate = CutChars(request.copyName, kCopyTitleMax - static_cast<std::size_t>(digits)) + number;
    }
    NoteId found = 0;
    const Status status =
        DesignLookup(request.db, candidate, request.noteClass, request.pattern, &found);
    if (status == lib::kMissing) {
      *title = std::move(candidate);
      return st::kOk;
    }
    if (status != st::kOk) return status;  // a failed lookup proves nothing free
  }
  return lib::kNoFreeTitle;
}

// Hidden from the Raziz client ("n") unless the copy is made for the web;
// a web copy is hidden from the web ("w") when asked to hide from the
// client (HideFromNotes=).
char FlagsLetter(const char* options, bool forHtml) {
  if (!forHtml) return 'n';
  if (OptionIsYes(options, "HideFromWeb=")) return 'n';
  if (OptionIsYes(options, "HideFromNotes=")) return 'w';
  return '\0';
}

Status MarkFlags(NoteHandle copy, char letter) {
  if (letter == '\0') return st::kOk;
  char flags[kFlagsCounted + 1] = {};
  ItemGetText(copy, "$Flags", flags, sizeof flags);
  std::string kept;
  for (const char* p = flags; *p != '\0'; ++p) {
    if (*p != 'w' && *p != 'n') kept.push_back(*p);
  }
  kept.push_back(letter);
  return ItemSetText(copy, "$Flags", kept);
}

}  // namespace

Status MakeDesignWorkingCopy(const DesignCopyRequest& request, NoteHandle source, NoteHandle* out) {
  *out = 0;
  NoteHandle copy = 0;
  Status status = NoteCopy(source, &copy);
  if (status == st::kOk) status = NoteNewIdentity(copy);
  const bool forHtml = ForHtml(request.options);
  std::string title;
  if (status == st::kOk) {
    if (forHtml) {
      title = CutChars(request.copyName, kCopyTitleMax);
    } else {
      status = FreeTitle(request, &title);
      if (status == lib::kNoFreeTitle && MessageSuppression == 0) {
        char text[512];
        std::snprintf(text, sizeof text, "VORTA: No free title for a copy named '%s'.",
                      request.copyName);
        LogMessage(text);
      }
    }
  }
  if (status == st::kOk) status = MarkFlags(copy, FlagsLetter(request.options, forHtml));
  if (status == st::kOk) status = ItemSetText(copy, "$TITLE", title);
  if (status == st::kOk) status = ItemSetText(copy, "$$ScriptName", title);
  NoteClose(source);
  if (status != st::kOk) {
    if (copy != 0) NoteClose(copy);
    return status;
  }
  *out = copy;
  return st::kOk;
}

}  // namespace vorta
