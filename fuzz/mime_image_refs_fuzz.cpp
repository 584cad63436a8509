// The cid: references of a MIME HTML body rewritten into an export
// directory of the harness's data directory. The input is cut at NUL bytes:
// the first piece is the page, then pairs of content id and file name give
// the message's image parts (their bytes the name's). Files may appear only
// inside the export directory, and the tree's links must hold.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/codecs/mime_images.h"
#include "fuzz/fuzz_support.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/handlers/mime_image_refs.h"
#include "htmlparse/lexer/tree_ops.h"
#include "htmlparse/parsers/html_parse.h"
#include "htmlparse/run/cleaner_run.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/streams/cleaner_input.h"
#include "htmlparse/tree/cleaner_tables.h"
#include "platform/os/os_file.h"

using namespace vorta;
namespace fs = std::filesystem;

namespace {

constexpr char kExport[] = "export";

// Every entry of the data directory outside the export directory.
std::vector<std::string> Outside() {
  std::vector<std::string> out;
  const fs::path root(fuzz::DataDirectory());
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string rel = fs::relative(it->path(), root, ec).string();
    if (rel == kExport) {
      it.disable_recursion_pending();
      continue;
    }
    out.push_back(rel);
  }
  return out;
}

char* Copy(const std::string& text) {
  auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size == 0 || size > 20000) return 0;
  static const std::vector<std::string> baseline = [] {
    fuzz::DataDirectory();
    (void)OsMakeDirectory(kExport);
    return Outside();
  }();
  std::vector<std::string> pieces(1);
  for (std::size_t n = 0; n < size; ++n) {
    if (data[n] == 0) pieces.emplace_back();
    else pieces.back().push_back(static_cast<char>(data[n]));
  }
  MimeImageNode* head = nullptr;
  MimeImageNode** tail = &head;
  for (std::size_t n = 1; n + 1 < pieces.size() && n < 40; n += 2) {
    auto* node = static_cast<MimeImageNode*>(std::calloc(1, sizeof(MimeImageNode)));
    if (node == nullptr) break;
    node->contentId = pieces[n].empty() ? nullptr : Copy(pieces[n]);
    node->attachmentName = pieces[n + 1].empty() ? nullptr : Copy(pieces[n + 1]);
    node->kind = static_cast<std::uint16_t>(pieces[n].size() % 4);
    node->length = static_cast<std::uint32_t>(pieces[n + 1].size());
    node->data = reinterpret_cast<std::uint8_t*>(Copy(pieces[n + 1]));
    *tail = node;
    tail = &node->next;
  }
  BeginCleanerRun();
  InitCleaner(1);
  HtmlParse parse;
  const std::string& page = pieces[0];
  if (ParseMarkup(OpenInputFromString(page.data(), static_cast<std::uint32_t>(page.size())), false, &parse) == 0) {
    ImportHtmlContext context;
    context.exportDirectory = (data[0] & 1) != 0 ? "export" : "export\\";
    context.mimeImageParts = head;
    RecurseAlter(&context, parse.root, 1);
    if (!VerifyTreeLinks(parse.root)) std::abort();
  }
  FreeParse(&parse);
  FreeMimeImageList(head);
  if (Outside() != baseline) std::abort();
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fs::path(fuzz::DataDirectory()) / kExport, ec)) fs::remove_all(e.path(), ec);
  return 0;
}
