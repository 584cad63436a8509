// The defect report of a repair: one "%d) %s" entry per reported defect,
// each followed by a zero byte, in a buffer of kDefectReportSize bytes
// with a 16-bit used length.
//
// A repair that was asked for a report holds a DefectReport over the chunk
// for its run; while it lives the chunk's side record points at it and
// the engine appends its entries. An entry that would not fit is left out.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace vorta {

class KeldoRTChunk;

constexpr std::uint32_t kDefectReportSize = 65406;

class DefectReport {
 public:
  // Opens an empty report on the chunk. Not open when memory is short or
  // the chunk has no side record: the repair then runs without one.
  explicit DefectReport(KeldoRTChunk* chunk);
  ~DefectReport();
  DefectReport(const DefectReport&) = delete;
  DefectReport& operator=(const DefectReport&) = delete;

  bool open() const { return text_ != nullptr; }
  // The used bytes, the entries' zero bytes included; empty when nothing
  // was reported.
  std::string_view text() const { return {text_.get(), used_}; }

  // Appends "number) message" and its zero byte when it fits.
  void Add(std::uint32_t number, std::string_view message);

 private:
  KeldoRTChunk* chunk_;
  std::unique_ptr<char[]> text_;
  std::uint16_t used_ = 0;
};

// The report open on the chunk, or null.
DefectReport* OpenDefectReport(const KeldoRTChunk* chunk);

}  // namespace vorta
