#include "export/mimeread/mail_lines.h"

#include <cstring>

#include "export/mimeread/mbox_frame.h"

namespace vorta {

namespace {
constexpr std::size_t kBlockSize = 1 << 16;
constexpr std::string_view kEnvelope = "From ";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

MailLineReader::MailLineReader(std::FILE* file) : file_(file), block_(kBlockSize) {}

// Moves what is left to the front and reads on behind it.
bool MailLineReader::Refill() {
  if (eof_) return false;
  std::memmove(block_.data(), block_.data() + at_, end_ - at_);
  end_ -= at_;
  at_ = 0;
  const std::size_t n = std::fread(block_.data() + end_, 1, block_.size() - end_, file_);
  if (n == 0) eof_ = true;
  end_ += n;
  return n != 0;
}

void MailLineReader::Rewind() {
  std::rewind(file_);
  at_ = end_ = 0;
  eof_ = held_ = stopped_ = skipMark_ = false;
  lineStart_ = true;
}

void MailLineReader::SkipByteOrderMark() {
  if (!held_) {
    skipMark_ = true;
    return;
  }
  if (last_.startsLine && last_.text.starts_with(kByteOrderMark)) last_.text.remove_prefix(kByteOrderMark.size());
}

bool MailLineReader::Take(MailPiece* piece) {
  if (held_) {
    held_ = false;
    *piece = last_;
    return true;
  }
  if (stopped_) return false;
  std::size_t left = end_ - at_;
  const char* lf = static_cast<const char*>(std::memchr(block_.data() + at_, '\n', std::min(left, kMailPieceMax)));
  if (lf == nullptr && left < kMailPieceMax && Refill()) {
    left = end_ - at_;
    lf = static_cast<const char*>(std::memchr(block_.data(), '\n', std::min(left, kMailPieceMax)));
  }
  const std::size_t length = lf != nullptr ? static_cast<std::size_t>(lf - (block_.data() + at_)) + 1
                                           : std::min(left, kMailPieceMax);
  if (length == 0) return false;
  // A CR LF line end reads as LF: the LF takes the CR's place.
  const bool crlf = lf != nullptr && length >= 2 && lf[-1] == '\r';
  if (crlf) block_[at_ + length - 2] = '\n';
  const MailPiece next{std::string_view(block_.data() + at_, crlf ? length - 1 : length), lineStart_, lf != nullptr,
                       crlf};
  if (stopAtEnvelope_ && next.startsLine && next.text.starts_with(kEnvelope)) {
    stopped_ = true;
    return false;
  }
  last_ = next;
  // mboxrd: a body line ">From ", ">>From " ... was written with one ">" more.
  if (stopAtEnvelope_ && next.startsLine) {
    const std::size_t quotes = EnvelopeQuotes(next.text);
    if (quotes != std::string_view::npos && quotes > 0) last_.text.remove_prefix(1);
  }
  if (skipMark_) {
    skipMark_ = false;
    if (last_.startsLine && last_.text.starts_with(kByteOrderMark)) last_.text.remove_prefix(kByteOrderMark.size());
  }
  at_ += length;
  lineStart_ = last_.endsLine;
  *piece = last_;
  return true;
}

bool ReadFoldedLine(MailLineReader& reader, std::string* line, bool* cut, const BoundaryTest* stopAt,
                    std::size_t limit) {
  line->clear();
  MailPiece piece;
  for (bool first = true; reader.Take(&piece); first = false) {
    std::string_view text = piece.text;
    if (piece.startsLine) {
      if ((!first && !IsBlank(text.front())) || (stopAt != nullptr && (*stopAt)(text))) {
        reader.HoldBack();
        break;
      }
      while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    }
    if (line->size() + text.size() <= limit) line->append(text);
    else *cut = true;
    // The empty line that ends a header section continues nothing.
    if (first && piece.startsLine && piece.text == "\n") break;
  }
  return !line->empty();
}

std::size_t ReadPartBody(MailLineReader& reader, const BoundaryTest& isBoundary, char* out, std::size_t room,
                         std::string* spill, bool binary) {
  std::size_t used = 0;
  MailPiece piece;
  while (reader.Take(&piece)) {
    if (piece.startsLine && isBoundary(piece.text)) {
      reader.HoldBack();
      break;
    }
    if (spill == nullptr) continue;
    std::string_view text = piece.text;
    if (piece.endsLine) text.remove_suffix(1);
    const bool cr = binary && piece.crlf;
    const std::size_t need = text.size() + (piece.endsLine ? 2 : 0) + (cr ? 1 : 0);
    if (out != nullptr && spill->empty() && used + need <= room) {
      std::memcpy(out + used, text.data(), text.size());
      used += text.size();
      if (cr) out[used++] = '\r';
      if (piece.endsLine) {
        out[used++] = '\r';
        out[used++] = '\n';
      }
      continue;
    }
    // Past the room the body goes on in the spill, all of it.
    if (spill->empty() && out != nullptr) spill->assign(out, used);
    spill->append(text);
    if (cr) spill->append("\r");
    if (piece.endsLine) spill->append("\r\n");
  }
  return used;
}

}  // namespace vorta
