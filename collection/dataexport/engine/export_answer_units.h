// The answer-unit flavour of the JSON export: each record ends with an
// "answer_units" array holding a body unit (first repetition only) and an
// iteration unit, made from the settings note's templates; or, with the
// XHTML or plain-file bit of its format, with one unit naming a file of
// the document that receives the titles and texts instead.
#pragma once

#include <cstdio>
#include <string>

namespace vorta {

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

// The writer itself is the record end of export_fields.h
// (AnswerUnitsApply, WriteAnswerUnits).

}  // namespace vorta
