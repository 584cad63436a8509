/*
 * Points an item in MIME form at a copy of its note, converts it there, and puts the saved state
 * back on destruction. The constructor sets item_ only once the font table and the copy exist, and
 * the destructor takes a null item_ to mean that at most a copy needs closing. The destructor
 * writes into the item, so the item must outlive this object.
 */
#include "richtext/item/connect/mime_reading.h"

#include <new>

#include "platform/store/core/note.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"
#include "script/session/rsx_base.h"

namespace vorta {

MimeAsRichText::MimeAsRichText(KeldoRTItem* item) {
  if (item == nullptr || item->state == nullptr || item->state->containerType != kContainerMime) return;
  fonts_.reset(new (std::nothrow) FontTable(item->state->fontTable));
  if (fonts_ == nullptr) {
    status_ = lib::kNoMemory;
    return;
  }
  if (const Status copied = NoteCopy(item->noteHandle, &copy_); copied != 0) {
    status_ = copied;
    return;
  }
  item_ = item;
  note_ = item->noteHandle;
  defaultChunk_ = item->defaultChunk;
  connected_ = item->isConnected;
  // The conversion makes a default chunk of its own; the script's stays.
  item->defaultChunk = nullptr;
  item->noteHandle = copy_;
  // A failure here still leaves item_ set, so the destructor undoes the swap just as after a
  // success.
  status_ = ConvertConnectedMime(item);
}

MimeAsRichText::~MimeAsRichText() {
  if (item_ == nullptr) {
    if (copy_ != 0) NoteClose(copy_);
    return;
  }
  ItemStateBlock* state = item_->state;
  // The records read from the copy go with it, and every walk over them.
  DropCachedRecords(item_);
  if (state->savedWalk != nullptr && state->freeSavedWalk != nullptr) state->freeSavedWalk(state->savedWalk);
  state->savedWalk = nullptr;
  if (state->tailCheckpoints != nullptr && state->freeTailCheckpoints != nullptr)
    state->freeTailCheckpoints(state->tailCheckpoints);
  state->tailCheckpoints = nullptr;
  if (RSXBase* made = ChunkObject(item_->defaultChunk); made != nullptr) made->Destroy(1);
  item_->defaultChunk = defaultChunk_;
  state->fontTable = *fonts_;
  // Set outright, since the constructor goes past its first test only for this type.
  state->containerType = kContainerMime;
  item_->isConnected = connected_;
  item_->noteHandle = note_;
  NoteClose(copy_);
}

}  // namespace vorta
