#include "platform/formula/compiled.h"

#include "platform/formula/formula.h"
#include "platform/store/base/bytes.h"

namespace vorta {
namespace {

struct Reader {
  std::span<const std::uint8_t> b;
  std::size_t pos = 0;

  bool u8(std::uint8_t* v) {
    if (pos + 1 > b.size()) return false;
    *v = b[pos++];
    return true;
  }
  bool u16(std::uint16_t* v) {
    if (pos + 2 > b.size()) return false;
    *v = store::GetU16(b.data() + pos);
    pos += 2;
    return true;
  }
  // A counted byte string, followed by a pad byte when its length is odd.
  bool bytes(std::uint16_t n, std::string* out) {
    if (pos + n > b.size()) return false;
    out->assign(reinterpret_cast<const char*>(b.data() + pos), n);
    pos += n;
    if (n % 2 != 0) {
      if (pos + 1 > b.size()) return false;
      ++pos;
    }
    return true;
  }
  bool counted(std::string* out) {
    std::uint16_t n = 0;
    return u16(&n) && bytes(n, out);
  }
};

void PutCounted(store::ByteWriter& out, std::string_view s) {
  out.U16(static_cast<std::uint16_t>(s.size()));
  out.Text(s);
  if (s.size() % 2 != 0) out.U8(0);
}

}  // namespace

Status CompiledParse(std::span<const std::uint8_t> bytes, CompiledForm* out) {
  *out = CompiledForm{};
  Reader r{bytes};
  std::uint16_t magic = 0;
  std::uint8_t version = 0, flags = 0;
  if (!r.u16(&magic) || magic != kCompiledMagic) return st::kFormulaCorrupt;
  if (!r.u8(&version) || version != kCompiledVersion) return st::kFormulaCorrupt;
  if (!r.u8(&flags) || (flags & ~(kCompiledHasColumn | kCompiledHasSummary)) != 0) {
    return st::kFormulaCorrupt;
  }
  if (!r.counted(&out->text)) return st::kFormulaCorrupt;
  if ((flags & kCompiledHasColumn) != 0) {
    out->hasColumn = true;
    if (!r.counted(&out->columnName)) return st::kFormulaCorrupt;
  }
  if ((flags & kCompiledHasSummary) != 0) {
    std::uint16_t count = 0;
    if (!r.u16(&count)) return st::kFormulaCorrupt;
    out->summary.resize(count);
    for (auto& e : out->summary) {
      if (!r.counted(&e.name) || !r.counted(&e.formula)) return st::kFormulaCorrupt;
    }
  }
  return st::kOk;
}

Status CompiledBuild(const CompiledForm& form, std::vector<std::uint8_t>* out) {
  out->clear();
  std::uint8_t flags = 0;
  if (form.hasColumn) flags |= kCompiledHasColumn;
  if (!form.summary.empty()) flags |= kCompiledHasSummary;
  // The exact size first, so that no u16 length can wrap.
  const auto counted = [](std::size_t n) { return 2 + n + n % 2; };
  std::size_t total = 4 + counted(form.text.size());
  if (form.hasColumn) total += counted(form.columnName.size());
  if (!form.summary.empty()) total += 2;
  for (const auto& e : form.summary) total += counted(e.name.size()) + counted(e.formula.size());
  if (total > kCompiledMaxSize) return st::kFormulaTooLong;

  store::ByteWriter w;
  w.U16(kCompiledMagic);
  w.U8(kCompiledVersion);
  w.U8(flags);
  PutCounted(w, form.text);
  if (form.hasColumn) PutCounted(w, form.columnName);
  if (!form.summary.empty()) {
    w.U16(static_cast<std::uint16_t>(form.summary.size()));
    for (const auto& e : form.summary) {
      PutCounted(w, e.name);
      PutCounted(w, e.formula);
    }
  }
  *out = std::move(w.data());
  return st::kOk;
}

Status CompiledToHandle(const CompiledForm& form, MemHandle* out, std::uint16_t* len) {
  std::vector<std::uint8_t> bytes;
  if (Status s = CompiledBuild(form, &bytes); s != st::kOk) return s;
  if (Status s = MemFromBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()), out);
      s != st::kOk) {
    return s;
  }
  if (len != nullptr) *len = static_cast<std::uint16_t>(bytes.size());
  return st::kOk;
}

}  // namespace vorta
