// The walk over one picture's records, and the checks and messages of
// verify mode.
#include "richtext/engine/graphic_repair.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/logging.h"
#include "foundation/base/session.h"
#include "foundation/base/session_channels.h"
#include "platform/store/note.h"
#include "richtext/chunk/chunk_session.h"
#include "richtext/engine/op_state.h"
#include "richtext/engine/picture_records.h"

namespace vorta {

namespace {

// Checks one embedded picture and reports what is wrong with it, leaving its records as they are.
// RepairFaultyGraphics first has WalkPicture pass over the records and fill a Findings with the
// headers, segment counts and byte totals; the check functions then compare these with what the
// headers state. Most defects go through Defect, which keeps the picture's running state in a
// Check, while malformed image segments are added to the count directly. The walk has to come
// first, since it supplies the findings and also the record number stored in skipThrough.
constexpr std::uint16_t kVerifyGraphics = 2823;
constexpr std::uint32_t kMetaHeaderSegments = 24;
constexpr std::uint32_t kMetaSegmentDataSize = 8;
constexpr std::uint32_t kMetaSegmentData = 12;
constexpr std::uint32_t kBitmapHeaderSegments = 34;
constexpr std::uint16_t kPngExtensionType = 4;
constexpr std::uint16_t kDefaultSide = 100;

// Pointers here refer to records of the chain and own nothing; null means that no such record was
// met. When a header kind occurs twice, the slot holds the later one and the matching second flag
// is set, so the checks compare against the last header.
struct Findings {
  const RecordNode* graphic = nullptr;
  const RecordNode* begin = nullptr;
  const RecordNode* end = nullptr;
  const RecordNode* header = nullptr;
  const RecordNode* extension = nullptr;
  const RecordNode* meta = nullptr;
  const RecordNode* bitmap = nullptr;
  bool secondHeader = false, secondExtension = false, secondMeta = false, secondBitmap = false;
  const RecordNode* firstImage = nullptr;
  const RecordNode* firstMeta = nullptr;
  const RecordNode* firstBitmap = nullptr;
  // Position numbers, counted on from the number of the starting record. They exist so that the
  // order of header and first segment can be compared after the walk.
  std::uint32_t headerNumber = 0, firstImageNumber = 0;
  std::uint32_t imageSegments = 0, imageBytes = 0;
  bool gifCounted = false, pngCounted = false;
  // Segments and bytes since the latest GIF or PNG start, whereas imageSegments and imageBytes run
  // over the whole picture. A difference between the two segment counts reveals a second start.
  std::uint32_t gifSegments = 0, gifBytes = 0, pngSegments = 0, pngBytes = 0;
  std::uint32_t metaSegments = 0, metaBytes = 0, bitmapSegments = 0, bitmapBytes = 0;
  std::uint16_t width = kDefaultSide, height = kDefaultSide;
  const RecordNode* last = nullptr;
  std::uint32_t lastNumber = 0;
};

// State of the checks on one picture. It is built afresh for each call, so `faulty` and `ended`
// never carry over to the next picture.
struct Check {
  OperationState* state;
  std::uint32_t mode;
  std::uint32_t firstNumber;
  char unid[64];
  bool faulty = false;
  bool ended = false;  // mode 0: the picture's checks are over
};

std::uint32_t& DefectCount(OperationState* state) {
  // Without a chunk session the caller still gets a valid word to increment; that tally is kept
  // apart from any session's count.
  static std::uint32_t none = 0;
  ChunkSessionState* answers = ChunkSessionOf(state->session);
  return answers != nullptr ? answers->foundTarget[0] : none;
}

const char* Prefix(const OperationState* state) {
  return state->session != nullptr && state->session->productName[0] != '\0' ? state->session->productName : "VORTA";
}

// One defect found by a check: counted once per picture, then logged (mode
// 2) and shown (mode 3 and above).
void Defect(Check& c, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Defect(Check& c, const char* format, ...) {
  if (c.ended) return;
  // Only the first defect raises the count, so a picture with three mismatches adds one here, even
  // in the modes that go on to report all three.
  if (!c.faulty) ++DefectCount(c.state);
  c.faulty = true;
  // Mode 0 needs no more than the fact that the picture is faulty. Setting `ended` turns every
  // later Defect call for this picture into a no-op.
  if (c.mode == 0) {
    c.ended = true;
    return;
  }
  if (c.mode < 2) return;
  // The message is formatted in a buffer of the session, so it replaces the text held there and is
  // cut at kResultTextSize. Arguments must not point into that buffer.
  char* text = ResultText1(c.state->session);
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, kResultTextSize, format, args);
  va_end(args);
  LogMessage(0, "%s", text);
  if (c.mode > 2) LogMessage(text);
}

bool StartsWith(const RecordNode* segment, const char* magic, std::uint32_t at = 0) {
  const std::size_t n = std::strlen(magic);
  // Both the record's real length and its stated data size must cover the magic, so a short
  // segment is rejected before memcmp reads it. For "PNG" at 1 the data needs at least four bytes;
  // the first byte, which is not a letter in a PNG file, is passed over.
  if (segment == nullptr || segment->length < kSegmentData + at + n) return false;
  const std::uint32_t size = WordAt(segment->data, segment->length, kSegmentDataSize);
  return size >= at + n && std::memcmp(segment->data + kSegmentData + at, magic, n) == 0;
}

bool Malformed(const RecordNode* n) {
  const std::uint32_t data = WordAt(n->data, n->length, kSegmentDataSize);
  const std::uint32_t size = WordAt(n->data, n->length, kSegmentData - 2);
  // The segment size may exceed the data size by at most three bytes of padding. With 101 data
  // bytes, sizes 101 to 104 pass and 100 or 105 do not; the record must also be long enough to
  // hold the 101 bytes after its fixed part.
  return size < data || size > data + 3 || n->length < data + kSegmentData;
}

void CountImageSegment(Findings& f, const RecordNode* n) {
  const std::uint32_t size = WordAt(n->data, n->length, kSegmentDataSize);
  ++f.imageSegments;
  f.imageBytes += size;
  // The type comes from the header met so far. A segment ahead of its header has type 0 here: it
  // counts toward the image totals but not toward the GIF or PNG ones.
  const std::uint16_t type = f.header != nullptr ? WordAt(f.header->data, f.header->length, kImageType) : 0;
  if (type == kImageGif) {
    f.gifCounted = true;
    // A new file start resets the tally before this segment is added. Five segments with GIF
    // starts at the first and third leave gifSegments at 3 and imageSegments at 5, which
    // SegmentCounts reports as multiple starts.
    if (StartsWith(n, "GIF8")) f.gifSegments = f.gifBytes = 0;
    ++f.gifSegments;
    f.gifBytes += size;
  }
  // PNG data is tallied only once an extension record of the PNG kind has been seen, so the
  // extension must precede the segments in the chain.
  if (type == kImagePng && f.extension != nullptr && WordAt(f.extension->data, f.extension->length, 2) == kPngExtensionType) {
    f.pngCounted = true;
    if (StartsWith(n, "PNG", 1)) f.pngSegments = f.pngBytes = 0;
    ++f.pngSegments;
    f.pngBytes += size;
  }
}

void Remember(const RecordNode*& slot, bool& second, const RecordNode* n) {
  if (slot != nullptr) second = true;
  slot = n;
}

// The picture's records from `start`: what they hold, and where they end.
// A malformed image segment is counted as a defect and passed over.
void WalkPicture(const RecordNode* start, std::uint32_t number, Findings& f) {
  // The number advances together with the node, so each position stored in the findings matches
  // the record it belongs to.
  for (const RecordNode* n = start; n != nullptr; n = n->next, ++number) {
    const std::uint16_t s = n->signature;
    const bool stops = s == SigTextRun || s == SigPabReference || s == SigParagraph ||
                       (s == SigPicture && f.graphic != nullptr);
    // The starting record never stops the walk, whatever its signature. A picture record stops it
    // only when one was already found, which lets a BEGIN be followed by its own picture record.
    if (stops && n != start) {
      f.last = n;
      f.lastNumber = number;
      return;
    }
    switch (s) {
      case SigPicture:
        f.graphic = n;
        if (WordAt(n->data, n->length, kPictureWidth) != 0) f.width = WordAt(n->data, n->length, kPictureWidth);
        if (WordAt(n->data, n->length, kPictureHeight) != 0) f.height = WordAt(n->data, n->length, kPictureHeight);
        break;
      case SigBegin: f.begin = n; break;
      case SigEnd: f.end = n; break;
      case SigImageHeader:
        Remember(f.header, f.secondHeader, n);
        f.headerNumber = number;
        break;
      case SigImageHeaderExtension: Remember(f.extension, f.secondExtension, n); break;
      case SigMetafileHeader: Remember(f.meta, f.secondMeta, n); break;
      case SigGraphic: Remember(f.bitmap, f.secondBitmap, n); break;
      case SigMetafileSegment:
        if (f.firstMeta == nullptr) f.firstMeta = n;
        ++f.metaSegments;
        f.metaBytes += WordAt(n->data, n->length, kMetaSegmentDataSize);
        break;
      case SigBitmapSegment:
        if (f.firstBitmap == nullptr) f.firstBitmap = n;
        ++f.bitmapSegments;
        f.bitmapBytes += WordAt(n->data, n->length, kBitmapSegmentDataSize);
        break;
      case SigImageSegment:
        // Leaving the segment out keeps its unreliable size out of the totals. It also cannot
        // become firstImage, so the order check looks at well-formed segments only.
        if (Malformed(n)) break;
        if (f.firstImage == nullptr) {
          f.firstImage = n;
          f.firstImageNumber = number;
        }
        CountImageSegment(f, n);
        break;
      default: break;
    }
    // The first END closes the picture, and so does the end of the chain. Either way `last` is
    // set, which MalformedSegments relies on to know where to stop.
    if (f.end != nullptr || n->next == nullptr) {
      f.last = n;
      f.lastNumber = number;
      return;
    }
  }
}

std::uint32_t HeaderSegments(const Findings& f) { return LongAt(f.header->data, f.header->length, kImageSegments); }

void SecondHeaders(Check& c, const Findings& f) {
  const char* p = Prefix(c.state);
  // Every message names the record the picture started at, not the record that holds the defect.
  const long at = c.firstNumber;
  // The four conditions are independent, so one picture can produce several of these messages. A
  // text that says "Fixed" is wording only; no record is altered.
  if (f.secondHeader) Defect(c, "%s: Defect detected!: %s Faulty graphic at record #%ld. Scenario #5", p, c.unid, at);
  if (f.secondExtension) Defect(c, "%s: Defect detected! %s Faulty graphic at record #%ld. Scenario #29", p, c.unid, at);
  if (f.secondMeta)
    Defect(c, "%s: Defect detected! %s Faulty graphic at record #%ld. Fixed (scenario #10)", p, c.unid, at);
  if (f.secondBitmap)
    Defect(c, "%s: Defect detected! %s Faulty graphic at record #%ld. Fixed (scenario #15)", p, c.unid, at);
}

// The first metafile segment starts with a Windows metafile header: type
// 1, header size 9, version 0x100 or 0x300, no parameters.
bool ValidMetafile(const RecordNode* segment, std::uint16_t values[4]) {
  // All four values are stored before the test, so the caller can print them when it fails. They
  // sit at bytes 0, 2, 4 and 16 of the metafile header, counted from the start of the segment's
  // data.
  const std::uint8_t* d = segment->data;
  const std::uint32_t n = segment->length;
  values[0] = WordAt(d, n, kMetaSegmentData);
  values[1] = WordAt(d, n, kMetaSegmentData + 2);
  values[2] = WordAt(d, n, kMetaSegmentData + 4);
  values[3] = WordAt(d, n, kMetaSegmentData + 16);
  return values[0] == 1 && values[1] == 9 && (values[2] == 0x100 || values[2] == 0x300) && values[3] == 0;
}

void PictureChecks(Check& c, const Findings& f) {
  const char* p = Prefix(c.state);
  const long at = c.firstNumber;
  std::uint16_t v[4];
  if (f.firstMeta != nullptr && !ValidMetafile(f.firstMeta, v))
    Defect(c,
           "%s: %s Faulty leading win meta seg at record #%ld [vals %02x %02x %02x %02x]. Likely unfixable "
           "(scenario #33).",
           p, c.unid, at, v[0], v[1], v[2], v[3]);
  // headerNumber belongs to the last header. Segments that start at 13 between headers at 12 and
  // 15 are therefore reported too, since 13 is less than 15.
  if (f.header != nullptr && f.firstImage != nullptr && f.firstImageNumber < f.headerNumber)
    Defect(c, "%s: %s Faulty graphic at record #%ld. Fixed (scenario #21).", p, c.unid, at);
  if (f.header == nullptr && f.firstImage != nullptr)
    Defect(c, "%s: %s Faulty graphic at record #%ld. Possibly fixable (Scenario #4)", p, c.unid, at);
  // The plain image header is consulted only when there is no extension; otherwise the extension's
  // own data size, checked next, is the one that counts.
  if (f.header != nullptr && f.extension == nullptr) {
    const std::uint32_t stated = LongAt(f.header->data, f.header->length, kImageDataSize);
    if (stated != f.imageBytes)
      Defect(c, "%s: %s Faulty graphic at record #%ld. %ld bytes found, %ld bytes in img header. Scenario #6", p, c.unid,
             at, static_cast<long>(f.imageBytes), static_cast<long>(stated));
  }
  if (f.extension != nullptr) {
    const std::uint32_t stated = LongAt(f.extension->data, f.extension->length, kExtensionDataSize);
    if (stated != f.imageBytes)
      Defect(c, "%s: %s Faulty graphic at record #%ld. %ld bytes found, %ld bytes in PNG header. Scenario #31", p, c.unid,
             at, static_cast<long>(f.imageBytes), static_cast<long>(stated));
  }
  if (f.bitmap != nullptr) {
    const std::uint32_t stated = WordAt(f.bitmap->data, f.bitmap->length, kBitmapHeaderSegments);
    // Fewer segments than stated gives scenario 12, more gives 13. With 3 found and 4 stated the
    // message carries 12.
    if (f.bitmapSegments != stated)
      Defect(c, "%s: %s Faulty graphic at record #%ld. %ld bmp segs found, %ld segs in header. Scenario #%d", p, c.unid,
             at, static_cast<long>(f.bitmapSegments), static_cast<long>(stated), f.bitmapSegments < stated ? 12 : 13);
  }
}

void SegmentCounts(Check& c, const Findings& f) {
  const char* p = Prefix(c.state);
  const long at = c.firstNumber;
  if (f.header != nullptr && f.extension == nullptr) {
    const std::uint32_t stated = HeaderSegments(f);
    // The suffix in the message tells whether the header agrees with the last GIF alone: five
    // segments, three of them since the last start, give 3a when the header states 3 and 3b
    // otherwise.
    const bool gifDiffers = f.gifCounted && f.gifSegments != f.imageSegments;
    if (gifDiffers)
      Defect(c, "%s: %s Faulty graphic at record #%ld. Multiple GIF starts. Scenario #3%s", p, c.unid, at,
             f.gifSegments == stated ? "a" : "b");
    // An image with no segments gets its own scenario, 1a, and the else keeps the general mismatch
    // from reporting it again. Zero found and zero stated is no defect.
    if (f.imageSegments == 0 && stated != 0)
      Defect(c, "%s: %s Faulty graphic at record #%ld. No img segs found, %ld segs in header. Scenario #1a", p, c.unid,
             at, static_cast<long>(stated));
    else if (f.imageSegments != stated)
      Defect(c, "%s: %s Faulty graphic at record #%ld. %ld img segs found, %ld segs in header. Scenario #%d", p, c.unid,
             at, static_cast<long>(f.imageSegments), static_cast<long>(stated), f.imageSegments < stated ? 1 : 2);
  }
  if (f.extension != nullptr) {
    const std::uint32_t stated = LongAt(f.extension->data, f.extension->length, kExtensionSegments);
    if (f.pngCounted && f.pngSegments != f.imageSegments)
      Defect(c, "%s: %s Faulty graphic at record #%ld. Multiple PNG starts. Scenario #30%s", p, c.unid, at,
             f.pngSegments == stated ? "a" : "b");
    // Independent of the check for multiple starts, so a picture with two PNG starts can yield
    // both messages while still adding one to the count.
    if (f.imageSegments != stated)
      Defect(c, "%s: %s Faulty graphic at record #%ld. %ld PNG segs found, %ld segs in header. Scenario #%d", p, c.unid,
             at, static_cast<long>(f.imageSegments), static_cast<long>(stated), f.imageSegments < stated ? 27 : 28);
  }
  if (f.meta != nullptr) {
    const std::uint32_t stated = WordAt(f.meta->data, f.meta->length, kMetaHeaderSegments);
    if (f.metaSegments != stated)
      Defect(c, "%s: %s Faulty graphic at record #%ld. %ld meta segs found, %ld segs in header. Scenario #%d", p, c.unid,
             at, static_cast<long>(f.metaSegments), static_cast<long>(stated), f.metaSegments < stated ? 7 : 8);
  }
}

// Counts a malformed image segment of the picture (never removed here).
void MalformedSegments(Check& c, const RecordNode* from, const RecordNode* last) {
  for (const RecordNode* n = from; n != nullptr; n = n->next) {
    // Counted without Defect, so each malformed segment adds one in every mode, produces no
    // message and leaves `faulty` unset. Two such segments together with a wrong byte total add
    // three.
    if (n->signature == SigImageSegment && Malformed(n)) ++DefectCount(c.state);
    if (n == last) break;
  }
}

}  // namespace

Status RepairFaultyGraphics(const std::uint8_t*, std::uint16_t, std::uint32_t, OperationState* state) {
  // The passed record is not used; the walk starts from state->current. skipThrough is cleared
  // before the remaining tests, so an early return leaves no number from a previous picture.
  if (state == nullptr) return lib::kMissing;
  state->skipThrough = 0;
  if (state->current == nullptr) return 0;
  if (state->opCode != kVerifyGraphics) return lib::kNotBuilt;
  Check c{state, state->arg1, state->recordNumber, {}};
  OriginatorId origin;
  if (state->itemNote != 0) NoteGetHeader(state->itemNote, NoteMember::Originator, &origin);
  // The words are printed in swapped pairs: w[0] to w[3] holding 1, 2, 3, 4 read 00000002,
  // 00000001, 00000004, 00000003 without gaps. These 32 digits and the terminator fit the 64
  // bytes.
  std::snprintf(c.unid, sizeof c.unid, "%08lX%08lX%08lX%08lX", static_cast<unsigned long>(origin.unid.w[1]),
                static_cast<unsigned long>(origin.unid.w[0]), static_cast<unsigned long>(origin.unid.w[3]),
                static_cast<unsigned long>(origin.unid.w[2]));
  Findings f;
  WalkPicture(state->current, state->recordNumber, f);
  MalformedSegments(c, state->current, f.last);
  SecondHeaders(c, f);
  // Without a picture record the finding depends on what else is there: a BEGIN together with an
  // image, metafile or bitmap header is a fragment (17), anything less is scenario 24.
  if (f.graphic == nullptr) {
    const bool headed = f.header != nullptr || f.meta != nullptr || f.bitmap != nullptr;
    const char* p = Prefix(state);
    if (f.begin == nullptr || !headed)
      Defect(c, "%s: Defect detected! %s Faulty graphic at record #%ld. Fixed (scenario #24).", p, c.unid,
             static_cast<long>(c.firstNumber));
    else
      Defect(c, "%s: %s Faulty graphic fragment at record #%ld. Scenario #17.", p, c.unid,
             static_cast<long>(c.firstNumber));
    if (c.mode == 0) c.ended = true;
  }
  PictureChecks(c, f);
  SegmentCounts(c, f);
  // The records through the picture's last are dealt with.
  state->skipThrough = f.lastNumber;
  return 0;
}

}  // namespace vorta
