// richtext/item/services/:
// What the session and the layers above do through temporary items: the
// batch run over a note's rich-text fields (BatchBackend), and a database's
// image and file resources read, written to files, encoded, measured,
// digested or written into an archive. Its CMakeLists.txt also defines
// vorta_rtitem, every library of the item in one name.
//
// The picture of an image resource of a database ("$ImageData" of its
// design note, read through a temporary item): written to a file, encoded
// as base64, measured as base64 and digested.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;

// The image of the resource `name` of the database "server!!path" to a
// new file. 0; 263 without memory; 1028 no resource, no image, or a file
// that cannot be created (nothing is left open on any path).
Status SaveImageResourceToFile(KeldoSession* session, const char* server, const char* path, const char* name,
                               const char* file);

// The prefix and the base64 text of the resource's image. With a file the
// text goes there (after the prefix) and the result is null; *size gets
// the text's length. Without one the result is a new buffer holding the
// prefix and the text: from the session's tracked memory (KeldoFree), or,
// when `heapFlag` is given and the length with 512 and the prefix reaches
// 64,894, from the heap (std::free) with *heapFlag 1. Null on any failure
// (size untouched).
char* ImageResourceToBase64(KeldoSession* session, DbHandle db, const char* name, std::FILE* file,
                            std::uint32_t* size, std::uint32_t* heapFlag, const char* prefix, std::uint16_t mode,
                            std::uint32_t lineBreaks);

// The base64 length of the resource's image; 0 on any failure.
std::uint32_t ImageResourceBase64Length(KeldoSession* session, DbHandle db, const char* name, std::uint16_t mode,
                                        std::uint32_t lineBreaks);

// The MD5 digest text of the resource's image (kMd5TextSize bytes). 0;
// 257 without a name; the platform status when the resource cannot be
// found or opened; 546 when its records cannot be read or hold no image.
Status Md5OfImageResource(KeldoSession* session, DbHandle db, const char* name, char* out);

}  // namespace vorta
