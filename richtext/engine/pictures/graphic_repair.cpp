// The walk over one picture's records, the checks and messages of verify
// mode, and the closing steps of both modes.
#include "richtext/engine/pictures/graphic_repair.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/logging.h"
#include "foundation/base/member_ids.h"
#include "foundation/base/session.h"
#include "foundation/base/session_channels.h"
#include "platform/store/core/note.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/pictures/graphic_repair_parts.h"
#include "richtext/engine/pictures/picture_records.h"

namespace vorta {

namespace {

using chunk_member::kFixupGraphics;
using chunk_member::kVerifyGraphics;
// Byte offset of the segment count word in the bitmap header record; PictureChecks compares it
// with the bitmap segments the walk found.
constexpr std::uint32_t kBitmapHeaderSegments = 34;
constexpr std::uint16_t kLargestGifWidth = 1600;
constexpr std::uint16_t kLargestGifHeight = 2400;
constexpr std::uint32_t kGifStartLength = 18;  // a segment longer than this may hold a GIF's start

// One defect found by a check of verify mode: counted once per picture,
// then logged (mode 2), shown (mode 3 and above) and reported.
void Defect(PictureCheck& c, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Defect(PictureCheck& c, const char* format, ...) {
  // Once mode 0 has ended a picture's checks, later calls do nothing, so the check functions can
  // call on without testing c.ended themselves.
  if (c.ended) return;
  // The flag belongs to one picture, so several failed checks raise the counter by one. It must be
  // read before it is set below.
  if (!c.faulty) ++GraphicDefects(c.state);
  c.faulty = true;
  if (c.mode == 0) {
    c.ended = true;
    return;
  }
  // Mode 1 stops here: the defect is counted, but no text is formatted and no report entry is
  // made.
  if (c.mode < 2) return;
  va_list args;
  va_start(args, format);
  // The text must be formatted first, as ReportDefect takes its entry from the message this leaves
  // in ResultText1.
  SayDefectV(c, true, true, format, args);
  va_end(args);
  ReportDefect(c);
}

// Adds a segment to the image totals and, by image type, to GIF or PNG totals that restart at each
// start signature. With a GIF start, two data segments, another GIF start and one data segment,
// imageSegments is 5 but gifSegments is 2; SegmentCounts takes that difference for multiple
// starts.
void CountImageSegment(PictureFindings& f, RecordNode* n) {
  const std::uint32_t size = WordAt(n->data, n->length, kSegmentDataSize);
  ++f.imageSegments;
  f.imageBytes += size;
  // Only a header the walk has already passed gives a type. Segments ahead of it go into the image
  // totals with the type read as 0.
  const std::uint16_t type = f.header != nullptr ? WordAt(f.header->data, f.header->length, kImageType) : 0;
  if (type == kImageGif) {
    f.gifCounted = true;
    if (SegmentStartsWith(n, "GIF8")) {
      f.gifSegments = f.gifBytes = 0;
      f.lastGifStart = n;
    }
    ++f.gifSegments;
    f.gifBytes += size;
  }
  // PNG totals need an extension record of the PNG type ahead of the segment; otherwise pngCounted
  // stays false and the check for multiple PNG starts is skipped.
  if (type == kImagePng && f.extension != nullptr &&
      WordAt(f.extension->data, f.extension->length, 2) == kPngExtensionType) {
    f.pngCounted = true;
    // The PNG signature has its letters at offset 1, behind a leading non-text byte.
    if (SegmentStartsWith(n, "PNG", 1)) f.pngSegments = f.pngBytes = 0;
    ++f.pngSegments;
    f.pngBytes += size;
  }
}

// Keeps the latest record of a kind and flags that an earlier one existed. Later checks therefore
// compare their totals with the last header met, not the first.
void Remember(RecordNode*& slot, bool& second, RecordNode* n) {
  if (slot != nullptr) second = true;
  slot = n;
}

// The split of fix mode before `at`: an empty text run ends this picture,
// and a new graphic record starts the next one. False when memory is short.
bool SplitBefore(PictureCheck& c, PictureFindings& f, RecordNode* at, const RecordNode* graphicCopy,
                 std::uint8_t version) {
  // Both records go in directly before `at`, so the run must be inserted first: the chain becomes
  // text run, graphic record, `at`. When the run can't be made, nothing has been changed or
  // counted.
  RecordNode* run = InsertTextRunBefore(c.state, at);
  if (run == nullptr) return false;
  // A picture that held two is a defect mended.
  if (!c.faulty) ++GraphicDefects(c.state);
  c.faulty = true;
  f.nextPicture = InsertGraphicBefore(c.state, at, graphicCopy, version);
  // The run closes the current picture, so writing through f.last stops short of the new graphic
  // record, where RepairFaultyGraphics begins its next pass.
  f.last = run;
  return true;
}

// A second GIF or PNG start in fix mode: the segments from `n` on form a
// picture of their own, with a header that says what they hold.
bool SplitImage(PictureCheck& c, PictureFindings& f, RecordNode* n, bool png) {
  std::uint32_t segments = 0, bytes = 0;
  // Only the unbroken row of image segments is totalled; the first record of another kind ends it.
  for (const RecordNode* s = n; s != nullptr && s->signature == SigImageSegment; s = s->next) {
    ++segments;
    bytes += WordAt(s->data, s->length, kSegmentDataSize);
  }
  if (!SplitBefore(c, f, n, f.graphic, kPictureSizedVersion)) return false;
  if (png) {
    std::uint16_t w = 0, h = 0;
    PngSize(n, &w, &h);
    // The PNG header gets zero bytes and segments because the extension behind it carries the
    // totals. The checks likewise read the header's totals only when there is no extension.
    InsertImageHeaderBefore(c.state, n, kImagePng, w, h, 0, 0);
    InsertExtensionBefore(c.state, n, bytes, segments);
  } else {
    // A GIF stores its logical screen width and height as words at offsets 6 and 8, right after
    // the six-byte signature and version.
    InsertImageHeaderBefore(c.state, n, kImageGif, SegmentDataWord(n, 6), SegmentDataWord(n, 8), bytes, segments);
  }
  return true;
}

// A malformed segment right after a GIF header whose next segment holds no
// GIF start: the GIF's own header is taken to be lost, and one is made for
// the picture's size (the header's, scaled into 1600 x 2400, when larger).
void ReplaceLostGifStart(PictureCheck& c, PictureFindings& f, RecordNode* n) {
  RecordNode* header = f.header;
  const RecordNode* next = n->next;
  if (header == nullptr || n->previous != header || WordAt(header->data, header->length, kImageType) != kImageGif ||
      next == nullptr || next->signature != SigImageSegment || next->length <= kGifStartLength ||
      SegmentStartsWith(next, "GIF8"))
    return;
  // The walk's size comes from the graphic record, with 100 for a width or height that was zero
  // there.
  std::uint16_t width = f.width, height = f.height;
  const std::uint32_t hw = WordAt(header->data, header->length, kImageWidth);
  const std::uint32_t hh = WordAt(header->data, header->length, kImageHeight);
  if (hw > kLargestGifWidth || hh > kLargestGifHeight) {
    std::uint32_t w = hw, h = hh;
    if (w > kLargestGifWidth) {
      w = kLargestGifWidth;
      // The scale is a whole percentage, so it rounds down: a 3200 x 2000 header gives 2000 * 100
      // / 3200 = 62, and a height of 62 * 1600 / 100 = 992. The divisor is above 1600 here.
      h = (hh * 100 / hw) * kLargestGifWidth / 100;
    }
    if (h > kLargestGifHeight) {
      h = kLargestGifHeight;
      // The width is worked out again from the header's own values, replacing any result of the
      // first step. For 3200 x 9600 the first step gives 1600 x 4800; this one gives 33 percent of
      // 2400, so 792 x 2400.
      w = hh != 0 ? (hw * 100 / hh) * kLargestGifHeight / 100 : w;
    }
    width = static_cast<std::uint16_t>(w);
    height = static_cast<std::uint16_t>(h);
    // The header is changed along with the new GIF start so that both state the same reduced size.
    SetWord(c.state, header, kImageWidth, width);
    SetWord(c.state, header, kImageHeight, height);
  }
  RecordNode* start = InsertGifHeaderSegmentBefore(c.state, n, width, height);
  if (start == nullptr) return;
  if (f.firstImage == nullptr) {
    f.firstImage = start;
    // The new segment sits directly behind the header, so the findings must place it after
    // headerAt.
    f.firstImageAt = f.headerAt + 1;
  }
  // The walk resumes behind the inserted segment and never visits it, so it has to be counted
  // here.
  CountImageSegment(f, start);
}

// The picture's records from `start`: what they hold, and where they end.
// A malformed image segment counts as a defect; fix mode also removes it.
void WalkPicture(PictureCheck& c, RecordNode* start, PictureFindings& f) {
  std::uint32_t at = 0;
  for (RecordNode* n = start; n != nullptr; n = n->next, ++at) {
    // Set before the stop test, so the record that ends the walk belongs to the picture as its
    // last one.
    f.last = n;
    const std::uint16_t s = n->signature;
    // A graphic record ends the walk only when one was already found; a BEGIN may therefore come
    // ahead of the picture's own graphic record.
    const bool stops = s == SigTextRun || s == SigPabReference || s == SigParagraph ||
                       (s == SigPicture && f.graphic != nullptr);
    if (stops && n != start) return;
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
        f.headerAt = at;
        break;
      case SigImageHeaderExtension: Remember(f.extension, f.secondExtension, n); break;
      case SigMetafileHeader: Remember(f.meta, f.secondMeta, n); break;
      case SigGraphic:
        if (c.fix && (f.bitmap != nullptr || f.header != nullptr || f.extension != nullptr)) {
          // A bitmap header behind another image header opens a new picture with a fresh graphic
          // record. If the split fails, the walk carries on and the record is remembered as part
          // of this picture.
          if (SplitBefore(c, f, n, nullptr, 1)) return;
        }
        Remember(f.bitmap, f.secondBitmap, n);
        break;
      case SigPatternTable:
        if (f.firstPattern == nullptr) f.firstPattern = n;
        break;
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
        if (MalformedSegment(n)) {
          // Counted directly rather than through Defect: each malformed segment adds one, no
          // message is made, and c.faulty stays as it was, so a later failed check still adds its
          // own count.
          ++GraphicDefects(c.state);
          // Verify mode leaves the item as it is: a later save would keep
          // the removal.
          if (!c.fix) break;
          // This must come before the removal, since it judges the segment by its neighbours and
          // inserts in front of it.
          ReplaceLostGifStart(c, f, n);
          // The walk steps back to the previous node, so the loop's own advance reaches the record
          // that followed the removed one.
          n = RemovePictureRecord(c.state, n);
          // Without this, f.last would still name the unlinked node if the chain ended here.
          f.last = n;
          // Cancels the loop's increment, so the next record takes over the removed one's
          // position.
          --at;
          continue;
        }
        if (f.firstImage == nullptr) {
          f.firstImage = n;
          f.firstImageAt = at;
        } else if (c.fix && SegmentStartsWith(n, "GIF8") && n->previous != nullptr) {
          // After a split the segment belongs to the next picture, so it is left uncounted here.
          // If memory is short, it is counted in this one instead.
          if (SplitImage(c, f, n, false)) return;
        } else if (c.fix && SegmentStartsWith(n, "PNG", 1) && n->previous != nullptr) {
          if (SplitImage(c, f, n, true)) return;
        }
        CountImageSegment(f, n);
        break;
      default: break;
    }
    // Tested after the switch, so the END record itself is still included as the last record.
    if (f.end != nullptr) return;
  }
}

std::uint32_t HeaderSegments(const PictureFindings& f) {
  return LongAt(f.header->data, f.header->length, kImageSegments);
}

void SecondHeaders(PictureCheck& c, const PictureFindings& f) {
  const char* p = MessagePrefix(c.state);
  // Messages name the record the walk started from, not the one at fault.
  const long at = c.firstNumber;
  if (f.secondHeader) Defect(c, "%s: Defect detected!: %s Faulty graphic at record #%ld. Scenario #5", p, c.unid, at);
  if (f.secondExtension) Defect(c, "%s: Defect detected! %s Faulty graphic at record #%ld. Scenario #29", p, c.unid, at);
  if (f.secondMeta)
    Defect(c, "%s: Defect detected! %s Faulty graphic at record #%ld. Fixed (scenario #10)", p, c.unid, at);
  if (f.secondBitmap)
    Defect(c, "%s: Defect detected! %s Faulty graphic at record #%ld. Fixed (scenario #15)", p, c.unid, at);
}

void PictureChecks(PictureCheck& c, const PictureFindings& f) {
  const char* p = MessagePrefix(c.state);
  const long at = c.firstNumber;
  std::uint16_t v[4];
  if (f.firstMeta != nullptr && !ValidMetafile(f.firstMeta, v))
    Defect(c,
           "%s: %s Faulty leading win meta seg at record #%ld [vals %02x %02x %02x %02x]. Likely unfixable "
           "(scenario #33).",
           p, c.unid, at, v[0], v[1], v[2], v[3]);
  // headerAt is that of the last header, so a segment between two headers is reported here as well
  // as under scenario 5.
  if (f.header != nullptr && f.firstImage != nullptr && f.firstImageAt < f.headerAt)
    Defect(c, "%s: %s Faulty graphic at record #%ld. Fixed (scenario #21).", p, c.unid, at);
  if (f.header == nullptr && f.firstImage != nullptr)
    Defect(c, "%s: %s Faulty graphic at record #%ld. Possibly fixable (Scenario #4)", p, c.unid, at);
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
    if (f.bitmapSegments != stated)
      Defect(c, "%s: %s Faulty graphic at record #%ld. %ld bmp segs found, %ld segs in header. Scenario #%d", p, c.unid,
             at, static_cast<long>(f.bitmapSegments), static_cast<long>(stated), f.bitmapSegments < stated ? 12 : 13);
  }
}

void SegmentCounts(PictureCheck& c, const PictureFindings& f) {
  const char* p = MessagePrefix(c.state);
  const long at = c.firstNumber;
  if (f.header != nullptr && f.extension == nullptr) {
    const std::uint32_t stated = HeaderSegments(f);
    // Suffix "a" means the header's count fits the last GIF alone. With five segments, two of them
    // from the last start, and a stated count of 2, scenario 3a is reported and then scenario 2,
    // as 5 exceeds 2.
    const bool gifDiffers = f.gifCounted && f.gifSegments != f.imageSegments;
    if (gifDiffers)
      Defect(c, "%s: %s Faulty graphic at record #%ld. Multiple GIF starts. Scenario #3%s", p, c.unid, at,
             f.gifSegments == stated ? "a" : "b");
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

void VerifyPicture(PictureCheck& c, const PictureFindings& f) {
  SecondHeaders(c, f);
  if (f.graphic == nullptr) {
    const bool headed = f.header != nullptr || f.meta != nullptr || f.bitmap != nullptr;
    const char* p = MessagePrefix(c.state);
    // Scenario 17 needs both a BEGIN and some image, metafile or bitmap header; anything less
    // without a graphic record is scenario 24.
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
}

}  // namespace

// Works from state->current; the record arguments are not read. Verify mode handles one picture
// per call and returns. Fix mode loops, because a split leaves a further picture in the chain that
// needs its own walk, repair and writing.
Status RepairFaultyGraphics(const std::uint8_t*, std::uint16_t, std::uint32_t, OperationState* state) {
  if (state == nullptr) return lib::kMissing;
  // Cleared ahead of the early returns, so a refused call names no record as dealt with.
  state->skipThrough = 0;
  if (state->current == nullptr) return 0;
  if (state->opCode != kVerifyGraphics && state->opCode != kFixupGraphics) return lib::kInvalid;
  OriginatorId origin;
  if (state->itemNote != 0) NoteGetHeader(state->itemNote, NoteMember::Originator, &origin);
  char unid[64];
  std::snprintf(unid, sizeof unid, "%08lX%08lX%08lX%08lX", static_cast<unsigned long>(origin.unid.w[1]),
                static_cast<unsigned long>(origin.unid.w[0]), static_cast<unsigned long>(origin.unid.w[3]),
                static_cast<unsigned long>(origin.unid.w[2]));
  Status status = 0;
  for (RecordNode* start = state->current; start != nullptr;) {
    // A fresh check for each pass, so the fault flag, the written flag and the write status start
    // over with every picture.
    PictureCheck c;
    c.state = state;
    c.mode = state->arg1;
    c.fix = state->opCode == kFixupGraphics;
    c.first = start;
    c.firstNumber = start->recordNumber;
    std::memcpy(c.unid, unid, sizeof unid);
    std::snprintf(c.tag, sizeof c.tag, "[UNID %s, Rec# %ld]", unid, static_cast<long>(c.firstNumber));
    std::snprintf(c.lead, sizeof c.lead, "%s: Defect detected! Faulty image.", MessagePrefix(state));
    PictureFindings f;
    WalkPicture(c, start, f);
    if (!c.fix) {
      VerifyPicture(c, f);
      // The records through the picture's last are dealt with.
      state->skipThrough = f.last->recordNumber;
      return 0;
    }
    status = RepairPicture(c, f);
    // A picture given up is written as it stands.
    if (!c.written) WritePicture(c, f);
    // A failed write ends the loop at once and takes precedence over the repair's status.
    if (c.writeStatus != 0) return c.writeStatus;
    // Null unless the walk or repair set it, which ends the loop.
    start = f.nextPicture;
  }
  return status;
}

}  // namespace vorta
