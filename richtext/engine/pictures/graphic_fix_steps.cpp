// The repair steps of fix mode over one walked picture: a missing graphic
// record, an empty picture, data before its header, a header that does not
// say what its data is, a missing header, second headers, metafiles, and
// the counts of image, bitmap and metafile segments.
#include <cstdio>

#include "foundation/base/le_bytes.h"
#include "richtext/engine/pictures/graphic_repair_parts.h"
#include "richtext/engine/pictures/picture_records.h"
#include "richtext/records/chain/writer/record_writer.h"

namespace vorta {

namespace {

// This is the byte offset of the stated data size inside the metafile header record, not the
// length of that header. The next three constants are offsets in the bitmap header, and
// kBitmapHeaderLength is a whole record's length.
constexpr std::uint32_t kMetaHeaderSize = 20;
constexpr std::uint32_t kBitmapDestWidth = 8;
constexpr std::uint32_t kBitmapDestHeight = 10;
constexpr std::uint32_t kBitmapSegments = 34;
constexpr std::uint32_t kBitmapHeaderLength = 40;

// Record number for a message, as the long that %ld expects; 0 stands for no record.
long Number(const RecordNode* node) { return node != nullptr ? static_cast<long>(node->recordNumber) : 0; }

// Only raises the counter. Callers still report the defect and choose the status themselves.
void Unfixable(PictureCheck& c) { ++UnfixableGraphics(c.state); }

bool StartsJpeg(const RecordNode* segment) {
  // A JPEG starts with the bytes FF D8, which read as a little-endian word give 0xD8FF.
  return SegmentDataWord(segment, 0) == 0xD8FF;
}

// The picture's remaining records are written without its image and
// metafile data, which a complete bitmap makes surplus.
bool ImageOrMetaData(const PictureFindings&, const RecordNode* n) {
  const std::uint16_t s = n->signature;
  return s == SigImageHeader || s == SigImageHeaderExtension || s == SigImageSegment || s == SigMetafileHeader ||
         s == SigMetafileSegment;
}
// The image segments before the last GIF start.
bool BeforeLastGifStart(const PictureFindings& f, const RecordNode* n) {
  if (n->signature != SigImageSegment) return false;
  // Walks forward from the segment: meeting the last GIF start further on means this segment lies
  // before it. With segments A, B, C and the last GIF starting at B, A gives true, while B and C
  // give false, so WritePicture keeps B and C.
  for (const RecordNode* s = n; s != nullptr && s != f.last; s = s->next)
    if (s == f.lastGifStart) return s != n;
  return false;
}

bool HeaderFirst(const PictureFindings& f) {
  // Equal positions count as in order. The steps that make a header set headerAt to firstImageAt,
  // so a new header passes this test.
  return f.header != nullptr && f.firstImage != nullptr && f.headerAt <= f.firstImageAt;
}

// The next image segment of the picture after `n`, or null.
RecordNode* NextImageSegment(const PictureFindings& f, RecordNode* n) {
  // The walk stops at f.last, so a segment belonging to a following picture is not returned.
  // Records of other kinds between two segments are stepped over.
  for (RecordNode* s = n; s != nullptr && s != f.last; s = s->next)
    if (s->next != nullptr && s->next->signature == SigImageSegment) return s->next;
  return nullptr;
}

// F1: a picture without a graphic record.
Status MissingGraphic(PictureCheck& c, PictureFindings& f) {
  OperationState* state = c.state;
  ++GraphicDefects(state);
  // With no header or bitmap to build on, or no BEGIN to put a graphic record after, the picture
  // is given up before anything is written.
  if (f.begin == nullptr || (f.header == nullptr && f.meta == nullptr && f.bitmap == nullptr)) {
    SayDefect(c, true, "%s No headers or segments. Scenario #17 - Unfixable %s", c.lead, c.tag);
    Unfixable(c);
    ReportDefect(c);
    return kPictureUnfixable;
  }
  RecordNode* start = c.first;
  // The first record goes straight to the writer, and after a BEGIN the missing graphic record
  // follows it. That record is zero except for signature, length and version, so it states no
  // size. A failed append stays in c.writeStatus while the function still returns 0, which is why
  // RepairPicture tests both.
  if (state->modifies != 0) {
    c.writeStatus = AppendRecord(start->data, start->signature, start->length, &state->writer);
    if (c.writeStatus == 0 && start->signature == SigBegin) {
      std::uint8_t picture[kPictureLength] = {};
      PutU16(picture, 0, SigPicture);
      PutU32(picture, 4, kPictureLength);
      picture[kPictureVersion] = kPictureSizedVersion;
      c.writeStatus = AppendRecord(picture, SigPicture, kPictureLength, &state->writer);
    }
  }
  // The first record has been dealt with here, so the picture now starts at the next one;
  // otherwise a later write would repeat it.
  if (start != f.last) c.first = start->next;
  return 0;
}

// F3: image data before the image header; a GIF gets a header of its own in
// place of the misplaced one.
Status DataBeforeHeader(PictureCheck& c, PictureFindings& f) {
  ++GraphicDefects(c.state);
  SayDefect(c, true, "%s Missing image header. Scenario #21 %s)", c.lead, c.tag);
  // Only a GIF can be given a new header at this point; other data is counted as unfixable and the
  // repair stops.
  if (!SegmentStartsWith(f.firstImage, "GIF8")) {
    Unfixable(c);
    ReportDefect(c);
    return kPictureUnfixable;
  }
  // The GIF starts at the first segment: the new header counts every
  // segment, not only those the walk met after the misplaced header.
  RecordNode* header = InsertImageHeaderBefore(c.state, f.firstImage, kImageGif, SegmentDataWord(f.firstImage, 6),
                                               SegmentDataWord(f.firstImage, 8), f.imageBytes, f.imageSegments);
  // Without a new header the findings stay as they were, so the data still precedes its header and
  // RepairPicture ends in MisplacedData.
  if (header == nullptr) return 0;
  // The GIF totals now equal the image totals, so ImageCounts does not take the leading segments
  // for surplus ones before a later GIF start.
  f.gifCounted = true;
  f.gifSegments = f.imageSegments;
  f.gifBytes = f.imageBytes;
  f.lastGifStart = f.firstImage;
  // The misplaced header goes: a picture holds one.
  if (f.last == f.header) f.last = f.header->previous;
  // f.last was moved back first if it was this header, since it must not point at a removed
  // record. The same guard stands before the other removals.
  RemovePictureRecord(c.state, f.header);
  f.header = header;
  // Sharing the first segment's position makes HeaderFirst true, so MatchHeaderToData runs next on
  // the new header.
  f.headerAt = f.firstImageAt;
  return 0;
}

// F4: the image header says what the first segment holds.
void MatchHeaderToData(PictureCheck& c, PictureFindings& f) {
  RecordNode* header = f.header;
  RecordNode* first = f.firstImage;
  // The type is read once, before any change. The branches compare the data's own leading bytes
  // with it, and the data wins over the header.
  const std::uint16_t type = WordAt(header->data, header->length, kImageType);
  if (SegmentStartsWith(first, "GIF8")) {
    // A header of another type over GIF data is mended and counted.
    if (type != kImageGif) {
      SetWord(c.state, header, kImageType, kImageGif);
      ++GraphicDefects(c.state);
    }
  } else if (StartsJpeg(first)) {
    if (type != kImageJpeg) {
      SetWord(c.state, header, kImageType, kImageJpeg);
      ++GraphicDefects(c.state);
    }
  } else if (SegmentStartsWith(first, "PNG", 1) && f.extension == nullptr) {
    // "PNG" is looked for at offset 1 because a PNG file starts with one byte before those
    // letters. A picture that already has an extension does not enter this branch.
    SetWord(c.state, header, kImageType, kImagePng);
    // The extension follows its header, where the readers look for it.
    if (header->previous != nullptr && header->next != nullptr) {
      f.extension = InsertExtensionBefore(c.state, header->next, f.imageBytes, f.imageSegments);
      // For a PNG the counts live in the extension and the header's own fields are zero.
      // ImageCounts and ImageBytes are skipped once an extension is present, so these zeros are
      // not taken for wrong counts.
      SetLong(c.state, header, kImageSegments, 0);
      SetLong(c.state, header, kImageDataSize, 0);
      SetWord(c.state, header, kImageWidth, 0);
      SetWord(c.state, header, kImageHeight, 0);
      ++GraphicDefects(c.state);
    }
  } else if (type == kImageGif) {
    // The GIF's own header is missing: one is made for the picture's size.
    if (WordAt(header->data, header->length, kImageWidth) != 0) f.width = WordAt(header->data, header->length, kImageWidth);
    if (WordAt(header->data, header->length, kImageHeight) != 0)
      f.height = WordAt(header->data, header->length, kImageHeight);
    if (first->previous != nullptr) {
      RecordNode* start = InsertGifHeaderSegmentBefore(c.state, first, f.width, f.height);
      if (start != nullptr) {
        f.firstImage = start;
        SetWord(c.state, header, kImageType, kImageGif);
        SetWord(c.state, header, kImageWidth, f.width);
        SetWord(c.state, header, kImageHeight, f.height);
        // The inserted segment adds one to the segment count and kGifStartData to the byte count.
        // Both totals are updated before they go into the header, so ImageCounts and ImageBytes
        // later find them equal.
        ++f.imageSegments;
        f.imageBytes += kGifStartData;
        SetLong(c.state, header, kImageSegments, f.imageSegments);
        SetLong(c.state, header, kImageDataSize, f.imageBytes);
        ++GraphicDefects(c.state);
      }
    }
  }
  // Type and first segment are read again because the branches above may have changed either. A
  // GIF holds its width at byte 6 and its height at byte 8, after the six-byte signature, and the
  // header must repeat them. A mismatch in both counts as one defect.
  if (WordAt(header->data, header->length, kImageType) == kImageGif && SegmentStartsWith(f.firstImage, "GIF8")) {
    const std::uint16_t w = SegmentDataWord(f.firstImage, 6), h = SegmentDataWord(f.firstImage, 8);
    if (WordAt(header->data, header->length, kImageWidth) != w || WordAt(header->data, header->length, kImageHeight) != h) {
      SetWord(c.state, header, kImageWidth, w);
      SetWord(c.state, header, kImageHeight, h);
      ++GraphicDefects(c.state);
    }
  }
}

// F5: image segments without a header: one is made from the data, or
// segments that hold no known image start are removed before a bitmap.
void MissingHeader(PictureCheck& c, PictureFindings& f) {
  ++GraphicDefects(c.state);
  // Each pass either makes a header, removes one unknown leading segment or returns. With two
  // unknown segments before a GIF start and a bitmap present, two passes remove them and the third
  // makes a header that counts the segments left.
  while (f.header == nullptr && f.imageSegments != 0 && f.firstImage != nullptr) {
    RecordNode* first = f.firstImage;
    if (SegmentStartsWith(first, "GIF8")) {
      f.header = InsertImageHeaderBefore(c.state, first, kImageGif, SegmentDataWord(first, 6),
                                         SegmentDataWord(first, 8), f.imageBytes, f.imageSegments);
    } else if (SegmentStartsWith(first, "PNG", 1)) {
      std::uint16_t w = 0, h = 0;
      PngSize(first, &w, &h);
      // The PNG header is written with zero counts. The extension then goes before the same first
      // segment, so it lands between header and data and carries the real totals.
      f.header = InsertImageHeaderBefore(c.state, first, kImagePng, w, h, 0, 0);
      if (f.header != nullptr) f.extension = InsertExtensionBefore(c.state, first, f.imageBytes, f.imageSegments);
    } else if (StartsJpeg(first)) {
      std::uint16_t w = 0, h = 0;
      SegmentImageSize(first->data, first->length, &w, &h);
      f.header = InsertImageHeaderBefore(c.state, first, kImageJpeg, w, h, f.imageBytes, f.imageSegments);
    } else if (f.bitmapSegments != 0) {
      // The successor must be found before the removal, while the segment is still linked into the
      // chain. The totals shrink with it, so a header made in a later pass states only what
      // remains.
      RecordNode* next = NextImageSegment(f, first);
      --f.imageSegments;
      f.imageBytes -= WordAt(first->data, first->length, kSegmentDataSize);
      if (f.last == first) f.last = first->previous;
      RemovePictureRecord(c.state, first);
      f.firstImage = next;
      continue;
    } else {
      // No bitmap can stand in for the unknown data, so the segments are kept and the picture is
      // marked faulty. The function returns no status, and RepairPicture goes on with its later
      // steps.
      Unfixable(c);
      SayDefect(c, true, "%s Missing image header. Scenario #4 - Unfixable %s", c.lead, c.tag);
      ReportDefect(c);
      c.faulty = true;
      return;
    }
    if (f.header == nullptr) return;  // memory is short: left as it is
    // The header was placed before the first segment, and the shared position lets HeaderFirst see
    // it that way.
    f.headerAt = f.firstImageAt;
  }
}

// F8: a metafile must open with a valid Windows metafile header, and hold
// most of what its header states.
void MetafileChecks(PictureCheck& c, PictureFindings& f) {
  // ValidMetafile fills these words from the segment, and the message below prints them.
  std::uint16_t v[4];
  if (f.firstMeta != nullptr && !ValidMetafile(f.firstMeta, v)) {
    // A picture an earlier step marked faulty is not counted again here.
    if (!c.faulty) ++GraphicDefects(c.state);
    if (c.mode > 1) {
      SayDefect(c, true,
                "%s: %s Faulty leading win meta seg at record #%ld [vals %02x %02x %02x %02x]. Likely unfixable "
                "(scenario #33).",
                MessagePrefix(c.state), c.unid, static_cast<long>(c.firstNumber), v[0], v[1], v[2], v[3]);
      ReportDefect(c);
    }
    c.faulty = true;
    // Removes leading segments until one opens with a valid header. The run ends at the first
    // record that is not a metafile segment, and the totals drop with each removal.
    RecordNode* segment = f.firstMeta;
    while (segment != nullptr && !ValidMetafile(segment, v)) {
      RecordNode* next = segment->next;
      --f.metaSegments;
      f.metaBytes -= WordAt(segment->data, segment->length, kMetaSegmentDataSize);
      if (f.last == segment) f.last = segment->previous;
      RemovePictureRecord(c.state, segment);
      segment = next != nullptr && next->signature == SigMetafileSegment ? next : nullptr;
    }
    f.firstMeta = segment;
    // A metafile header left without a valid segment is useless, so it goes too, and the findings
    // then show no metafile at all.
    if (segment == nullptr) f.metaSegments = f.metaBytes = 0;
    if (segment == nullptr && f.meta != nullptr) {
      LogDefect(c,
                "%s: Defect detected! %s Win meta header with no valid segments at record #%ld. Possibly unfixable "
                "(scenario #1a)",
                MessagePrefix(c.state), c.unid, Number(f.meta));
      if (f.last == f.meta) f.last = f.meta->previous;
      RemovePictureRecord(c.state, f.meta);
      f.meta = nullptr;
    }
  }
  if (f.meta == nullptr) return;
  const std::uint32_t stated = WordAt(f.meta->data, f.meta->length, kMetaHeaderSegments);
  const std::uint32_t size = LongAt(f.meta->data, f.meta->length, kMetaHeaderSize);
  const std::uint32_t found = f.metaSegments;
  // Thin means no segments, more than four missing, or less than seven tenths of the segments or
  // bytes. Of 10 stated, 7 found stay (70 / 10 = 7) and 6 do not; of 20 stated, 15 found fail
  // because five are missing. Each division runs only after found < stated or bytes < size, so the
  // divisor is not zero, and the 64-bit product cannot overflow.
  const bool thin = found == 0 || (found < stated && (stated - found > 4 || found * 10 / stated < 7)) ||
                    (f.metaBytes < size && static_cast<std::uint64_t>(f.metaBytes) * 10 / size < 7);
  if (!thin) return;
  // A thin metafile is dropped whole, segments first and header last. Clearing the findings keeps
  // the later steps from comparing counts of removed records.
  for (RecordNode* s = f.firstMeta; s != nullptr && s->signature == SigMetafileSegment;) {
    RecordNode* next = s->next;
    if (f.last == s) f.last = s->previous;
    RemovePictureRecord(c.state, s);
    s = next;
  }
  if (f.last == f.meta) f.last = f.meta->previous;
  RemovePictureRecord(c.state, f.meta);
  f.meta = f.firstMeta = nullptr;
  f.metaSegments = f.metaBytes = 0;
}

// F9a: the image header's counts against the segments found. Returns 1
// when the picture was written, kPictureUnfixable, or 0.
Status ImageCounts(PictureCheck& c, PictureFindings& f) {
  RecordNode* header = f.header;
  const std::uint32_t stated = LongAt(header->data, header->length, kImageSegments);
  // True when image segments stand before the last GIF start. This needs attention even if the
  // header's count matches all segments found.
  const bool gifDiffers = f.gifCounted && f.gifSegments != f.imageSegments;
  if (f.imageSegments == stated && !gifDiffers) return 0;
  ++GraphicDefects(c.state);
  const char* p = MessagePrefix(c.state);
  if (gifDiffers) {
    ClearDisplaySize(c.state, f);
    // The header describes the last GIF alone, so the earlier segments are surplus. With 5
    // segments found, 3 from the last GIF start on and 3 stated, the first 2 are left out. The
    // segment count is already right, so only the byte count is set.
    if (f.gifSegments == stated) {
      SetLong(c.state, header, kImageDataSize, f.gifBytes);
      WritePicture(c, f, &BeforeLastGifStart);
      if (f.graphic != nullptr)
        SayDefect(c, true, "%s: %s Skipped extraneous image segments at record #%ld. Attempted fix (scenario #3a)", p,
                  c.unid, Number(f.graphic));
      else
        SayDefect(c, true, "%s: %s Skipped extraneous image segments. Attempted fix (scenario #3a)", p, c.unid);
      return 1;
    }
  }
  if (f.imageSegments == 0) {
    // The header may be removed below, so its size is saved first; InsertBitmapHeader uses f.width
    // and f.height if the bitmap's header is missing.
    if (WordAt(header->data, header->length, kImageWidth) != 0) f.width = WordAt(header->data, header->length, kImageWidth);
    if (WordAt(header->data, header->length, kImageHeight) != 0)
      f.height = WordAt(header->data, header->length, kImageHeight);
    LogDefect(c,
              "%s: Defect detected! %s Image header with no image segments at record #%ld. Possibly unfixable "
              "(scenario #1a)",
              p, c.unid, static_cast<long>(c.firstNumber));
    if (f.bitmapSegments == 0 && f.metaSegments == 0) {
      // Nothing else shows the picture: it is written as it stands.
      Unfixable(c);
      ReportDefect(c);
      return kPictureUnfixable;
    }
    // A bitmap or metafile can still show the picture, so only the empty image header goes. With
    // f.header null, ImageBytes does nothing and BitmapAndMetafile comes next.
    if (f.last == header) f.last = header->previous;
    RemovePictureRecord(c.state, header);
    f.header = nullptr;
  } else if (f.imageSegments < stated) {
    // Image data is missing, but the bitmap has each segment its header states, so the bitmap
    // alone is kept.
    if (f.bitmap != nullptr && WordAt(f.bitmap->data, f.bitmap->length, kBitmapSegments) == f.bitmapSegments) {
      ClearDisplaySize(c.state, f);
      WritePicture(c, f, &ImageOrMetaData);
      if (f.graphic != nullptr)
        SayDefect(c, true, "%s: %s Skipped extraneous image and meta segments at record #%ld. Fixed (scenario #18a)",
                  p, c.unid, Number(f.graphic));
      else
        SayDefect(c, true, "%s: %s Skipped extraneous image and meta segments. Fixed (scenario #18a)", p, c.unid);
      return 1;
    }
    // No complete bitmap can replace the image, so the header is lowered to what was found. This
    // makes the counts agree but does not bring back lost data.
    SetLong(c.state, header, kImageSegments, f.imageSegments);
    SetLong(c.state, header, kImageDataSize, f.imageBytes);
    SayDefect(c, c.mode != 0,
              "%s: %s Reset byte count in image header at record #%ld. Attempted partial fix for Scenario #1", p, c.unid,
              static_cast<long>(c.firstNumber));
  } else if (f.imageSegments > stated) {
    SetLong(c.state, header, kImageSegments, f.imageSegments);
    SetLong(c.state, header, kImageDataSize, f.imageBytes);
    SayDefect(c, c.mode != 0, "%s: %s Reset byte count in image header at record #%ld. Fixed (scenario #2)", p, c.unid,
              static_cast<long>(c.firstNumber));
  }
  c.faulty = true;
  return 0;
}

// F9b: the image header's byte count against the bytes found. True when
// it was reset.
bool ImageBytes(PictureCheck& c, PictureFindings& f) {
  // With an extension the header's byte count is not the one that matters. A null header is
  // possible here because ImageCounts may have removed it.
  if (f.header == nullptr || f.extension != nullptr) return false;
  if (LongAt(f.header->data, f.header->length, kImageDataSize) == f.imageBytes) return false;
  ++GraphicDefects(c.state);
  SetLong(c.state, f.header, kImageDataSize, f.imageBytes);
  ClearDisplaySize(c.state, f);
  SayDefect(c, c.mode != 0, "%s: %s Reset byte count in image header at record #%ld. Attempted fix for Scenario #6",
            MessagePrefix(c.state), c.unid, static_cast<long>(c.firstNumber));
  c.faulty = true;
  // True makes RepairPicture stop, so the bitmap and metafile checks are not run for this picture.
  return true;
}

// A bitmap header for segments that lost theirs: the picture's size, 8-bit
// palette pixels, the segments found.
RecordNode* InsertBitmapHeader(PictureCheck& c, const PictureFindings& f) {
  // Fields not set below stay zero. The sizes come from the findings, which earlier steps may have
  // replaced with those of an image header.
  std::uint8_t header[kBitmapHeaderLength] = {};
  PutU16(header, 0, SigGraphic);
  PutU32(header, 4, kBitmapHeaderLength);
  PutU16(header, kBitmapDestWidth, f.width);
  PutU16(header, kBitmapDestHeight, f.height);
  PutU16(header, kBitmapWidth, f.width);
  PutU16(header, kBitmapHeight, f.height);
  PutU16(header, 28, 8);
  PutU16(header, 30, 1);
  PutU16(header, 32, 8);
  PutU16(header, kBitmapSegments, static_cast<std::uint16_t>(f.bitmapSegments));
  PutU16(header, 36, 256);
  PutU16(header, 38, f.firstPattern != nullptr ? 64 : 0);
  // Placed directly before the first bitmap segment, the order IsStray in the picture cases also
  // accepts: a bitmap segment after its graphic record.
  return InsertPictureRecord(c.state, f.firstBitmap, header, sizeof header);
}

// F9c: the bitmap and metafile headers against their segments.
Status BitmapAndMetafile(PictureCheck& c, PictureFindings& f) {
  const char* p = MessagePrefix(c.state);
  RecordNode* bitmap = f.bitmap;
  if (bitmap != nullptr) {
    // A zero display size is filled from the bitmap's own size, here and in the graphic record
    // below. These fills are not counted as defects.
    if (WordAt(bitmap->data, bitmap->length, kBitmapDestWidth) == 0)
      SetWord(c.state, bitmap, kBitmapDestWidth, WordAt(bitmap->data, bitmap->length, kBitmapWidth));
    if (WordAt(bitmap->data, bitmap->length, kBitmapDestHeight) == 0)
      SetWord(c.state, bitmap, kBitmapDestHeight, WordAt(bitmap->data, bitmap->length, kBitmapHeight));
    if (f.graphic != nullptr) {
      if (WordAt(f.graphic->data, f.graphic->length, kPictureWidth) == 0)
        SetWord(c.state, f.graphic, kPictureWidth, WordAt(bitmap->data, bitmap->length, kBitmapWidth));
      if (WordAt(f.graphic->data, f.graphic->length, kPictureHeight) == 0)
        SetWord(c.state, f.graphic, kPictureHeight, WordAt(bitmap->data, bitmap->length, kBitmapHeight));
      SetWord(c.state, f.graphic, kPictureResize, 1);
    }
  }
  // Read once for the rest of the function. The local bitmap also stays null after a header is
  // inserted below, so the count check at the end is skipped for a new header.
  const std::uint32_t bitmapStated = bitmap != nullptr ? WordAt(bitmap->data, bitmap->length, kBitmapSegments) : 0;
  if (bitmap == nullptr || bitmapStated == f.bitmapSegments) {
    if (f.bitmapSegments != 0 && bitmap == nullptr) {
      // A first segment with no record before it gets no new header, but the defect is still
      // counted.
      if (f.firstBitmap->previous != nullptr) {
        f.bitmap = InsertBitmapHeader(c, f);
        // A metafile header with no segments would only compete with the rebuilt bitmap, so it is
        // removed.
        if (f.meta != nullptr && f.metaSegments == 0) {
          if (f.last == f.meta) f.last = f.meta->previous;
          RemovePictureRecord(c.state, f.meta);
          f.meta = nullptr;
        }
      }
      ++GraphicDefects(c.state);
    } else if (f.meta != nullptr && WordAt(f.meta->data, f.meta->length, kMetaHeaderSegments) != f.metaSegments) {
      ++GraphicDefects(c.state);
      const std::uint32_t stated = WordAt(f.meta->data, f.meta->length, kMetaHeaderSegments);
      if (f.metaSegments < stated && bitmap == nullptr) {
        SayDefect(c, true, "%s: Defect detected! %s Too few win meta segments at record #%ld. Scenario #7", p, c.unid,
                  static_cast<long>(c.firstNumber));
        // Nothing else can show the picture, so the header is set to the segments found and the
        // defect is reported as unfixable. The function still returns 0, not kPictureUnfixable.
        SetWord(c.state, f.meta, kMetaHeaderSegments, static_cast<std::uint16_t>(f.metaSegments));
        Unfixable(c);
        ReportDefect(c);
      } else if (f.metaSegments < stated) {
        // Reached only when the bitmap matches its header, so the incomplete metafile can be left
        // out, along with any image data.
        ClearDisplaySize(c.state, f);
        WritePicture(c, f, &ImageOrMetaData);
        if (f.graphic != nullptr)
          SayDefect(c, true,
                    "%s: Defect detected! %s Skipped extraneous win meta segments at record #%ld. Fixed (scenario #18b)",
                    p, c.unid, Number(f.graphic));
        c.faulty = true;
      } else {
        SayDefect(c, true,
                  "%s: Defect detected! %s Reset byte count plus bytes in win meta header at record #%ld. Attempted fix "
                  "for Scenario #8",
                  p, c.unid, static_cast<long>(c.firstNumber));
        // More segments than stated: the data is kept, and both segment and byte counts are raised
        // to what was found.
        ClearDisplaySize(c.state, f);
        SetWord(c.state, f.meta, kMetaHeaderSegments, static_cast<std::uint16_t>(f.metaSegments));
        SetLong(c.state, f.meta, kMetaHeaderSize, f.metaBytes);
        c.faulty = true;
      }
    }
  }
  if (bitmap == nullptr || bitmapStated == f.bitmapSegments) return 0;
  ++GraphicDefects(c.state);
  const std::uint32_t found = f.bitmapSegments;
  // Half the stated segments, rounded up, are enough to accept the found count. For 5 stated, (5 +
  // 1) / 2 = 3, so 3 found resets the header and 2 does not. A surplus passes as well, since it is
  // above half.
  if (found != 0 && bitmapStated != 0 && found >= (bitmapStated + 1) / 2) {
    SetWord(c.state, bitmap, kBitmapSegments, static_cast<std::uint16_t>(found));
    SayDefect(c, true, "%s: %s Reset seg count in bitmap header at record #%ld. Attempted fix for Scenario #16", p,
              c.unid, static_cast<long>(c.firstNumber));
    c.faulty = true;
    return 0;
  }
  // At mode 1 and below the mismatch is only marked, without a message or an unfixable status.
  if (c.mode <= 1) {
    c.faulty = true;
    return 0;
  }
  if (found < bitmapStated) {
    LogDefect(c, "%s: Defect detected! %s Too few bitmap segments at record #%ld. Presumed unfixable (scenario #12)",
              p, c.unid, static_cast<long>(c.firstNumber));
    Unfixable(c);
    ReportDefect(c);
    return kPictureUnfixable;
  }
  // A surplus gets this far only when the header states 0 segments, because any other surplus was
  // accepted above.
  SayDefect(c, true, "%s: %s Too many bitmap segments at record #%ld. Left untouched Scenario #13", p, c.unid,
            static_cast<long>(c.firstNumber));
  ReportDefect(c);
  c.faulty = true;
  return 0;
}

// F9d: the data still comes before its header (no header could be made
// for it). The picture is written as it stands.
void MisplacedData(PictureCheck& c) {
  // An earlier step may already have marked the picture faulty; in that case it is not counted a
  // second time.
  if (!c.faulty) ++GraphicDefects(c.state);
  if (c.mode > 1) {
    SayDefect(c, true, "%s: %s Faulty graphic at record #%ld. Fixed (scenario #21).", MessagePrefix(c.state), c.unid,
              static_cast<long>(c.firstNumber));
    ReportDefect(c);
  }
  c.faulty = true;
}

}  // namespace

// Runs the steps in a fixed order, each relying on findings the earlier ones corrected: graphic
// record, header order and type, metafile, then counts. Returns kPictureUnfixable when a step
// gives the picture up, otherwise 0. A 0 does not mean a sound picture: c.faulty, c.written and
// c.writeStatus tell the rest.
Status RepairPicture(PictureCheck& c, PictureFindings& f) {
  if (f.graphic == nullptr) {
    const Status status = MissingGraphic(c, f);
    if (status != 0 || c.writeStatus != 0) return status;
  } else if (f.header == nullptr && f.meta == nullptr && f.bitmap == nullptr && f.imageSegments == 0 &&
             f.metaSegments == 0 && f.bitmapSegments == 0) {
    // F2: an empty picture is dropped, its BEGIN and END with it.
    ++GraphicDefects(c.state);
    c.written = true;
    // With both BEGIN and END present the skip reaches the END, so neither is left behind alone.
    // Otherwise it stops at the graphic record.
    c.state->skipThrough = f.begin != nullptr && f.end != nullptr ? f.end->recordNumber : f.graphic->recordNumber;
    return 0;
  }
  if (f.header != nullptr && f.firstImage != nullptr && f.firstImageAt < f.headerAt) {
    const Status status = DataBeforeHeader(c, f);
    if (status != 0) return status;
  }
  if (HeaderFirst(f)) MatchHeaderToData(c, f);
  // Tested after the order and type steps, which need an existing header. A header made here is
  // complete, with its type and size read from the data.
  if (f.header == nullptr && f.imageSegments != 0) MissingHeader(c, f);
  if (f.secondHeader) {
    ++GraphicDefects(c.state);
    c.faulty = true;
    // Mode 0 stops at a second header, while other modes go on to the later steps. A second
    // extension ends the repair in any mode.
    if (c.mode == 0) return 0;
  }
  if (f.secondExtension) {
    ++GraphicDefects(c.state);
    c.faulty = true;
    return 0;
  }
  // Runs before the counts because ImageCounts asks whether metafile segments remain before it
  // gives up an image header that has no data.
  MetafileChecks(c, f);
  if (f.header != nullptr && f.firstImage != nullptr && !HeaderFirst(f)) {
    MisplacedData(c);
    return 0;
  }
  if (f.header != nullptr && f.extension == nullptr) {
    const Status status = ImageCounts(c, f);
    if (status == kPictureUnfixable) return status;
    // A status of 1 means ImageCounts has already written the picture. It becomes 0 here, and the
    // remaining steps must not run on it.
    if (status != 0) return 0;
  }
  if (ImageBytes(c, f)) return 0;
  return BitmapAndMetafile(c, f);
}

}  // namespace vorta
