// The tests of headings, lists, sections and end steps: the converter's
// fixture with a style sheet, and the chain as one line of words that
// name the list type of each definition.
#pragma once

#include <string>
#include <vector>

#include "htmlimport/css/css_rules.h"
#include "htmlimport/styles/css_parse.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/para/pab_definition.h"
#include "tests/htmlimport/converter_fixture.h"

namespace vorta::test_support {

class ConvertStructureTest : public ConverterTest {
 protected:
  void TearDown() override {
    FreeRuleStore();
    ConverterTest::TearDown();
  }

  // A fresh import of `html` with `css` as its style sheet; the chain as
  // Brief() gives it.
  std::string Import(const std::string& html, const std::string& css = "") {
    FreeRuleStore();
    Reset();
    if (!css.empty()) ParseCssText(&Context(), nullptr, css.c_str(), static_cast<std::uint32_t>(css.size()));
    Convert(html);
    return Brief();
  }

  // P paragraph, D<id>[:list type] definition, R<id> reference, T"text",
  // B/E<construct> BEGIN and END, C colour, S section, H hotspot begin, h hotspot end 174,
  // < and > pass-through begin and end, else the signature in hex.
  static std::string Describe(const RecordNode* n) {
    const std::uint8_t* d = n->data;
    char line[64];
    switch (n->signature) {
      case 0x81: return "P";
      case 0x83: return "R" + std::to_string(GetU16(d, 2));
      case 0xFF82: {
        const PabDefinition pab = PabFromBytes(d, n->length);
        char type[kPabDescribeSize];
        PabDescribe(pab, type, true, chunk_member::kListType);
        return "D" + std::to_string(pab.Id) + (type[0] != '\0' ? std::string(":") + type : "");
      }
      case 0xFF85:
      case 0xFFE4:
        return "T\"" + Escaped(std::string_view(reinterpret_cast<const char*>(d) + 8, n->length - 8)) + "\"";
      case 221:
      case 222:
        std::snprintf(line, sizeof line, "%c%X", n->signature == 221 ? 'B' : 'E', GetU16(d, 4));
        return line;
      case 0xD2: return "C";
      case 0xFFAC: return "S";
      case 0xFFCC: return "<";
      case 0xFFCD: return ">";
      case 0xFFAD:
      case 0xFFA9: return "H";
      case 0xAE: return "h";
      default:
        std::snprintf(line, sizeof line, "%X", n->signature);
        return line;
    }
  }
  std::string Brief() const {
    std::string out;
    for (const RecordNode* n = context_->chainHead; n != nullptr; n = n->next) {
      if (!out.empty()) out += ' ';
      out += Describe(n);
    }
    return out;
  }
  // The definition records in chain order.
  std::vector<PabDefinition> Definitions() const {
    std::vector<PabDefinition> out;
    for (const RecordNode* n = context_->chainHead; n != nullptr; n = n->next)
      if (n->signature == 0xFF82) out.push_back(PabFromBytes(n->data, n->length));
    return out;
  }

  // BEGIN and END records pair up by construct (a hotspot group's END
  // names its hotspot end), hotspot begins with hotspot ends, in chain
  // order; pass-through begins with ends.
  bool Balanced() const {
    std::vector<std::uint16_t> open;
    int hotspots = 0, passthru = 0;
    for (const RecordNode* n = context_->chainHead; n != nullptr; n = n->next) {
      if (n->signature == 221) open.push_back(GetU16(n->data, 4));
      if (n->signature == 222) {
        std::uint16_t construct = GetU16(n->data, 4);
        if (construct == 0xAE) construct = 0xFFAD;
        if (open.empty() || open.back() != construct) return false;
        open.pop_back();
      }
      if (n->signature == 0xFFAD || n->signature == 0xFFA9 || n->signature == 0xFF7E || n->signature == 0xFF74)
        ++hotspots;
      if (n->signature == 0xAE && --hotspots < 0) return false;
      if (n->signature == 0xFFCC && ++passthru > 1) return false;
      if (n->signature == 0xFFCD && --passthru < 0) return false;
    }
    return open.empty() && hotspots == 0 && passthru == 0;
  }

  // Every record is one the body reader takes back.
  bool Readable() const {
    for (const RecordNode* n = context_->chainHead; n != nullptr; n = n->next)
      if (n->data == nullptr || !ReaderTakes(n->data, n->signature, n->length)) return false;
    return true;
  }

  // Every definition the id index names is still in the chain.
  bool IndexInChain() const {
    for (const auto& [id, node] : context_->definitionById) {
      bool found = false;
      for (const RecordNode* n = context_->chainHead; n != nullptr && !found; n = n->next) found = n == node;
      if (!found) return false;
    }
    return true;
  }
};

}  // namespace vorta::test_support
