#include "richtext/records/para/ole_removal.h"

#include "platform/store/attach.h"
#include "platform/store/item.h"
#include "platform/text/ascii_case.h"

namespace vorta {
namespace {

constexpr char kOleFileItem[] = "$FILE";
constexpr std::uint16_t kOleFileItemLength = 5;
constexpr std::size_t kMaxFileName = 1024;

}  // namespace

Status FindAttachmentByName(NoteHandle note, const char* name, BlockId* found) {
  BlockId item;
  Status status = ItemInfo(note, kOleFileItem, kOleFileItemLength, &item, nullptr, nullptr, nullptr);
  char fileName[kMaxFileName];
  while (status == 0) {
    FileObject desc;
    if (AttachInfo(note, item, &desc, fileName, sizeof fileName) == 0 && AsciiEqualNoCase(fileName, name)) {
      *found = item;
      return 0;
    }
    status = ItemInfoNext(note, item, kOleFileItem, kOleFileItemLength, &item, nullptr, nullptr, nullptr);
  }
  return status;
}

}  // namespace vorta
