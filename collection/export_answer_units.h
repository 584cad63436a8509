// The answer-unit flavour of the JSON export: each record ends with an
// "answer_units" array holding a body unit (first repetition only) and an
// iteration unit, made from the settings note's templates; or, with the
// XHTML or plain-file bit of its format, with one unit naming a file of
// the document that receives the titles and texts instead.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace vorta {

struct ExportRun;

struct AnswerUnitState {
  AnswerUnitState() = default;
  AnswerUnitState(const AnswerUnitState&) = delete;
  AnswerUnitState& operator=(const AnswerUnitState&) = delete;
  ~AnswerUnitState() {
    if (file != nullptr) std::fclose(file);
  }
  bool settingsRead = false;
  std::string docTitleItem;    // items of the document that give the titles
  std::string bodyTitleItem;
  std::string iterationTitleItem;
  std::string bodyTag;         // "" for none
  std::string iterationTag;
  // The document's file, while its repetitions write to it.
  std::FILE* file = nullptr;
  bool headWritten = false;
};

// Whether the run writes answer units: the flavour with a settings note.
bool WritesAnswerUnits(const ExportRun& run);

// Ends the record of repetition `repetition` (1-based) of `count` with its
// answer units, in place of the record's closing brace.
void WriteAnswerUnits(ExportRun& run, std::uint32_t repetition, std::uint32_t count);

// Closes a document file left open (a run that ended early).
void CloseAnswerUnitFile(ExportRun& run);

}  // namespace vorta
