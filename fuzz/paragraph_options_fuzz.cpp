// Paragraph options: a settings string and a criteria string read, applied
// to a definition, and the result described and read back.
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "richtext/records/para/pab_definition.h"

using namespace vorta;

// Set-up before the first input, so that it never counts as a leak of one.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::Session();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  const auto texts = fuzz::Texts(data, size, 2);
  KeldoSession* session = fuzz::Session();
  ParagraphSettings settings;
  if (ParseParagraphOptions(session, texts[0].c_str(), texts[1].empty() ? nullptr : texts[1].c_str(), &settings) != 0)
    return 0;
  PabDefinition pab = PabFromBytes(nullptr, 0);
  PabApplySettings(&pab, &settings, true, true);
  PabMatchesCriteria(pab, settings.Definitions[1], settings.ListSet[1], settings.ListClear[1], settings.FieldMasks[1]);
  char described[kPabDescribeSize];
  for (std::uint32_t member : {chunk_member::kParagraphStyle, chunk_member::kSimpleParagraphStyle,
                               chunk_member::kParagraphType, chunk_member::kListType}) {
    PabDescribe(pab, described, member == chunk_member::kSimpleParagraphStyle, member);
    if (std::strlen(described) >= kPabDescribeSize) __builtin_trap();
  }
  PabDescribe(pab, described, false, chunk_member::kParagraphStyle);
  ParagraphSettings again;
  ParseParagraphOptions(session, described, nullptr, &again);
  std::uint8_t stored[kPabLengthFull];
  PabToBytes(pab, stored);
  return 0;
}
