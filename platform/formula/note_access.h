// How the evaluator reads a note: through this interface, so that tests can
// hand it an in-memory note and the service an open note of the store.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/ids.h"
#include "platform/core/memory.h"
#include "platform/core/status.h"
#include "platform/formula/formula.h"

namespace vorta {

class FormulaNoteAccess {
 public:
  virtual ~FormulaNoteAccess() = default;
  // The value of a field: its data type and the bytes after the type word.
  // Several items of one name (rich text) come joined in order. 546 when the
  // note has no item of the name.
  virtual Status ReadItem(std::string_view name, std::uint16_t* type, std::string* data) = 0;
  virtual bool HasItem(std::string_view name) = 0;
  virtual NoteId Id() = 0;
  virtual Status Originator(OriginatorId* out) = 0;
  virtual Status Created(TimeDate* out) = 0;
  virtual Status Modified(TimeDate* out) = 0;
  // The note's database as @DbName gives it: server ("" when local) and path.
  virtual Status DbName(std::string* server, std::string* path) = 0;
};

// The adapter over an open note of the store.
std::unique_ptr<FormulaNoteAccess> FormulaStoreNote(NoteHandle note);

// FormulaEvaluate with a note given through the interface (null: no note).
Status FormulaEvaluateAccess(ComputeHandle compute, FormulaNoteAccess* note, MemHandle* result,
                             std::uint32_t* resultLen, bool* shouldSelect, bool* shouldDelete,
                             bool* modified);

// One note offered to a formula search.
struct FormulaSearchCandidate {
  NoteId id = 0;
  OriginatorId originator;
  std::uint16_t noteClass = 0;
  FormulaNoteAccess* note = nullptr;
};

// Source of the notes a search walks: fills *out with the next note and
// returns true, or returns false at the end (a failure in *status).
class FormulaSearchSource {
 public:
  virtual ~FormulaSearchSource() = default;
  virtual bool Next(FormulaSearchCandidate* out, Status* status) = 0;
  // The notes it offers in all, once the first Next has listed them.
  virtual std::uint32_t Count() const = 0;
};

// The search loop over any source: evaluates, reports each note of a class
// in `noteClass` to `fn`.
Status FormulaSearchNotes(FormulaSearchSource& source, const void* compiled, std::uint16_t length,
                          std::uint16_t noteClass, FormulaSearchFn fn, void* context);

}  // namespace vorta
