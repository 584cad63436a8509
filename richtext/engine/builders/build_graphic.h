// The graphic builders: pictures whose image data is not in the picture.
//
// BuildGraphicRecords (AppendResource, InsertResource, a table cell's
// BackgroundImage=, images of imported markup) writes, for class 19 only,
// a picture group that refers to an image resource by name (the name cut
// at its last "?", else its last "!"), or with MakeInLine=Yes the
// resource's own records placed inline; in background mode a background
// reference and its repeat mode instead. Options: MakeInLine=, WrapText=,
// ImageType=, ImageWidth=, ImageHeight=, GraphicWidth=, GraphicHeight=,
// AltText=, the Border... keys, Caption=, CaptionPosition=, CaptionFont=,
// FilePath=, ReplicaID=, BackgroundStorage=, Repeat=, ImageHTMLID= ...
// ImageHTMLName= (quoted). Width and height 0 and null texts are not
// given.
//
// BuildLinkedImageRecords (AppendGraphic, InsertGraphic, linked images of
// imported markup) writes a picture whose data is at a URL (kind 2) or in
// an attachment of the note (any other kind): picture, storage link
// (LoadType=Deferred or another value), graphic size (ImageWidth=,
// ImageHeight=), AltText=, Caption=, WrapText=, ImageHTML... and Border
// options.
//
// Each returns 0 (also for a class other than 19), lib::kRefused for texts
// longer than their records hold (nothing written), or the first failing
// status of the writer.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

struct OperationState;

Status BuildGraphicRecords(std::uint16_t type, std::uint16_t resourceClass, const char* name, const char* options,
                           std::uint32_t background, OperationState* state, std::uint16_t width,
                           std::uint16_t height, const char* altText, const char* wrap, const char* hspace,
                           const char* vspace, const char* border);
Status BuildLinkedImageRecords(std::uint16_t kind, const char* name, const char* options, OperationState* state);

}  // namespace vorta
