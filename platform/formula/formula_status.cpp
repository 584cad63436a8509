// Texts of the formula statuses.
#include <array>

#include "platform/formula/formula.h"

namespace vorta {
namespace {

// Supplies the message texts for the formula statuses and registers them while the program's
// static objects are set up, so no caller has to start anything. The table is a compile-time
// constant and therefore complete before the registering constructor runs. Each entry ties one
// status constant to its text, so a status added to the header also needs an entry here to get a
// text from this table.
constexpr std::array kFormulaTexts = {
    StatusTextEntry{st::kFormulaUnknownFunction, "Unknown @function"},
    StatusTextEntry{st::kFormulaMissingParen, "Missing )"},
    StatusTextEntry{st::kFormulaMissingOperand, "Missing operand"},
    StatusTextEntry{st::kFormulaUnexpected, "Unexpected text in formula"},
    StatusTextEntry{st::kFormulaUnterminatedText, "Missing closing quote in text constant"},
    StatusTextEntry{st::kFormulaBadNumber, "Invalid number constant"},
    StatusTextEntry{st::kFormulaBadTime, "Invalid time or date constant"},
    StatusTextEntry{st::kFormulaArgCount, "Wrong number of arguments for @function"},
    StatusTextEntry{st::kFormulaBadAssignment, "Invalid assignment: a name must precede :="},
    StatusTextEntry{st::kFormulaBadKeyword, "Keyword not allowed here"},
    StatusTextEntry{st::kFormulaTooLong, "Formula is too long"},
    StatusTextEntry{st::kFormulaTooDeep, "Formula is nested too deeply"},
    StatusTextEntry{st::kFormulaMissingSemicolon, "Missing ; between statements or arguments"},
    StatusTextEntry{st::kFormulaFieldNameExpected, "A field name is expected here"},
    StatusTextEntry{st::kFormulaCorrupt, "Invalid or corrupt compiled formula"},
    StatusTextEntry{st::kFormulaNoColumnName, "Formula was not compiled under a column name"},
    StatusTextEntry{st::kFormulaWrongType, "Wrong data type for operator or @function"},
    StatusTextEntry{st::kFormulaDivideByZero, "Division by zero"},
    StatusTextEntry{st::kFormulaBadValue, "Invalid argument value for @function"},
    StatusTextEntry{st::kFormulaNotNumber, "Text cannot be converted to a number"},
    StatusTextEntry{st::kFormulaErrorValue, "@Error value"},
    StatusTextEntry{st::kFormulaFieldType, "Field has a data type formulas cannot read"},
    StatusTextEntry{st::kFormulaBadItem, "Field value cannot be read"},
    StatusTextEntry{st::kFormulaNoDocument, "@function needs a document"},
    StatusTextEntry{st::kFormulaLimit, "Formula evaluation exceeded its limits"},
    StatusTextEntry{st::kFormulaListTooLarge, "List or text is too large"},
    StatusTextEntry{st::kFormulaActionNotAllowed, "Action @functions cannot be evaluated here"},
};

// The object exists only for its constructor. Type and object are local to this file and nothing
// refers to them by name, so the registration happens only when this object file itself is linked
// into the program.
const struct FormulaTextsInit {
  // The order against static objects of other files is not fixed, so their constructors cannot
  // count on these texts.
  FormulaTextsInit() { RegisterStatusTexts(kFormulaTexts); }
} kFormulaTextsInit;

}  // namespace
}  // namespace vorta
