// @functions about the note, its fields, its database and the user.
#include <algorithm>
#include <cstdio>

#include "platform/formula/fn_impl.h"
#include "platform/formula/formula.h"
#include "platform/store/names/names.h"

namespace vorta {
namespace {

// Answers formula calls that read or set fields, report on the current note and its database, or
// give the user's name, each leaving its answer in `out`. An error value with status kOk is an
// ordinary formula result, while any other status ends the call. Functions that report note
// properties pass the null check here first; the field availability tests also work without a
// note. The name and abstract functions ignore their argument vector and evaluate child nodes
// themselves, because their first child holds keywords.
bool NeedNote(const FormulaEval& ev, FormulaValue& out) {
  if (ev.note != nullptr) return true;
  out = FormulaValue::Error(st::kFormulaNoDocument);
  return false;
}

// The words print in the order 1, 0, 3, 2, so the second of each pair comes before the first.
std::string UnidToText(const Unid& u) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08X%08X%08X%08X", u.w[1], u.w[0], u.w[3], u.w[2]);
  return buf;
}

// One part of a hierarchical name, through the name services: the
// abbreviated or canonical form, or a component of the canonical form.
bool NamePart(const std::string& name, const std::string& keyword, std::string* out) {
  std::vector<char> buf(name.size() * 2 + 64);
  std::uint16_t len = 0;
  if (keyword == "ABBREVIATE" || keyword == "CN") {
    if (NamesAbbreviate(name.c_str(), buf.data(), buf.size(), &len) != st::kOk) return false;
    out->assign(buf.data(), len);
    // The common name is taken as the text before the first slash. With no slash, find returns
    // npos and the minimum keeps the whole text: "Ann Lee/Sales/Acme" gives "Ann Lee", and "Ann
    // Lee" stays as it is.
    if (keyword == "CN") out->resize(std::min(out->size(), out->find('/')));
    return true;
  }
  if (NamesCanonicalize(name.c_str(), buf.data(), buf.size(), &len) != st::kOk) return false;
  const std::string canonical(buf.data(), len);
  if (keyword == "CANONICALIZE") {
    *out = canonical;
    return true;
  }
  // O, C, or OU1..OU4: the label and, for units, which one.
  const std::string label = keyword.substr(0, keyword[0] == 'O' && keyword.size() > 1 ? 2 : 1);
  // A third character picks the unit, so "OU2" gives 2; "O", "C" and a plain "OU" ask for the
  // first match.
  int wanted = keyword.size() == 3 ? keyword[2] - '0' : 1;
  out->clear();
  std::size_t begin = 0;
  while (begin <= canonical.size()) {
    const std::size_t slash = std::min(canonical.find('/', begin), canonical.size());
    const std::string_view part(canonical.data() + begin, slash - begin);
    const std::size_t eq = part.find('=');
    // The short circuit lowers `wanted` only on a part whose label matches, counting from the
    // left. For OU2 in "CN=Ann/OU=East/OU=Sales/O=Acme", East brings it to 1 and Sales to 0, so
    // the result is "Sales". If no part matches, the text stays empty and the call still succeeds.
    if (eq != std::string_view::npos && FormulaFold(part.substr(0, eq)) == label && --wanted == 0) {
      out->assign(part.substr(eq + 1));
      break;
    }
    begin = slash + 1;
  }
  return true;
}

Status FieldAvailable(FormulaEval& ev, const FormulaNode& call, FormulaValue& out, bool want) {
  // The argument is not evaluated: its node holds an index into the program's names, with the
  // folded spelling at the same index. Fields of this evaluation are looked up by the folded name
  // first; only if that fails is the note asked, by the name as written.
  const FormulaNode& arg = ev.prog.node(ev.prog.child(call, 0));
  const std::string& name = ev.prog.names[arg.value];
  bool has = ev.fields.count(ev.prog.folded[arg.value]) > 0;
  if (!has && ev.note != nullptr) has = ev.note->HasItem(name);
  out = FormulaValue::Bool(has == want);
  return st::kOk;
}

}  // namespace

Status FnCreated(FormulaEval& ev, const FormulaNode&,
                 std::vector<FormulaValue>&, FormulaValue& out) {
  if (!NeedNote(ev, out)) return st::kOk;
  TimeDate td;
  out = ev.note->Created(&td) == st::kOk ? FormulaValue::Time(td) : FormulaValue::Error(st::kFormulaBadValue);
  return st::kOk;
}

Status FnModified(FormulaEval& ev, const FormulaNode&,
                  std::vector<FormulaValue>&, FormulaValue& out) {
  if (!NeedNote(ev, out)) return st::kOk;
  TimeDate td;
  out = ev.note->Modified(&td) == st::kOk ? FormulaValue::Time(td) : FormulaValue::Error(st::kFormulaBadValue);
  return st::kOk;
}

Status FnDocumentUniqueId(FormulaEval& ev, const FormulaNode&,
                          std::vector<FormulaValue>&, FormulaValue& out) {
  if (!NeedNote(ev, out)) return st::kOk;
  OriginatorId oid;
  out = ev.note->Originator(&oid) == st::kOk ? FormulaValue::Text(UnidToText(oid.unid))
                                              : FormulaValue::Error(st::kFormulaBadValue);
  return st::kOk;
}

Status FnNoteId(FormulaEval& ev, const FormulaNode&,
                std::vector<FormulaValue>&, FormulaValue& out) {
  if (!NeedNote(ev, out)) return st::kOk;
  char buf[16];
  std::snprintf(buf, sizeof buf, "NT%08X", ev.note->Id());
  out = FormulaValue::Text(buf);
  return st::kOk;
}

Status FnGetField(FormulaEval& ev, const FormulaNode&,
                  std::vector<FormulaValue>& args, FormulaValue& out) {
  std::string name;
  if (!FormulaOneText(args[0], out, &name)) return st::kOk;
  return FormulaReadField(ev, name, out);
}

// The field changes for the rest of this evaluation only; the note is not written.
Status FnSetField(FormulaEval& ev, const FormulaNode&,
                  std::vector<FormulaValue>& args, FormulaValue& out) {
  std::string name;
  if (!FormulaOneText(args[0], out, &name)) return st::kOk;
  // The limit is 255 bytes, not characters, as size() counts bytes.
  if (name.empty() || name.size() > 255) {
    out = FormulaValue::Error(st::kFormulaBadValue);
    return st::kOk;
  }
  // Assign before the move below: the other order would store a moved-from value. The call's own
  // result is the value assigned.
  FormulaAssignField(ev, name, args[1]);
  out = std::move(args[1]);
  return st::kOk;
}

Status FnIsAvailable(FormulaEval& ev, const FormulaNode& call,
                     std::vector<FormulaValue>&, FormulaValue& out) {
  return FieldAvailable(ev, call, out, true);
}

Status FnIsUnavailable(FormulaEval& ev, const FormulaNode& call,
                       std::vector<FormulaValue>&, FormulaValue& out) {
  return FieldAvailable(ev, call, out, false);
}

Status FnDbName(FormulaEval& ev, const FormulaNode&,
                std::vector<FormulaValue>&, FormulaValue& out) {
  if (!NeedNote(ev, out)) return st::kOk;
  std::string server, path;
  if (ev.note->DbName(&server, &path) != st::kOk) {
    out = FormulaValue::Error(st::kFormulaBadValue);
    return st::kOk;
  }
  out = FormulaValue::Empty(FormulaKind::Text);
  out.texts = {std::move(server), std::move(path)};
  return st::kOk;
}

// The current user (canonical), from the name services.
Status FnUserName(FormulaEval&, const FormulaNode&, std::vector<FormulaValue>&, FormulaValue& out) {
  char buf[1024];
  const Status s = NamesUserName(buf, sizeof buf);
  // The name service's own status becomes the error value here, not the general bad-value code
  // that FnName reports.
  out = s == st::kOk ? FormulaValue::Text(buf) : FormulaValue::Error(s);
  return st::kOk;
}

Status FnName(FormulaEval& ev, const FormulaNode& call,
              std::vector<FormulaValue>&, FormulaValue& out) {
  const std::vector<std::string> keywords = FormulaKeywords(ev, call);
  if (keywords.size() != 1) {
    out = FormulaValue::Error(st::kFormulaBadValue);
    return st::kOk;
  }
  FormulaValue names;
  if (Status s = FormulaEvalNode(ev, ev.prog.child(call, 1), names); s != st::kOk) return s;
  if (names.IsError()) {
    out = std::move(names);
    return st::kOk;
  }
  bool failed = false;
  if (Status s = FormulaMapTexts(ev, names, out, [&](const std::string& n) {
        std::string part;
        // Once one name fails, the flag stays set and the short circuit spares the remaining names
        // the conversion. Their empty parts do not matter, since an error replaces the whole list
        // after the mapping.
        failed = failed || !NamePart(n, keywords[0], &part);
        return part;
      });
      s != st::kOk) {
    return s;
  }
  if (failed) out = FormulaValue::Error(st::kFormulaBadValue);
  return st::kOk;
}

// @Abstract([keywords]; size; begin text; field names): the begin text and
// the fields' texts joined by spaces, cut to `size` characters.
Status FnAbstract(FormulaEval& ev, const FormulaNode& call,
                  std::vector<FormulaValue>&, FormulaValue& out) {
  const std::vector<std::string> keywords = FormulaKeywords(ev, call);
  bool trimWhite = false;
  for (const auto& k : keywords) trimWhite = trimWhite || k == "TRIMWHITE";
  std::vector<FormulaValue> vals(3);
  for (std::uint32_t k = 1; k < 4; ++k) {
    if (Status s = FormulaEvalNode(ev, ev.prog.child(call, k), vals[k - 1]); s != st::kOk) return s;
    if (vals[k - 1].IsError()) {
      out = vals[k - 1];
      return st::kOk;
    }
  }
  long long size = 0;
  std::string text;
  if (!FormulaOneInt(vals[0], out, 0, 65535, &size) || !FormulaOneText(vals[1], out, &text) ||
      !FormulaWantText(vals[2], out)) {
    return st::kOk;
  }
  for (const std::string& field : vals[2].texts) {
    FormulaValue v;
    if (Status s = FormulaReadField(ev, field, v); s != st::kOk) return s;
    if (Status s = FormulaCharge(ev, 1 + v.Bytes() / 16); s != st::kOk) return s;
    if (v.IsError() || !FormulaWantText(v, out)) {
      // A field in error hands its own error on; for a value of the wrong kind FormulaWantText has
      // already set `out`.
      if (v.IsError()) out = std::move(v);
      return st::kOk;
    }
    for (const std::string& t : v.texts) {
      if (t.empty()) continue;
      if (!text.empty()) text += ' ';
      text += t;
      // Checked while joining, before the cut, so a small `size` does not save a call whose fields
      // are too large together.
      if (text.size() > kFormulaMaxValueBytes) return st::kFormulaListTooLarge;
    }
  }
  if (Status s = FormulaCharge(ev, text.size() / 8 + 1); s != st::kOk) return s;
  if (trimWhite) text = FormulaCollapseSpaces(text, true);
  // Collapsing runs before the cut, so `size` counts the characters that remain: "a   bcd e" with
  // TRIMWHITE and size 5 gives "a bcd". FormulaCharOffset returns a byte position no greater than
  // the length, so resize never pads.
  text.resize(FormulaCharOffset(text, static_cast<std::size_t>(size)));
  out = FormulaValue::Text(std::move(text));
  return st::kOk;
}

}  // namespace vorta
