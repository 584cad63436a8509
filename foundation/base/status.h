// Library status words and their texts.
//
// Every status the library itself returns is named here once. Failures live
// in `lib`; the answers that steer a walk over records or items (stop early,
// end, restart, done) live in `walk`, so that a caller never takes "stopped
// early" for an error. Platform statuses (platform/core/status.h) pass
// through unchanged; where the library answers the same word for its own
// reason, its name here is defined by the platform's.
#pragma once

#include <array>

#include "platform/core/status.h"

namespace vorta {

namespace lib {
// Answers to the script runtime.
constexpr Status kChunkNotDefined = 1;     // a chunk method on a chunk over no item (its script error is raised)
constexpr Status kNoObjectMemory = 12;     // the runtime could not give an object its memory
constexpr Status kNotHandled = 18;         // a message left to the base behaviour
constexpr Status kBadClass = 23;           // a class number the module does not know
constexpr Status kNotDispatched = 35;      // a member id the class does not handle
constexpr Status kReservedAnswer = 57;     // message 279 when its slot answers 0
// Failures.
constexpr Status kInvalid = 257;           // a missing or refused argument, record, room or name; a broken-off walk
constexpr Status kBadTarget = 259;         // no note to work on, or a design kind that is not known
constexpr Status kTargetExists = 260;      // an output item is there and may not be overwritten
constexpr Status kNoMemory = 263;          // an allocation failed
constexpr Status kFileNotOpened = 275;     // a file to read could not be opened
constexpr Status kRecordCut = 265;         // a record header over the length limit
constexpr Status kLockTimeout = 527;       // the matching lock stayed held
constexpr Status kNotConnected = 551;      // an item object that is not connected to an item
constexpr Status kNoItem = st::kItemNotFound;  // no item of the name, no more items, a bad id text
constexpr Status kGroupExpanded = 725;     // not a failure: a group name was expanded into its members
constexpr Status kNothingToSort = 1026;
constexpr Status kRefused = 1027;          // a structure or value its record cannot hold (script error 20022)
constexpr Status kMissing = st::kNotFound; // a missing or unrecognised argument, nothing found
constexpr Status kNoFreeTitle = 1030;      // no free title for a design copy
constexpr Status kNoRoom = 1033;           // a result longer than the buffer it goes into
constexpr Status kNumberRange = 1038;      // a number no stored value can hold (outside the double's range)
constexpr Status kValueTooLong = 563;      // a stored value longer than the buffer it is copied into
constexpr Status kNotAFormula = 1332;      // an item that should hold a formula holds another type
constexpr Status kPatternTooCostly = 1036; // a regular expression passed its match limit
constexpr Status kNoMessage = 1037;        // a mail file that holds no message
constexpr Status kMailTooDeep = 1039;      // a mail message nested deeper than its reader goes
constexpr Status kListFull = 1095;
constexpr Status kValueSize = 1150;        // a formula result of a size its value record cannot take
constexpr Status kReplicaRefused = 1283;   // source and destination are replicas of one database
constexpr Status kNoNote = 5051;
constexpr Status kPropertyNotSettable = 6411;  // a property set by name that is read-only or has no handler
constexpr Status kViewRefused = st::kGraphicSkip;  // a view whose design flags keep it from collections
constexpr Status kNotBuilt = st::kNotSupported;  // an entry whose subsystem is not built yet
constexpr Status kNotSupported = st::kNotSupported;  // a change the records cannot take (a script write)
constexpr Status kGraphicNotLoaded = 20029;      // the same number as the script error it becomes
constexpr Status kBadValueLayout = 12552;  // a stored value of a type not read, or counts that do not fit it
constexpr Status kNoListMemory = 12583;    // the entry table of a value list could not be had
constexpr Status kRemoteImages = 5081;     // a mail's HTML part loads outside images, which are not allowed
constexpr Status kMimeRefused = 14409;     // a mail or HTML page that cannot be converted as a whole
}  // namespace lib

namespace walk {
// Answers of a walk's step or of the walk itself; none of them is a failure.
constexpr Status kStop = 1;                // a step ends the walk early
constexpr Status kEnd = 546;               // the records or values ended, or the answer is found
constexpr Status kRestart = 772;           // the walk starts over from the first value
constexpr Status kNothingMatched = 1298;   // the chunk's definition matched nothing
constexpr Status kDone = 1540;             // a step has all it wanted; the walk answers 0
constexpr Status kNothingToDo = 0xFFFF;    // a preparation found nothing to change; the call answers 0
}  // namespace walk

namespace clean {
// Answers of an HTML cleaner's run beside 0 (a clean run); neither is a
// failure of the call that ran it.
constexpr Status kWarned = 1;              // the run gave warnings; what it made stands
constexpr Status kHadErrors = 2;           // the run found errors and converted nothing
}  // namespace clean

// Texts of the library's own words (those shared with the platform keep the
// platform's texts).
inline constexpr std::array kLibraryStatusTexts = {
    StatusTextEntry{lib::kChunkNotDefined, "Chunk not defined"},
    StatusTextEntry{lib::kNoObjectMemory, "No memory for the object"},
    StatusTextEntry{lib::kNotHandled, "Message left to the base behaviour"},
    StatusTextEntry{lib::kBadClass, "Unknown class"},
    StatusTextEntry{lib::kNotDispatched, "Member not handled by the class"},
    StatusTextEntry{lib::kReservedAnswer, "Reserved message answered"},
    StatusTextEntry{lib::kInvalid, "Invalid or missing argument"},
    StatusTextEntry{lib::kBadTarget, "No note or unknown design kind"},
    StatusTextEntry{lib::kTargetExists, "Output item exists and may not be overwritten"},
    StatusTextEntry{lib::kNoMemory, "Insufficient memory"},
    StatusTextEntry{lib::kFileNotOpened, "File cannot be opened"},
    StatusTextEntry{lib::kRecordCut, "Record longer than its limit"},
    StatusTextEntry{lib::kLockTimeout, "Time limit exceeded on a lock"},
    StatusTextEntry{lib::kNotConnected, "Item not connected"},
    StatusTextEntry{lib::kGroupExpanded, "Group expanded"},
    StatusTextEntry{lib::kNothingToSort, "Nothing to sort"},
    StatusTextEntry{lib::kRefused, "Structure would be compromised"},
    StatusTextEntry{lib::kNoFreeTitle, "No free title"},
    StatusTextEntry{lib::kNoRoom, "Result does not fit its buffer"},
    StatusTextEntry{lib::kNumberRange, "Number out of range"},
    StatusTextEntry{lib::kValueTooLong, "Stored value longer than its buffer"},
    StatusTextEntry{lib::kNotAFormula, "Item is not a formula"},
    StatusTextEntry{lib::kPatternTooCostly, "Regular expression over its match limit"},
    StatusTextEntry{lib::kNoMessage, "File holds no mail message"},
    StatusTextEntry{lib::kMailTooDeep, "Mail message nested deeper than 100 levels (multiparts and messages)"},
    StatusTextEntry{lib::kListFull, "List is full"},
    StatusTextEntry{lib::kValueSize, "Formula result of an unusable size"},
    StatusTextEntry{lib::kReplicaRefused, "Source and destination are replicas"},
    StatusTextEntry{lib::kNoNote, "No note"},
    StatusTextEntry{lib::kPropertyNotSettable, "Property cannot be set"},
    StatusTextEntry{lib::kGraphicNotLoaded, "Graphic not loaded"},
    StatusTextEntry{lib::kBadValueLayout, "Unsupported or damaged item value"},
    StatusTextEntry{lib::kNoListMemory, "No memory for the value list"},
    StatusTextEntry{lib::kRemoteImages, "HTML part refused: it loads outside images"},
    StatusTextEntry{lib::kMimeRefused, "Conversion refused as a whole"},
    StatusTextEntry{walk::kRestart, "Walk restarted"},
    StatusTextEntry{walk::kNothingMatched, "Nothing matched"},
    StatusTextEntry{walk::kDone, "Walk done"},
};

// Hands the texts above to the platform's status texts (once per process).
void RegisterLibraryStatusTexts();

}  // namespace vorta
