// The repair's defect report: its buffer, and its place on the chunk.
#include "richtext/chunk/changes/defect_report.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "richtext/chunk/object/rtchunk.h"

namespace vorta {

DefectReport::DefectReport(KeldoRTChunk* chunk) : chunk_(chunk) {
  // A report already open on the chunk keeps its place: the second one stays closed, and its Add
  // does nothing.
  if (chunk_ == nullptr || chunk_->side == nullptr || chunk_->side->defectReport != nullptr) return;
  text_.reset(new (std::nothrow) char[kDefectReportSize]());
  if (text_ != nullptr) chunk_->side->defectReport = this;
}

DefectReport::~DefectReport() {
  // The chunk must outlive an open report, since its side record is read here to take the pointer
  // back.
  if (text_ != nullptr && chunk_->side != nullptr && chunk_->side->defectReport == this)
    chunk_->side->defectReport = nullptr;
}

void DefectReport::Add(std::uint32_t number, std::string_view message) {
  if (text_ == nullptr) return;
  char lead[16];
  const int n = std::snprintf(lead, sizeof lead, "%u) ", static_cast<unsigned>(number));
  const std::size_t entry = static_cast<std::size_t>(n) + message.size() + 1;
  // used_ never passes the size, so the subtraction cannot wrap. Number 7 with "Bad" takes 3 + 3 +
  // 1 = 7 bytes; an entry that fills the buffer exactly still goes in.
  if (entry > kDefectReportSize - used_) return;
  char* at = text_.get() + used_;
  std::memcpy(at, lead, static_cast<std::size_t>(n));
  std::memcpy(at + n, message.data(), message.size());
  at[entry - 1] = '\0';
  used_ = static_cast<std::uint16_t>(used_ + entry);
}

DefectReport* OpenDefectReport(const KeldoRTChunk* chunk) {
  return chunk != nullptr && chunk->side != nullptr ? chunk->side->defectReport : nullptr;
}

}  // namespace vorta
