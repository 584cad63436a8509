// The content of a database's image resource or file resource written as
// one entry of an archive being built: the image data of its "$ImageData",
// or the file data of its "$FileData", read through a temporary item.
#pragma once

#include "files/zip/zipstor.h"

namespace vorta {

struct KeldoSession;

// The resource `name` of the database "server!!path" as the deflated entry
// `entry` of `storage` (opened for writing). 0; 263 when the temporary item
// cannot be made; 1028 when the resource cannot be connected or read or
// holds no image (no file data); a failing write's status from the zip
// library, after which the entry may stay open until the next one.
ZipStatus ZipAddImageResource(KeldoSession* session, ZipStorage* storage, const char* entry, const char* server,
                              const char* path, const char* name);
ZipStatus ZipAddFileResource(KeldoSession* session, ZipStorage* storage, const char* entry, const char* server,
                             const char* path, const char* name);

}  // namespace vorta
