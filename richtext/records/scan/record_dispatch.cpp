// Record-run dispatch.
#include "richtext/records/scan/record_dispatch.h"

#include "foundation/base/le_bytes.h"
#include "richtext/records/scan/element_kind_table.h"
#include "richtext/records/scan/element_recognition.h"
#include "richtext/records/scan/scan_signatures.h"

namespace vorta {

namespace {

using R = ClauseRelation;
using K = ElementKind;

void Snapshot(ElementSpecClause* c, const RecordWalk& w) {
  c->hotspotDepthAtMatch = w.hotspotDepth;
  c->layerDepthAtMatch = w.layerDepth;
  c->tableDepthAtMatch = w.tableDepth;
  c->groupDepthAtMatch = w.groupDepth;
}

void Advance(RecordWalk* w, ElementSpecClause* c, bool resetNext) {
  w->lastSatisfiedClause = c;
  w->currentClause = c->chainNext;
  c->done = 0;
  c->insideOpen = 0;
  Snapshot(c, *w);
  if (resetNext && w->currentClause != nullptr) w->currentClause->occurrenceCount = 0;
}

void OpenElement(ElementSpecClause* c, const RecordWalk& w) {
  c->elementOpen = 1;
  Snapshot(c, w);
}

bool IsRowOrColumn(const ElementSpecClause* c) {
  return c != nullptr && (c->kind == K::Row || c->kind == K::Column);
}

// The level filter: whether a record lies deeper than the element of `c`
// (depths taken when it was matched), so that it must not end it.
bool Deeper(const ElementSpecClause& c, const std::uint8_t* record, std::uint16_t s, std::uint32_t length,
            const RecordWalk& w) {
  const std::uint16_t begun = s == SigBegin ? GroupSignatureOf(record, length) : 0;
  const std::uint16_t ended = s == SigEnd ? GroupSignatureOf(record, length) : 0;
  if (EndsLikeParagraph(c.kind) && LeavesContainerOf(c, s, w)) return false;
  if (c.kind != K::Graphic) {
    if (IsHotspotBeginSignature(s)) {
      if (c.hotspotDepthAtMatch != w.hotspotDepth - 1) return true;
    } else if ((IsHotspotEndSignature(s) && c.groupDepthAtMatch == w.groupDepth) || ended == SigHotspotEnd3) {
      if (c.hotspotDepthAtMatch - 1 != w.hotspotDepth && c.relation != R::Inside) return true;
    } else if (c.kind != K::PreSectionParagraph) {
      if (c.hotspotDepthAtMatch != w.hotspotDepth) return true;
      if (begun == SigLayer && c.layerDepthAtMatch != w.layerDepth - 1) return true;
      if (ended == SigLayer && c.layerDepthAtMatch == w.layerDepth) return true;
      if (c.layerDepthAtMatch < w.layerDepth) return true;
    }
  }
  if (IsTableBeginSignature(s)) return c.tableDepthAtMatch != w.tableDepth - 1;
  if (IsTableEndSignature(s) || IsTableEndSignature(ended)) return c.tableDepthAtMatch - 1 != w.tableDepth;
  return !IsParagraphKind(c.kind) && c.tableDepthAtMatch != w.tableDepth;
}

// Whether the record that ends a target is left unprocessed.
bool LastRecordLeftOut(const ElementSpecClause* c, std::uint16_t s, std::uint32_t endedBefore) {
  if (IsTableCellSignature(s)) return true;
  if (c == nullptr) return false;
  if (s == SigTextRun && c->kind == K::StylizedText) return true;
  if (c->kind == K::Graphic) {
    if (s == SigPicture) return true;  // a new graphic: nothing started here yet
    const bool outside = s < 149 || s > 160;
    return outside && !(s == SigEnd && endedBefore == 0);
  }
  if (IsParagraphKind(c->kind)) {
    return s == SigParagraph || IsTableCellSignature(s) || IsTableEndSignature(s) || s == SigTableExtension ||
           IsTableBeginSignature(s);
  }
  return false;
}

// The last clause while its target is open (every clause satisfied), when
// it contains elements that end like paragraphs; else null. Its target
// ends only at a record of ParagraphEndsAt, a span or the close of the
// hotspot or layer it lies in (LeavesContainerOf): the back-off pass
// tests this clause first and stops when it does not end, and
// MatchClauseEnd of these kinds answers 1 nowhere else.
ElementSpecClause* OpenParagraphClause(const RecordWalk& w) {
  ElementSpecClause* c = w.paragraphClause;
  if (c == nullptr || w.currentClause != nullptr || w.targetActive == 0 || w.lastSatisfiedClause != c) return nullptr;
  return c;
}

struct Record {
  const std::uint8_t* data;
  std::uint16_t sig;
  std::uint32_t length;
  std::uint16_t prev;
};

// The forward pass: walks the chain on as elements start. Returns true
// when the step is over (its status in *status).
bool ForwardPass(RecordWalk* w, const Record& r, bool& advanced, Status* status) {
  while (true) {
    ElementSpecClause* c = w->currentClause;
    if (c == nullptr || c->done != 0) return false;
    std::uint32_t single = 0;
    switch (c->relation) {
      case R::Contains:
      case R::Inside: {
        if (MatchClauseStart(c, r.data, r.sig, r.prev, &single, w) == 0) {
          if (IsTableCellSignature(r.sig) && IsRowOrColumn(c) && IsRowOrColumn(w->lastSatisfiedClause)) {
            w->currentClause = c->chainPrev;
            w->lastSatisfiedClause = c->chainPrev != nullptr ? c->chainPrev->chainPrev : nullptr;
          }
          return false;
        }
        if (single != 0 && c->chainNext == nullptr && w->targetActive == 0) {
          w->targetActive = 1;
          Status st = CallInsertBefore(w, r.data, r.sig, r.length);
          if (st == 0) st = CallProcess(w, r.data, r.sig, r.length);
          if (st == 0) st = CallInsertAfter(w, r.data, r.sig, r.length);
          w->recordHandled = 1;
          w->targetActive = 0;
          if (w->singleElement != 0) w->stopDispatch = 1;
          *status = st;
          return true;
        }
        Advance(w, c, c->rangeStart[0] != 0);
        advanced = true;
        break;
      }
      case R::Outside: {
        if (c->elementOpen != 0) {
          // Inside an element that is left out: look for its end.
          std::uint32_t counted = 0;
          std::uint32_t before = 0;
          if (Deeper(*c, r.data, r.sig, r.length, *w) ||
              MatchClauseEnd(c, r.data, r.sig, r.prev, &counted, &before, 0, w) == 0)
            return false;
          c->elementOpen = 0;
          if (before == 0) {
            c->resumeAt = w->recordOrdinal + 1;
            return false;
          }
          break;  // the record after the element: test it afresh
        }
        const std::uint32_t match = MatchClauseStart(c, r.data, r.sig, r.prev, &single, w);
        if (match == 0) {
          Advance(w, c, true);
          advanced = true;
          break;
        }
        if (single != 0) c->resumeAt = w->recordOrdinal + 1;
        else OpenElement(c, *w);
        return false;
      }
      case R::Before:
        if ((c->kind == K::Record || IsParagraphKind(c->kind)) && c->rangeCount >= 1 && c->rangeStart[0] == 1) {
          *status = 0;
          return true;
        }
        Advance(w, c, true);
        advanced = true;
        break;
      case R::After: {
        std::uint32_t started = 0;
        if (c->elementOpen == 0) {
          const std::uint32_t match = MatchClauseStart(c, r.data, r.sig, r.prev, &single, w);
          if (match == 0) return false;  // no element of the clause has started: nothing ends
          if (single != 0) {
            c->resumeAt = w->recordOrdinal + 1;
            return false;
          }
          OpenElement(c, *w);
          started = 1;
        }
        std::uint32_t counted = 0;
        std::uint32_t before = 0;
        if (Deeper(*c, r.data, r.sig, r.length, *w) ||
            MatchClauseEnd(c, r.data, r.sig, r.prev, &counted, &before, started, w) == 0)
          return false;
        c->elementOpen = 0;
        if (before == 0) {
          c->resumeAt = w->recordOrdinal + 1;
          return false;
        }
        Advance(w, c, true);
        advanced = true;
        break;
      }
      case R::StartsWith:
        if (MatchClauseStart(c, r.data, r.sig, r.prev, &single, w) == 0) return false;
        Advance(w, c, true);
        advanced = true;
        break;
      case R::Everything:
      case R::EndsWith:
      default:
        Advance(w, c, true);
        advanced = true;
        break;
    }
  }
}

struct BackOff {
  std::uint32_t count = 0;
  ElementSpecClause* ended = nullptr;  // the innermost clause whose element ended here
  std::uint32_t endedBefore = 0;
};

void NoteEnd(BackOff& b, ElementSpecClause* c, std::uint32_t before) {
  ++b.count;
  if (b.ended == nullptr) {
    b.ended = c;
    b.endedBefore = before;
  }
}

// The back-off pass: from the last satisfied clause backward, as elements end.
Status BackOffPass(RecordWalk* w, const Record& r, BackOff& b) {
  ElementSpecClause* c = w->lastSatisfiedClause;
  while (c != nullptr) {
    std::uint32_t single = 0;
    std::uint32_t counted = 0;
    std::uint32_t before = 0;
    switch (c->relation) {
      case R::Everything:
      case R::After:
      case R::StartsWith:
        c = c->chainPrev;
        continue;
      case R::Contains:
      case R::Inside: {
        if (MatchClauseEnd(c, r.data, r.sig, r.prev, &counted, &before, 0, w) == 0) return 0;
        NoteEnd(b, c, before);
        w->currentClause = c;
        w->lastSatisfiedClause = c->chainPrev;
        ElementSpecClause* row = c->chainPrev;
        if (IsTableCellSignature(r.sig) && c->kind == K::Column && row != nullptr && row->kind == K::Row &&
            row->chainNext == c) {
          ++b.count;
          w->currentClause = row;
          w->lastSatisfiedClause = row->chainPrev;
        }
        if (before != 0 && w->targetActive != 0) {
          const Status st = CallInsertAfter(w, r.data, r.sig, r.length);
          w->targetActive = 0;
          if (w->singleElement != 0) w->stopDispatch = 1;
          if (st != 0) return st;
        }
        ElementSpecClause* now = w->currentClause;
        if (now->relation == R::Contains && now->chainPrev != nullptr && now->chainPrev->relation == R::Inside &&
            now->chainPrev->kind == now->kind)
          return 0;
        if (now->kind == K::Table && IsTableEndSignature(r.sig)) return 0;
        c = now->chainPrev;
        continue;
      }
      case R::Outside:
      case R::Before:
        if (MatchClauseStart(c, r.data, r.sig, r.prev, &single, w) == 0) return 0;
        NoteEnd(b, c, 0);
        w->currentClause = c;
        w->lastSatisfiedClause = c->chainPrev;
        if (c->relation == R::Before) {
          c->done = 1;
          if (c->chainPrev != nullptr) c->chainPrev->done = 1;
        } else if (single == 0) {
          OpenElement(c, *w);  // left out whole, up to its end
        }
        return 0;
      case R::EndsWith: {
        bool end = false;
        std::uint32_t started = 0;
        if (c->elementOpen == 0) {
          const std::uint32_t match = MatchClauseStart(c, r.data, r.sig, r.prev, &single, w);
          if (match != 0 && single != 0) {
            end = true;
          } else if (match != 0) {
            OpenElement(c, *w);
            started = 1;
          }
        }
        if (!end && c->elementOpen != 0 && !Deeper(*c, r.data, r.sig, r.length, *w))
          end = MatchClauseEnd(c, r.data, r.sig, r.prev, &counted, &before, started, w) != 0;
        if (!end) return 0;
        NoteEnd(b, c, before);
        w->currentClause = c;
        w->lastSatisfiedClause = c->chainPrev;
        c->done = 1;
        c->insideOpen = 0;
        c->elementOpen = 0;
        if (c->chainPrev != nullptr) c->chainPrev->done = 1;
        return 0;
      }
      default:
        return 0;
    }
  }
  return 0;
}

// The re-entry: a cell, a StylizedText run, a graphic or a paragraph
// record that ended one element may start the next at once.
Status ReEnter(RecordWalk* w, const Record& r) {
  while (ElementSpecClause* c = w->currentClause) {
    std::uint32_t single = 0;
    std::uint32_t counted = 0;
    std::uint32_t before = 0;
    bool go = false;
    switch (c->relation) {
      case R::Everything:
        go = true;
        break;
      case R::Contains:
      case R::Inside:
      case R::StartsWith:
        go = MatchClauseStart(c, r.data, r.sig, r.prev, &single, w) != 0;
        if (go && IsTableCellSignature(r.sig) && c->kind == K::Row && c->chainNext != nullptr &&
            c->chainNext->kind == K::Column)
          go = MatchClauseStart(c->chainNext, r.data, r.sig, r.prev, &single, w) != 0;
        if (go) w->recordHandled = 0;
        break;
      case R::Outside:
      case R::After: {
        const std::uint32_t match = MatchClauseStart(c, r.data, r.sig, r.prev, &single, w);
        go = MatchClauseEnd(c, r.data, r.sig, r.prev, &counted, &before, match, w) != 0;
        break;
      }
      default:
        break;
    }
    if (!go) break;
    Advance(w, c, false);
  }
  if (w->currentClause == nullptr && w->targetActive == 0) {
    w->targetActive = 1;
    return CallInsertBefore(w, r.data, r.sig, r.length);
  }
  return 0;
}

// A paragraph record while the target of a lone clause of OpenParagraphClause
// is open, as in "Paragraph *": the general passes' steps at it, without
// their tests for other relations, kinds and chains. For this record Deeper
// comes down to the hotspot and layer depths, and MatchClauseEnd to the
// group test; when both pass, the element ends before the record, and the
// re-entry may start the next one at it.
static_assert(!IsHotspotBeginSignature(SigParagraph) && !IsHotspotEndSignature(SigParagraph) &&
              SigParagraph != SigBegin && SigParagraph != SigEnd && !IsTableBeginSignature(SigParagraph) &&
              !IsTableEndSignature(SigParagraph) && ParagraphEndsAt(SigParagraph, 0));
static_assert(!IsTextKind(K::Paragraph) && !IsTextKind(K::ParagraphList) && !IsTextKind(K::TextParagraph) &&
              !IsTextKind(K::BulletList) && !IsTextKind(K::NumberList));
bool ParagraphSeam(RecordWalk* w, const Record& r, ElementSpecClause* c, Status* status) {
  const ElementKindDescriptor* d = DescriptorOfKind(c->kind);
  if (d == nullptr || d->endMarkers[0] != nullptr) return false;  // the general passes decide
  *status = 0;
  if (c->hotspotDepthAtMatch != w->hotspotDepth || c->layerDepthAtMatch < w->layerDepth) return true;
  const std::uint16_t top = GroupTop(*w);
  if (top != 0 && SignatureIn(d->start, top)) return true;
  w->currentClause = c;
  w->lastSatisfiedClause = nullptr;
  *status = CallInsertAfter(w, r.data, r.sig, r.length);
  w->targetActive = 0;
  if (w->singleElement != 0) w->stopDispatch = 1;
  if (*status != 0 || w->stopDispatch != 0) return true;
  // The re-entry with the one clause. A start the engine knows of passes
  // the start test, which has no effect then but its count.
  std::uint32_t single = 0;
  if (w->startKnown != 0 && d->ordinalByte == 0) ++c->occurrenceCount;
  else if (MatchClauseStart(c, r.data, r.sig, r.prev, &single, w) == 0) return true;
  w->recordHandled = 0;
  Advance(w, c, false);
  w->targetActive = 1;
  *status = CallInsertBefore(w, r.data, r.sig, r.length);
  return true;
}

// The passes of a record that may change the walk.
[[gnu::noinline]] Status DispatchStep(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                                      RecordWalk* w) {
  const Record r{record, signature, length, w->previousSignature};
  if (ElementSpecClause* open = OpenParagraphClause(*w)) {
    // Nothing else can change while such a target is open.
    if (!ParagraphEndsAt(signature, r.prev) && signature != SigSpan && !LeavesContainerOf(*open, signature, *w))
      return 0;
    Status status = 0;
    if (signature == SigParagraph && open->chainPrev == nullptr && ParagraphSeam(w, r, open, &status)) return status;
  }
  bool advanced = false;

  // A waiting clause goes on at this record. An Outside clause tests it
  // afresh, since another element to leave out may follow at once.
  if (ElementSpecClause* c = w->currentClause; c != nullptr && c->resumeAt != 0 && c->resumeAt == w->recordOrdinal) {
    c->resumeAt = 0;
    if (c->relation != R::Outside) {
      Advance(w, c, true);
      advanced = true;
    }
  }

  // The item's first paragraph has no paragraph record of its own.
  if (ElementSpecClause* c = w->currentClause; c != nullptr && IsParagraphKind(c->kind) &&
                                               w->currentNode->previous == nullptr && signature != SigParagraph) {
    if (c->relation == R::Before && c->rangeStart[0] > 1) c->occurrenceCount = 1;
  }
  // An element of an Ends With clause may begin with the first record,
  // which its back-off pass never sees.
  if (ElementSpecClause* c = w->currentClause;
      c != nullptr && c->relation == R::EndsWith && w->currentNode->previous == nullptr && c->done == 0) {
    std::uint32_t single = 0;
    if (MatchClauseStart(c, record, signature, r.prev, &single, w) != 0 && single == 0) OpenElement(c, *w);
  }

  Status status = 0;
  if (ForwardPass(w, r, advanced, &status)) return status;

  if (w->currentClause == nullptr && w->targetActive == 0) {
    w->targetActive = 1;
    return CallInsertBefore(w, record, signature, length);
  }
  if (advanced) return 0;

  ElementSpecClause* last = w->lastSatisfiedClause;
  if (last != nullptr && (last->relation == R::Contains || last->relation == R::Inside) &&
      Deeper(*last, record, signature, length, *w))
    return 0;

  BackOff b;
  status = BackOffPass(w, r, b);
  if (status != 0) return status;

  if (b.count != 0 && w->targetActive != 0) {
    ElementSpecClause* now = w->currentClause;
    if (IsTableEndSignature(signature) && b.count > 1) {
      // The table's end closes the target without being processed.
    } else if (now != nullptr &&
               (now->relation == R::Inside || now->relation == R::Before || now->relation == R::Outside)) {
      status = CallInsertAfter(w, record, signature, length);
      w->targetActive = 0;
    } else if (!LastRecordLeftOut(b.ended != nullptr ? b.ended : now, signature, b.endedBefore)) {
      status = CallProcess(w, record, signature, length);
      w->recordHandled = 1;
    }
    if (status == 0 && w->targetActive != 0) status = CallInsertAfter(w, record, signature, length);
    w->targetActive = 0;
    if (w->singleElement != 0) w->stopDispatch = 1;
    if (status != 0) return status;
  }

  // A paragraph record that ends one paragraph starts the next: without
  // this, "Paragraph *" would select every other paragraph.
  const ElementSpecClause* now = w->currentClause;
  const bool reEnter = b.count != 0 && (IsTableCellSignature(signature) ||
                                        (now != nullptr && signature == SigTextRun && now->kind == K::StylizedText) ||
                                        (now != nullptr && signature == SigPicture && now->kind == K::Graphic) ||
                                        (now != nullptr && signature == SigParagraph && IsParagraphKind(now->kind)));
  if (reEnter && w->stopDispatch == 0) return ReEnter(w, r);
  return 0;
}

}  // namespace

bool TargetOpenForGood(const RecordWalk& w) {
  if (w.currentClause != nullptr || w.targetActive == 0) return false;
  for (const ElementSpecClause* c = w.lastSatisfiedClause; c != nullptr; c = c->chainPrev)
    if (c->relation != R::Everything && c->relation != R::After && c->relation != R::StartsWith) return false;
  return true;
}

Status DispatchRecordByPosition(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                                RecordWalk* walk) {
  if (walk == nullptr || walk->currentNode == nullptr) return st::kBadArgument;
  if (TargetOpenForGood(*walk)) return 0;
  return DispatchStep(record, signature, length, walk);
}

Status FinishRecordWalk(RecordWalk* walk, const std::uint8_t* record, std::uint16_t signature, std::uint32_t length) {
  if (walk == nullptr || walk->targetActive == 0) return 0;
  walk->targetActive = 0;
  return CallInsertAfter(walk, record, signature, length);
}

}  // namespace vorta
