// A plain text file imported into the run's output: each line a text run
// in the item's text font, a paragraph between two lines.
#include "richtext/engine/insert/insert_text_file.h"

#include "files/disk/files_status.h"
#include "files/disk/text_import.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {
Status AppendLine(const char* text, std::uint32_t length, void* context) {
  auto* state = static_cast<OperationState*>(context);
  return AppendTextRun(text, length, TextRunTemplate(state), &state->writer);
}
Status AppendBreak(void* context) {
  auto* state = static_cast<OperationState*>(context);
  const Status s = WriteParagraphStart(state);
  return s != 0 ? s : WritePabReference(state);
}
}  // namespace

Status ImportTextFileAsRichText(const char* path, std::uint32_t lineLength, OperationState* state) {
  if (state == nullptr) return files_status::kBadArgument;
  const Status s = ReadTextFileLines(state->session, path, lineLength, TextLineSink{AppendLine, AppendBreak, state});
  if (s == files_status::kCannotOpen) SetChunkErrorCode(state, script_error::kImportFileNotFound);
  return s;
}

}  // namespace vorta
