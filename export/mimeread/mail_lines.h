// An mbox file read as text: physical lines in pieces of at most 4,094
// bytes, header lines gathered with their folded continuations, and part
// bodies line by line up to a known boundary. A line that ends CR LF reads
// as one that ends LF, as text reads; a binary body gets its CR back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vorta {

constexpr std::size_t kMailPieceMax = 4094;      // bytes of one read
constexpr std::size_t kGatheredLineMax = 65340;  // a header line with its continuations

struct MailPiece {
  std::string_view text;    // valid until the next Take
  bool startsLine = false;  // the first piece of a physical line
  bool endsLine = false;    // holds the line's LF
  bool crlf = false;        // the file ends the line CR LF
};

class MailLineReader {
 public:
  explicit MailLineReader(std::FILE* file);
  // The next piece; false at the end of the file or, once StopAtEnvelope
  // was called, at a line beginning "From " (the next message); from then
  // on a line ">From ", ">>From " ... loses one ">" (mboxrd quoting).
  bool Take(MailPiece* piece);
  // The piece taken last is taken again by the next Take.
  void HoldBack() { held_ = true; }
  void StopAtEnvelope() { stopAtEnvelope_ = true; }
  // Back to the start of the file.
  void Rewind();
  // A byte-order mark that starts the next line is dropped (a message
  // saved as UTF-8 text may begin with one).
  void SkipByteOrderMark();

 private:
  bool Refill();

  std::FILE* file_;
  std::vector<char> block_;
  std::size_t at_ = 0, end_ = 0;
  bool eof_ = false;
  bool held_ = false;
  bool lineStart_ = true;
  bool stopAtEnvelope_ = false;
  bool stopped_ = false;
  bool skipMark_ = false;
  MailPiece last_;
};

// True for a line beginning "--" and a boundary the caller knows.
using BoundaryTest = std::function<bool(std::string_view line)>;

// The next gathered line into `line`: a physical line without its leading
// blanks and tabs, with the lines that continue it (those beginning with a
// blank or a tab) appended the same way, line ends kept. An empty line
// stands alone, and a boundary line (by `stopAt`, when given) is never
// gathered: it is handed back. Pieces that would pass `limit` bytes are
// dropped (*cut set). False when no line was gathered.
bool ReadFoldedLine(MailLineReader& reader, std::string* line, bool* cut, const BoundaryTest* stopAt = nullptr,
                    std::size_t limit = kGatheredLineMax);

// Lines of a body up to the first boundary line (handed back to the reader)
// or the end, with CR LF line ends: into `out` while they fit in `room`
// bytes; once one does not, the whole body (what `out` holds first) goes
// on in `spill`. A null `spill` passes the lines over. With `binary` the
// CR of a line the file ends CR LF stays before the line end. Returns the
// bytes in `out`.
std::size_t ReadPartBody(MailLineReader& reader, const BoundaryTest& isBoundary, char* out, std::size_t room,
                         std::string* spill, bool binary = false);

}  // namespace vorta
