// Names and mail addresses: the mail-address formatter, name abbreviation,
// HTML escaping of names, the server's internet host domain, and the
// expansion of names, groups and recipient items into address lists.
//
// Names are in the platform set; the names an expansion writes into its
// output are converted to UTF-8. Groups are expanded through the platform
// directory; a group already being expanded (one that contains itself,
// directly or through other groups) is not expanded again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/core/ids.h"
#include "foundation/base/status.h"

namespace vorta {

struct KeldoSession;

constexpr std::size_t kMailNameMax = 255;

// Rewrites `text` (at most 255 characters; the buffer holds 256 bytes).
// Mode non-zero: the display part (the quoted display name before "<", or
// the local part of a bare address). Mode 0: the address between "<" and
// ">", written as "\"display\" <address>" when a display name is given and
// the address has a dot after its "@". 1 when rewritten, 0 when unchanged.
int FormatMailAddress(char* text, const char* display, std::uint32_t mode);

// The abbreviated hierarchical name ("Ann Lee/Acme"), or only its common
// name, into `out` (null: over `name`), cut to size - 1. The length, 0
// when the platform cannot convert the name (left unchanged).
std::uint16_t AbbreviateName(char* name, char* out, std::uint16_t size);
std::uint16_t CommonNameOf(char* name, char* out, std::uint16_t size);

// Escapes & < > and " in place; `capacity` is the buffer's size. A text
// whose escaped form would not fit is cut before the first character that
// does not fit whole. Returns the text.
char* EscapeNameForHtml(char* text, std::size_t capacity);

// Keeps ASCII letters, digits, "_" and "-", turns blanks into "_", drops
// the rest (at most 256 characters read). Returns the text (null for null).
char* NameToAddressPart(char* text);

// The SMTP host domain of this server ("MailServer" when the setting
// KitType is 1, else "ServerName") from the directory. 1 when found, 0
// when there is no server name or no domain, lib::kMissing when the directory has
// no entry for the server.
std::uint16_t LookupSmtpHostDomain(char* out, std::uint16_t size);

// Expands one name through the directory into `output`. Directory mode 0
// looks in `lookupView` (items Form, InternetAddress); otherwise in
// "$Users", with groups expanded into their members. Returns 0, 725 when a
// group was expanded, lib::kInvalid when the output has no room, lib::kMissing when the
// directory does not know the name (its provisional text stays in the
// output). Report mode writes "label: name" lines, members with
// ", Expanded: group address".
Status ExpandNameList(KeldoSession* session, const char* lookupServer, const char* lookupView,
                      const char* name, const char* itemName, char* output, std::uint16_t capacity,
                      std::uint32_t directoryMode, std::uint32_t noSeparator,
                      std::int32_t addressMode, std::uint16_t reportFlag, const char* label,
                      const char* expandedFrom, std::uint32_t extra, std::uint32_t* writtenFlag,
                      std::FILE* outFile);

// The addresses of a list ("a@x, Lee <b@y>"), split at the commas between
// them (none inside quotes, angle brackets, comments or a group's list),
// blanks around each dropped; empty pieces are left out.
std::vector<std::string> SplitAddressList(std::string_view list);

// Expands every entry of a recipient item ("SendTo", "CopyTo", ...) into
// `output`; an entry that holds several addresses gives each of them (each
// read whole). Recipient mode 1 expands hierarchical names, 2 also
// internet addresses; groupExpansion expands groups. Returns the length of
// the text left in `output`; it ends at a whole name.
std::uint16_t ExpandRecipientNames(KeldoSession* session, const char* lookupServer,
                                   std::uint32_t unused, NoteHandle note, const char* recipientItem,
                                   const char* itemName, char* output, std::uint16_t capacity,
                                   std::uint16_t recipientMode, std::uint16_t groupExpansion,
                                   std::uint32_t noSeparator, std::int32_t addressMode,
                                   std::uint16_t reportFlag, const char* label, std::FILE* outFile,
                                   std::uint32_t* writtenFlag);

}  // namespace vorta
