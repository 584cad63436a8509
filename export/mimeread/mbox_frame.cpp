/*
 * Writes a message to an open stream as one mbox entry: a dated separator, then the text line by
 * line, with EnvelopeQuotes deciding which lines gain a ">" and `written` stopping all further
 * output after the first failed write.
 */
#include "export/mimeread/mbox_frame.h"

#include "platform/core/status.h"

namespace vorta {

std::size_t EnvelopeQuotes(std::string_view line) {
  const std::size_t quotes = line.find_first_not_of('>');
  // "From a" gives 0 and ">>From a" gives 2, while a line of ">" alone gives npos.
  return quotes != std::string_view::npos && line.substr(quotes).starts_with("From ") ? quotes
                                                                                      : std::string_view::npos;
}

Status WriteMboxEntry(std::FILE* file, std::string_view message, std::time_t when) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  char separator[64];
  const std::size_t n = std::strftime(separator, sizeof separator, "From MAILER-DAEMON %a %b %e %H:%M:%S %Y\n", &utc);
  bool written = std::fwrite(separator, 1, n, file) == n;
  for (std::size_t at = 0; written && at < message.size();) {
    std::size_t end = message.find('\n', at);
    // A last line without a line end runs to the message's end, so the loop still moves forward
    // and finishes.
    end = end == std::string_view::npos ? message.size() : end + 1;
    const std::string_view line = message.substr(at, end - at);
    if (EnvelopeQuotes(line) != std::string_view::npos) written = std::fputc('>', file) != EOF;
    written = written && std::fwrite(line.data(), 1, line.size(), file) == line.size();
    at = end;
  }
  // The entry ends with its own line end and an empty line.
  if (written && !message.empty() && message.back() != '\n') written = std::fputc('\n', file) != EOF;
  if (written) written = std::fputc('\n', file) != EOF;
  return written ? 0 : st::kIoError;
}

}  // namespace vorta
