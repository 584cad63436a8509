// The state of one EPUB export of a collection, shared by the package
// writer, the document pages and the tables of contents.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "collection/core/object/coll.h"
#include "richtext/chunk/html/chunk_html.h"

namespace vorta {

class KeldoRTItem;
struct ZipStorage;

// The collection as one EPUB package (`format` and `reserved` unused):
// true when the status word is 0 after the run. An extension of another
// export is refused with 1028 and 20017.
bool ExportCollectionToEpubFile(KeldoCollection* collection, const char* fileName, const char* format,
                                const char* options, std::uint16_t optionsLength, const void* reserved,
                                KeldoRTItem* frontPages, KeldoRTItem* endPages);

struct CollectionEntry;

// One page that was written into the package; only these are listed in
// the manifest, the spine and the tables of contents.
struct EpubPage {
  std::string unid;   // 32 upper-case hexadecimal digits
  std::string label;  // XML-safe
  std::uint16_t level = 0;
  bool link = false;
  const CollectionEntry* entry = nullptr;
};

// Assembles one generated text file and writes it into the archive in
// pieces, so no file needs to be held whole.
class EpubTextWriter {
 public:
  EpubTextWriter(ZipStorage* zip, const char* entry) : zip_(zip), entry_(entry) {}
  void Line(std::string_view text);
  void Close();

 private:
  void Flush(bool close);
  ZipStorage* zip_;
  std::string entry_;
  std::string text_;
  bool opened_ = false;
};

// One picture a page refers to: a graphic of a document written by the
// export (its entry name, "EPUB/images/..."), or an image resource named
// in a document (its name), with the database slot it came from.
struct EpubImageRecord {
  bool isImageResource = false;
  std::string name;
  std::uint16_t databaseSlot = 0;
};

struct EpubExportRun {
  KeldoCollection* collection = nullptr;
  std::string fileName;
  std::string options;  // the caller's text
  ZipStorage* zip = nullptr;

  bool includeToc = true;
  std::uint16_t tocPositionAfter = 0;
  std::uint32_t expandLevels = 1;
  bool threadMap = false;
  bool renderWithForm = true;
  bool exactForm = false;
  std::uint32_t reportInterval = 0;
  std::uint32_t pagesWritten = 0;
  bool stopped = false;  // a break ended the pages: no package is written
  std::string themeName;  // empty: the plain layout
  std::string databaseTitle;  // the first database's title, XML-safe

  PageIconUse icons;  // what the pages used
  bool linkIcons = false;  // a document holds a link: the four link icons go in
  std::vector<EpubImageRecord> images;
  std::string manifestExtra;  // the attachment pictures' manifest lines
  std::string packageId;  // the first entry's universal id, 32 digits
  std::vector<EpubPage> pages;
  bool frontPage = false, endPage = false;
  std::uint16_t firstLevel = 0;
  std::size_t categoryCount = 0;  // category pages, 0 for the flat form
  std::string coverFile;  // "cover.jpg" and so on, or "" without a cover
};

// An HTML text (a sort key) made XML-safe: named entities other than XML's
// five become numeric references, a bare "&" and markup are escaped.
std::string EpubKeyXml(std::string_view text);
// A label of at most 72 bytes: longer ones are cut on a character
// boundary to at most 70 bytes and given an ellipsis.
std::string EpubLabel(std::string_view xmlText);

// The option's value in UTF-8, as the package holds text and the system
// names files (options come in the platform set), or "" when it is absent.
std::string EpubOption(const EpubExportRun& run, const char* name, bool* present = nullptr);

// The item's graphics as image entries of the package, each listed in the
// run's images; `document` is the note the item shows.
void WriteEpubGraphics(EpubExportRun& run, KeldoRTItem* item, NoteHandle document);
// The image resources the item's records name, each added to `images`
// once per database slot; names given by a formula are evaluated against
// `document`. 0, or the status of a formula that could not be evaluated.
Status EvaluateRecordFormulas(KeldoRTItem* item, std::vector<EpubImageRecord>& images, std::uint16_t slot,
                              NoteHandle document);
// The manifest items of the run's images, and the image-resource files.
void WriteEpubImageItems(EpubTextWriter& w, const EpubExportRun& run);
void WriteEpubImageResources(EpubExportRun& run);

// Front and end pages, then one page per document of the collection.
void WriteEpubPages(EpubExportRun& run, KeldoRTItem* frontPages, KeldoRTItem* endPages);
// The number of category pages the package will hold: the categories of a
// categorised collection with a table of contents, else 0.
std::size_t EpubCategoryCount(const EpubExportRun& run);
// The category pages, the navigation document and the NCX.
void WriteEpubCategoryPages(EpubExportRun& run);
void WriteEpubNavigation(EpubExportRun& run);
void WriteEpubNcx(EpubExportRun& run);
std::string EpubTocTitle(const EpubExportRun& run);
// XML-safe.
std::string EpubBookTitle(const EpubExportRun& run, bool forNcx);
std::string EpubIdentifier(const EpubExportRun& run);

}  // namespace vorta
