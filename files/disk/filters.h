// The installation's conversion filters: finding one for a file or by
// name, running an import filter over an image file, rebuilding the JPEG
// and GIF filters' output so that it holds the image file's own bytes,
// running a filter for an export, writing an item as a CD file, and
// fetching remote image bytes.
//
// Filters are listed in the settings "EDITIMP<n>" and "EDITEXP<n>" (n
// 1-99): "name,flags,module,entry point,extension,...". An entry without
// its fourth comma is passed over.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;

constexpr std::uint32_t kFilterFontId = 0x0A000001;  // face 1, 10 points
constexpr char kConvertedCdFile[] = "CONVRTED.CD";

// 1 when a filter is found, with its module path and entry point copied
// out; 0 otherwise (outputs emptied). By extension (`byName` false): the
// text from the file name's last "." (at most 15 characters) must equal
// one of the entry's extension fields, without regard to case; a name
// without "." finds nothing. By name: the text must equal the entry's
// name or module field. An entry whose fields do not fit the outputs is
// passed over.
std::uint32_t FindConversionFilter(KeldoSession* session, const char* name, char* modulePath,
                                   std::size_t moduleCapacity, char* entryPoint, std::size_t entryCapacity,
                                   bool import, bool byName);

// Runs the import filter over `path`; the CD file it wrote is named in
// `outFile`. With `nativeImages`, the output of the JPEG ("IJPEG") and
// GIF ("IGIF") filters is rebuilt as kConvertedCdFile, which then replaces
// it. A failing filter's status text is logged and the status returned.
Status ConvertImageWithImportFilter(KeldoSession* session, const char* path, const char* modulePath,
                                    const char* entryPoint, char* outFile, std::size_t outCapacity,
                                    bool nativeImages, const char* workFile);

// The filter's CD file with its bitmap replaced by the image file in image
// records: the header and graphic record (version 2) kept, an image header
// of the bitmap's size, then segments of 10,240 bytes. 0; 65535 the image
// file is missing or empty; 1028 a CD file cannot be opened or created;
// 257 the filter's file does not start with a graphic and a bitmap header.
Status RebuildConvertedCdFile(const char* imagePath, const char* filterFile, const char* newFile,
                              std::uint16_t imageType);

// Runs a filter over `path` (an export's target) with `workFile` as its CD
// file; the file it read or wrote is named in `outFile`. A failure is
// logged with the names involved and returned.
Status RunImportFilter(KeldoSession* session, const char* path, const char* modulePath, const char* entryPoint,
                       char* outFile, std::size_t outCapacity, const char* workFile);

// The note's "$Fonts" and every item named `itemName`, without their type
// words, after the file header 1, 0. 0; 257 for a value that is not rich
// text (*itemNotRichText set when it is the item's own, not "$Fonts");
// 65535 when the file cannot be created (the file services' status when they
// refuse the name); st::kIoError for a failed write;
// another item status. A failed file is removed.
Status WriteRichTextToCdFile(NoteHandle note, const char* itemName, const char* path, bool* itemNotRichText);

// The URL's bytes appended to the named text buffer "RemoteImage": 0, or
// the fetch's failing status.
Status FetchRemoteImage(KeldoSession* session, const char* url);

}  // namespace vorta
