// Expanding names, groups and recipient items into address lists.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base/charsets.h"
#include "foundation/base/copy_cut.h"
#include "foundation/base/status.h"
#include "foundation/elements/names/mail_names.h"
#include "foundation/base/session.h"
#include "platform/core/log.h"
#include "platform/core/memory.h"
#include "platform/store/core/item.h"
#include "platform/store/names/names.h"
#include "platform/text/ascii_case.h"
#include "platform/text/charset_ids.h"

namespace vorta {

namespace {

constexpr std::size_t kNameText = kMailNameMax + 1;
constexpr std::size_t kGroupDepthMax = 64;

// Groups being expanded, by their normalised lower-case names.
using GroupsInProgress = std::set<std::string>;

const char* InternetDomain(KeldoSession* session) {
  return session && session->state ? session->state->nameCache : "";
}

std::string ToUtf8(KeldoSession* session, const char* text) {
  char converted[4 * kNameText];
  const std::uint16_t n =
      ConvertToCharset(session, text, kWholeText, converted, sizeof converted, kCharsetUtf8, 0);
  return std::string(converted, n);
}

bool HoldsDottedAddress(const char* text) {
  const char* at = std::strchr(text, '@');
  return at != nullptr && std::strchr(at, '.') != nullptr;
}

void WriteToFile(std::FILE* file, const char* text) {
  if (file && *text) std::fwrite(text, 1, std::strlen(text), file);
}

// The output of one expansion: names are written at `cur`; a committed
// name moves `cur` on (and goes to the file, when there is one).
struct ListWriter {
  KeldoSession* session;
  char* output;
  std::uint16_t capacity;
  std::size_t cur = 0;
  std::uint32_t noSeparator;
  std::int32_t addressMode;
  std::uint16_t report;
  const char* label;
  const char* lineEnd;
  std::uint32_t* written;
  std::FILE* file;
  char lastChar = '\0';

  Status Write(const char* name, const char* expandedFrom, bool commit) {
    char copy[kNameText];
    CopyCut(copy, name);
    if (report || addressMode)
      FormatMailAddress(copy, nullptr, static_cast<std::uint32_t>(addressMode));
    if (std::strlen(copy) + 15 + cur > capacity) return lib::kInvalid;
    std::string text;
    if (label == nullptr || (!report && *written)) {
      if (!noSeparator) text += *written ? ',' : ' ';
      text += ToUtf8(session, copy);
    } else {
      text.append(label).append(": ").append(ToUtf8(session, copy));
      if (report) {
        if (expandedFrom == nullptr) {
          text += lineEnd;
        } else if (std::strchr(expandedFrom, '@')) {
          text.append(", Expanded: ").append(expandedFrom).append(lineEnd);
        } else {
          text.append(", Expanded: ")
              .append(expandedFrom)
              .append("@")
              .append(InternetDomain(session))
              .append(lineEnd);
        }
      }
    }
    if (cur + text.size() + 1 > capacity) return lib::kInvalid;
    std::memcpy(output + cur, text.c_str(), text.size() + 1);
    if (!commit) return 0;
    lastChar = text.empty() ? lastChar : text.back();
    cur += text.size();
    if (file) {
      WriteToFile(file, output);
      output[0] = '\0';
      cur = 0;
    }
    *written = 1;
    return 0;
  }

  void EndLine() {
    if (lastChar == '\n' || cur + std::strlen(lineEnd) + 1 > capacity) return;
    std::strcpy(output + cur, lineEnd);
    cur += std::strlen(lineEnd);
    lastChar = '\n';
  }
};

// Marks a group as being expanded for the life of the guard.
class GroupGuard {
 public:
  GroupGuard(GroupsInProgress& groups, const std::string& name) : groups_(groups), name_(name) {
    groups_.insert(name_);
  }
  ~GroupGuard() { groups_.erase(name_); }
  GroupGuard(const GroupGuard&) = delete;
  GroupGuard& operator=(const GroupGuard&) = delete;

 private:
  GroupsInProgress& groups_;
  std::string name_;
};

bool FormIs(const char* form, const char* word) {
  return AsciiEqualNoCase(std::string_view(form).substr(0, 7), word);
}

Status Expand(GroupsInProgress& groups, KeldoSession* session, const char* lookupServer,
              const char* lookupView, const char* name, const char* itemName, char* output,
              std::uint16_t capacity, std::uint32_t directoryMode, std::uint32_t noSeparator,
              std::int32_t addressMode, std::uint16_t reportFlag, const char* label,
              const char* expandedFrom, std::uint32_t extra, std::uint32_t* writtenFlag,
              std::FILE* outFile) {
  if (output == nullptr || capacity == 0) return lib::kInvalid;
  output[0] = '\0';
  std::uint32_t localWritten = 0;
  std::uint32_t* written = writtenFlag ? writtenFlag : &localWritten;
  ListWriter w{session,    output,      capacity,
               0,          noSeparator, addressMode,
               reportFlag, label,       outFile ? "\n" : "\r\n",
               written,    outFile};

  char copy[kNameText];
  CopyCut(copy, name);
  const bool formatting = reportFlag || addressMode;
  if (formatting) FormatMailAddress(copy, nullptr, static_cast<std::uint32_t>(addressMode));
  if (std::strlen(copy) + 15 > capacity) return lib::kInvalid;
  w.Write(copy, expandedFrom, false);  // provisional: stays unless overwritten

  if (!AsciiStartsWithNoCase(copy, "cn=")) {
    if (std::strchr(copy, '@') && formatting)
      FormatMailAddress(copy, nullptr, static_cast<std::uint32_t>(addressMode));
  } else if (addressMode) {
    CommonNameOf(copy, nullptr, kNameText);
  } else {
    AbbreviateName(copy, nullptr, kNameText);
  }
  for (char* c = copy; *c; ++c) *c = AsciiLower(*c);
  if (groups.count(copy) || groups.size() >= kGroupDepthMax) {
    LogMessage(0, "VORTA: Group '%s' is already being expanded; not expanded again", copy);
    return st::kNotFound;
  }

  MemHandle result = 0;
  Status status;
  if (directoryMode == 0) {
    const std::string_view items[] = {"Form", "InternetAddress"};
    status = NamesLookup(lookupServer, lookupView ? lookupView : "", copy, items, &result);
  } else {
    const std::string_view items[] = {"Form", "InternetAddress", "Members", "$Revisions"};
    status = NamesLookup(nullptr, "$Users", copy, items, &result);
  }
  if (status != 0) return st::kNotFound;
  MemOwner owner(result);
  if (NamesMatchCount(result) == 0) return st::kNotFound;

  char form[258] = {};
  const bool haveForm = NamesGetText(result, 0, "Form", 0, form, sizeof form) == 0;
  char address[257] = {};
  const bool haveAddress =
      NamesGetText(result, 0, "InternetAddress", 0, address, sizeof address) == 0 && address[0];
  const bool person = haveForm && FormIs(form, "Person");
  const bool group = haveForm && FormIs(form, "Group");
  bool expanded = false;

  if (directoryMode == 0 && (person || group)) {
    if (haveAddress) {
      if (Status s = w.Write(address, expandedFrom, true); s != 0) return s;
    }
    *written = 1;
  } else if (directoryMode != 0 && person) {
    if (Status s = w.Write(haveAddress ? address : name, expandedFrom, true); s != 0) return s;
    if (haveAddress && reportFlag) w.EndLine();
    *written = 1;
  } else if (directoryMode != 0 && group) {
    // The group's address, for the report lines of its members.
    std::string groupAddress;
    if (haveAddress) {
      groupAddress = ToUtf8(session, address);
    } else {
      char part[kNameText];
      CopyCut(part, name);
      NameToAddressPart(part);
      groupAddress = ToUtf8(session, part);
      const std::string domain = InternetDomain(session);
      if (groupAddress.size() + 1 + domain.size() < 256) groupAddress.append("@").append(domain);
    }
    GroupGuard guard(groups, copy);
    char member[258];
    for (std::uint16_t i = 0; w.cur < capacity && capacity - w.cur >= 64; ++i) {
      if (NamesGetText(result, 0, "Members", i, member, sizeof member) != 0) break;
      if (AsciiStartsWithNoCase(member, "CN=") || std::strchr(member, '.') == nullptr) {
        const Status s =
            Expand(groups, session, lookupServer, lookupView, member, itemName, output + w.cur,
                   static_cast<std::uint16_t>(capacity - w.cur), directoryMode, noSeparator,
                   addressMode, reportFlag, label, groupAddress.c_str(), extra, written, outFile);
        if (s == 0 || s == lib::kGroupExpanded) {
          w.cur = std::strlen(output);
          w.lastChar = w.cur ? output[w.cur - 1] : w.lastChar;
        }
      } else if (Status s = w.Write(member, groupAddress.c_str(), true); s != 0) {
        return s;
      }
      expanded = true;
    }
    if (w.cur < capacity) output[w.cur] = '\0';
    *written = 1;
  } else {
    if (Status s = w.Write(name, expandedFrom, true); s != 0) return s;
    *written = 1;
  }

  if ((writtenFlag == nullptr || *written) && outFile && output[0]) {
    WriteToFile(outFile, output);
    output[0] = '\0';
  }
  if (writtenFlag && !*writtenFlag) output[0] = '\0';
  return expanded ? lib::kGroupExpanded : 0;
}

}  // namespace

Status ExpandNameList(KeldoSession* session, const char* lookupServer, const char* lookupView,
                      const char* name, const char* itemName, char* output, std::uint16_t capacity,
                      std::uint32_t directoryMode, std::uint32_t noSeparator,
                      std::int32_t addressMode, std::uint16_t reportFlag, const char* label,
                      const char* expandedFrom, std::uint32_t extra, std::uint32_t* writtenFlag,
                      std::FILE* outFile) {
  GroupsInProgress groups;
  return Expand(groups, session, lookupServer, lookupView, name, itemName, output, capacity,
                directoryMode, noSeparator, addressMode, reportFlag, label, expandedFrom, extra,
                writtenFlag, outFile);
}

std::vector<std::string> SplitAddressList(std::string_view text) {
  std::vector<std::string> names;
  bool quoted = false, group = false;
  int angle = 0, comment = 0;
  std::size_t from = 0;
  for (std::size_t at = 0; at <= text.size(); ++at) {
    const char c = at < text.size() ? text[at] : ',';
    if (quoted && at < text.size()) {
      if (c == '\\') ++at;
      else if (c == '"') quoted = false;
      continue;
    }
    if (c == '"') quoted = true;
    else if (c == '<') ++angle;
    else if (c == '>' && angle > 0) --angle;
    else if (c == '(') ++comment;
    else if (c == ')' && comment > 0) --comment;
    else if (c == ':' && angle == 0 && comment == 0) group = true;
    else if (c == ';' && angle == 0 && comment == 0) group = false;
    if (c != ',' || ((angle > 0 || comment > 0 || group) && at < text.size())) continue;
    std::string_view name = text.substr(from, std::min(at, text.size()) - from);
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    if (!name.empty()) names.emplace_back(name);
    from = at + 1;
  }
  return names;
}

namespace {

// The names of a recipient item: each entry read whole; an entry of
// several addresses gives each of them.
std::vector<std::string> RecipientNames(NoteHandle note, const char* item, std::uint16_t count) {
  std::vector<std::string> names;
  std::string entry(65535, '\0');
  for (std::uint16_t i = 0; i < count; ++i) {
    const std::uint16_t n = ItemGetEntry(note, item, i, entry.data(), static_cast<std::uint16_t>(entry.size()));
    const std::vector<std::string> addresses = SplitAddressList(std::string_view(entry.data(), n));
    // An empty entry of a list keeps its place.
    if (addresses.empty()) names.emplace_back();
    names.insert(names.end(), addresses.begin(), addresses.end());
  }
  return names;
}

}  // namespace

std::uint16_t ExpandRecipientNames(KeldoSession* session, const char* lookupServer,
                                   std::uint32_t unused, NoteHandle note, const char* recipientItem,
                                   const char* itemName, char* output, std::uint16_t capacity,
                                   std::uint16_t recipientMode, std::uint16_t groupExpansion,
                                   std::uint32_t noSeparator, std::int32_t addressMode,
                                   std::uint16_t reportFlag, const char* label, std::FILE* outFile,
                                   std::uint32_t* writtenFlag) {
  const char* lineEnd = outFile ? "\n" : "\r\n";
  if (note == 0 || recipientItem == nullptr || output == nullptr || capacity == 0) return 0;
  const std::uint16_t count = ItemEntryCount(note, recipientItem);
  if (count == 0) return 0;
  output[0] = '\0';
  std::size_t cur = 0;
  std::uint32_t localWritten = 0;
  std::uint32_t* written = writtenFlag ? writtenFlag : &localWritten;
  *written = 0;
  const bool formatting = reportFlag || addressMode;

  // Every name of the item: an entry of a list, or each address of a text
  // that holds several ("a@x, Lee <b@y>"), read whole.
  const std::vector<std::string> names = RecipientNames(note, recipientItem, count);
  auto readEntry = [&](std::size_t index, char(&entry)[kNameText]) {
    std::snprintf(entry, kNameText, "%s", names[index].c_str());
    if (entry[0] == '\0') return;
    if (recipientMode == 0 && AsciiStartsWithNoCase(entry, "CN="))
      AbbreviateName(entry, nullptr, kNameText);
    if (formatting) FormatMailAddress(entry, nullptr, static_cast<std::uint32_t>(addressMode));
  };
  // The entry as written before any expansion; false when it does not fit.
  auto writeEntry = [&](const char* entry) {
    std::string text;
    const std::string utf8 = ToUtf8(session, entry);
    if (addressMode && writtenFlag) {
      text = (*written ? ", " : "") + utf8;
    } else if (label && (reportFlag || !*written)) {
      text.append(label).append(": ").append(utf8).append(reportFlag ? lineEnd : "");
    } else {
      text.append(1, *written ? ',' : ' ').append(utf8);
    }
    if (cur + text.size() + 1 > capacity) return false;
    std::memcpy(output + cur, text.c_str(), text.size() + 1);
    return true;
  };

  for (std::size_t i = 0; i < names.size(); ++i) {
    if (cur + 10 > capacity) break;
    // A name longer than any name of a directory is written as it is.
    if (names[i].size() >= kNameText) {
      if (names[i].size() + 15 + cur > capacity || !writeEntry(names[i].c_str())) break;
      cur = std::strlen(output);
      *written = 1;
      continue;
    }
    char entry[kNameText];
    readEntry(i, entry);
    if (entry[0] == '\0') {
      output[cur] = '\0';
      continue;
    }
    if (std::strlen(entry) + 15 + cur > capacity || !writeEntry(entry)) break;

    const bool hierarchical = std::strchr(entry, '=') != nullptr;
    const bool address = HoldsDottedAddress(entry);
    char copy[kNameText];
    CopyCut(copy, entry);
    Status status = 0;
    bool tried = false;
    auto expand = [&]() {
      tried = true;
      return ExpandNameList(session, lookupServer, "$Users", copy, itemName, output + cur,
                            static_cast<std::uint16_t>(capacity - cur), groupExpansion, noSeparator,
                            addressMode, reportFlag, label, nullptr, unused, written, outFile);
    };
    if ((recipientMode >= 1 && hierarchical) || (recipientMode >= 2 && address)) {
      if (AsciiStartsWithNoCase(copy, "CN=")) {
        if (char* at = std::strchr(copy, '@')) *at = '\0';
      }
      status = expand();
      if (status == 0 || status == lib::kGroupExpanded) cur = std::strlen(output);
    } else if (groupExpansion && (recipientMode == 0 || (!hierarchical && !address))) {
      if (std::strchr(copy, '.') == nullptr) {
        if (char* at = std::strchr(copy, '@')) *at = '\0';
      }
      status = expand();
      // A group's members stay in the buffer unless they went to the file.
      if (status == lib::kGroupExpanded && outFile) {
        output[cur] = '\0';
      } else if (status == 0 || status == lib::kGroupExpanded) {
        cur = std::strlen(output);
      }
    } else {
      cur = std::strlen(output);
      if (reportFlag && (cur == 0 || output[cur - 1] != '\n') &&
          cur + std::strlen(lineEnd) + 1 <= capacity) {
        std::strcpy(output + cur, lineEnd);
        cur += std::strlen(lineEnd);
      }
    }
    if (tried && status != 0 && status != lib::kGroupExpanded) {
      output[cur] = '\0';
      readEntry(i, entry);
      if (entry[0] != '\0' && writeEntry(entry)) cur = std::strlen(output);
    }

    if (output[0] != '\0') *written = 1;
    if (outFile && output[0] != '\0') {
      WriteToFile(outFile, output);
      output[0] = '\0';
      cur = 0;
    }
  }
  if (*written && outFile) {
    std::fprintf(outFile, "%s%s", output, lineEnd);
    output[0] = '\0';
  }
  return static_cast<std::uint16_t>(std::strlen(output));
}

}  // namespace vorta
