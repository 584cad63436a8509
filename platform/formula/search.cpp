// Formula search: evaluate a selection formula over the notes of a database.
#include "platform/core/call_out.h"
#include "platform/formula/note_access.h"

namespace vorta {
namespace {

// Failures that end the search; other evaluation failures only mean the
// note is not selected.
bool EndsSearch(Status s) {
  return s == st::kFormulaLimit || s == st::kFormulaListTooLarge ||
         s == st::kFormulaActionNotAllowed || s == st::kNoMemory;
}

class ComputeOwner {
 public:
  ~ComputeOwner() {
    if (h != 0) FormulaEnd(h);
  }
  ComputeHandle h = 0;
};

}  // namespace

Status FormulaSearchNotes(FormulaSearchSource& source, const void* compiled, std::uint16_t length,
                          std::uint16_t noteClass, FormulaSearchFn fn, void* context) {
  if (fn == nullptr) return st::kBadArgument;
  ComputeOwner compute;
  const bool all = compiled == nullptr || length == 0;
  if (!all) {
    if (Status s = FormulaStart(compiled, length, &compute.h); s != st::kOk) return s;
  }
  FormulaSearchCandidate note;
  Status status = st::kOk;
  while (source.Next(&note, &status)) {
    if ((note.noteClass & noteClass) == 0) continue;
    bool selected = true;
    if (!all) {
      const Status s = FormulaEvaluateAccess(compute.h, note.note, nullptr, nullptr, &selected,
                                             nullptr, nullptr);
      if (EndsSearch(s)) return s;
      if (s != st::kOk) selected = false;
    }
    FormulaSearchMatch match;
    match.id = note.id;
    match.originator = note.originator;
    match.noteClass = note.noteClass;
    match.matchFlags = selected ? kSearchMatch : 0;
    match.candidates = source.Count();
    if (Status s = CallOut(fn, context, &match, nullptr); s != st::kOk) return s;
  }
  return status;
}

}  // namespace vorta
