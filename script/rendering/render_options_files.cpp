// ParseRenderOptions, second half: images, attachments, file naming,
// directories, URL directories, links, graphics and command texts.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/data/database.h"
#include "foundation/base/copy_cut.h"
#include "files/disk/disk_dirs.h"
#include "foundation/base/logging.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/os/os_path.h"
#include "platform/text/ascii_case.h"
#include "script/classes/error_table.h"
#include "script/rendering/file_url.h"
#include "script/rendering/render_context.h"
#include "script/rendering/render_reader.h"

namespace vorta {
namespace {

constexpr std::size_t kUrlCapacity = kOptionValueMax + 16;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

const char* LastSeparator(const char* text) {
  const char* last = nullptr;
  for (const char* p = text; *p != '\0'; ++p)
    if (IsSeparator(*p)) last = p;
  return last;
}

// The value just read, through PathToFileUrl, into `out`.
void UrlOfValue(const RenderReader& r, char* out) {
  CopyCut(out, kUrlCapacity, r.value());
  PathToFileUrl(out, kUrlCapacity);
}

void ReadHandling(const RenderReader& r) {
  RenderContext* c = r.context;
  if (r.text("AttachmentHandling=")) {
    const char* v = r.value();
    c->attachmentHandling = AsciiContainsNoCase(v, "IGNORE") ? attachment_handling::kIgnore
                            : AsciiContainsNoCase(v, "DISK") ? attachment_handling::kDisk
                            : AsciiContainsNoCase(v, "NAME") ? attachment_handling::kByName
                            : AsciiContainsNoCase(v, "REF")  ? attachment_handling::kByReference
                                                        : attachment_handling::kDefault;
  }
  if (r.text("ImageHandling=")) {
    const char* v = r.value();
    c->imageHandling = AsciiContainsNoCase(v, "IGNORE")     ? image_handling::kIgnore
                       : AsciiContainsNoCase(v, "DISK")     ? image_handling::kDisk
                       : AsciiContainsNoCase(v, "RESOURCE") ? image_handling::kResource
                                                       : image_handling::kDefault;
  }
}

bool ImagesOut(const RenderContext* c) {
  return c->imageHandling == image_handling::kDisk || c->imageHandling == image_handling::kResource;
}

// Step 50: how written images and attachments are named.
void ReadFileNaming(const RenderReader& r) {
  RenderContext* c = r.context;
  if (r.text("MD5AsName=")) {
    if (AsciiEqualNoCase(r.value(), "Yes")) {
      c->flags6 |= rf6::kImageMd5Name | rf6::kAttachmentMd5Name;
      c->flags7 &= ~(rf7::kImageUnidFolder | rf7::kImageUnidPrefix | rf7::kAttachmentUnidFolder |
                     rf7::kAttachmentUnidPrefix);
    } else if (AsciiEqualNoCase(r.value(), "No")) {
      c->flags6 &= ~(rf6::kImageMd5Name | rf6::kAttachmentMd5Name);
    }
    return;
  }
  constexpr std::uint32_t kFolders = rf7::kImageUnidFolder | rf7::kAttachmentUnidFolder;
  constexpr std::uint32_t kPrefixes = rf7::kImageUnidPrefix | rf7::kAttachmentUnidPrefix;
  if (r.text("UNIDAsFolder=")) {
    if (AsciiEqualNoCase(r.value(), "Yes")) c->flags7 = (c->flags7 | kFolders) & ~kPrefixes;
    else if (AsciiEqualNoCase(r.value(), "No")) c->flags7 &= ~kFolders;
    return;
  }
  if (r.text("UNIDAsPrefix=")) {
    if (AsciiEqualNoCase(r.value(), "Yes")) c->flags7 = (c->flags7 | kPrefixes) & ~kFolders;
    else if (AsciiEqualNoCase(r.value(), "No")) c->flags7 &= ~kPrefixes;
    return;
  }
  r.flag("ImageMD5AsName=", c->flags6, rf6::kImageMd5Name);
  if ((c->flags6 & rf6::kImageMd5Name) != 0) {
    c->flags7 &= ~(rf7::kImageUnidPrefix | rf7::kImageUnidFolder);
  } else {
    r.flag("ImageUNIDFldAsFolder=", c->flags7, rf7::kImageUnidField);
    if ((c->flags7 & rf7::kImageUnidField) != 0) {
      c->flags7 = (c->flags7 | rf7::kImageUnidFolder) & ~rf7::kImageUnidPrefix;
    } else {
      r.flag("ImageUNIDAsFolder=", c->flags7, rf7::kImageUnidFolder);
      if ((c->flags7 & rf7::kImageUnidFolder) != 0) {
        c->flags7 &= ~rf7::kImageUnidPrefix;
      } else {
        r.flag("ImageUNIDAsPrefix=", c->flags7, rf7::kImageUnidPrefix);
        if ((c->flags7 & rf7::kImageUnidPrefix) != 0) c->flags7 &= ~rf7::kImageUnidFolder;
      }
    }
  }
  r.flag("AttachmentMD5AsName=", c->flags6, rf6::kAttachmentMd5Name);
  if ((c->flags6 & rf6::kAttachmentMd5Name) != 0) {
    c->flags7 &= ~(rf7::kAttachmentUnidPrefix | rf7::kAttachmentUnidFolder);
  } else {
    r.flag("AttachmentUNIDFldAsFolder=", c->flags7, rf7::kAttachmentUnidField);
    if ((c->flags7 & rf7::kAttachmentUnidField) != 0) {
      c->flags7 = (c->flags7 | rf7::kAttachmentUnidFolder) & ~rf7::kAttachmentUnidPrefix;
    } else {
      r.flag("AttachmentUNIDAsFolder=", c->flags7, rf7::kAttachmentUnidFolder);
      if ((c->flags7 & rf7::kAttachmentUnidFolder) != 0) {
        c->flags7 &= ~rf7::kAttachmentUnidPrefix;
      } else {
        r.flag("AttachmentUNIDAsPrefix=", c->flags7, rf7::kAttachmentUnidPrefix);
        if ((c->flags7 & rf7::kAttachmentUnidPrefix) != 0) c->flags7 &= ~rf7::kAttachmentUnidFolder;
      }
    }
  }
}

void ReadDataImages(const RenderReader& r) {
  RenderContext* c = r.context;
  if (!r.nonEmpty("DataImages=")) return;
  const char* v = r.value();
  if (AsciiEqualNoCase(v, "Yes")) c->dataImageLimit = 8192;
  else if (AsciiStartsWithNoCase(v, "Max")) c->dataImageLimit = kDataImagesNoLimit;
  else if (!AsciiEqualNoCase(v, "No")) {
    const std::uint32_t n = LeadingNumber(v);
    c->dataImageLimit = n < 256 ? 256 : n;
  }
}

// The way from the folder of the page being written to `directory`, as a
// relative URL: a page whose files go to a directory named apart from it
// links them where they are. Nothing when the page is no file or a name
// does not map.
void PageRelativeUrl(const RenderReader& r, const char* directory, char* url) {
  if (r.toFile == 0 || r.fileName == nullptr || r.fileName[0] == '\0' || directory == nullptr) return;
  const char* last = LastSeparator(r.fileName);
  const std::string folder = last != nullptr ? std::string(r.fileName, last) : std::string(".");
  std::string page, target;
  if (OsMapPath(folder, &page) != 0 || OsMapPath(directory, &target) != 0) return;
  const std::filesystem::path way = std::filesystem::path(target).lexically_relative(page);
  if (way.empty()) return;
  CopyCut(url, kUrlCapacity, way == "." ? "" : way.generic_string().c_str());
  PathToFileUrl(url, kUrlCapacity);
}

// A directory keyword's value less one trailing separator, else the base
// path name, stored; false when the copy failed.
bool StoreDirectory(const RenderReader& r, const char* name, char*& slot, bool always) {
  char directory[kUrlCapacity];
  if (r.nonEmpty(name)) {
    CopyCut(directory, sizeof directory, r.value());
    DropTrailingSeparator(directory);
  } else {
    CopyCut(directory, sizeof directory, r.context->basePath);
  }
  if (!always && directory[0] == '\0') return true;
  return r.store(slot, directory);
}

void ReadPageSettings(const RenderReader& r) {
  RenderContext* c = r.context;
  c->includeToc = !(r.text("IncludeTOC=") && AsciiEqualNoCase(r.value(), "No"));
  r.release(c->collectionPrefix);
  if (r.text("CollectionPrefix=")) c->collectionPrefix = KeldoStrDup(r.session, __LINE__, __FILE_NAME__, r.value(), 0);
  const bool epub = (c->flags5 & rf5::kEpubPage) != 0;
  if (r.text("Extension=")) CopyCut(c->extension, sizeof c->extension, r.value()[0] == '\0' ? "none" : r.value());
  else CopyCut(c->extension, sizeof c->extension, epub ? ".xhtml" : ".html");
  if (epub) {
    c->capsuleLevel = 0;
  } else if (!r.text("Capsule=") || AsciiEqualNoCase(r.value(), "No")) {
    c->capsuleLevel = 0;
  } else if (AsciiEqualNoCase(r.value(), "yes")) {
    c->capsuleLevel = 1;
  } else {
    const auto n = static_cast<std::uint16_t>(LeadingNumber(r.value()));
    c->capsuleLevel = n > 2 ? 2 : n;
  }
}

void OpenImageResourceDb(const RenderReader& r) {
  RenderContext* c = r.context;
  if (c->imageHandling != image_handling::kResource) return;
  char server[kOptionValueMax + 1] = {};
  if (r.text("ImageServer=")) CopyCut(server, sizeof server, r.value());
  if (!r.nonEmpty("ImageFilePath=")) {
    c->flags1 |= rf1::kResourcesFromCurrentDb;
    return;
  }
  char path[kOptionValueMax + 1];
  CopyCut(path, sizeof path, r.value());
  if (OpenDatabaseByName(r.session, server, path, &c->imageResourceDb) != 0) {
    c->imageResourceDb = 0;
    r.session->errorCode = script_error::kArgumentInvalid;
  }
}

// Step 61 and 62: trailing separator off, then one separator for all.
bool StoreResourcePath(const RenderReader& r, const char* name, char*& slot, char from, char to) {
  r.release(slot);
  if (!r.nonEmpty(name)) return true;
  char* v = r.value();
  DropTrailingSeparator(v);
  for (char* p = v; *p != '\0'; ++p)
    if (*p == from) *p = to;
  return v[0] == '\0' || r.store(slot, v);
}

}  // namespace

void ReadBasePath(const RenderReader& r) {
  RenderContext* c = r.context;
  constexpr std::size_t kCapacity = sizeof c->basePath;
  if (r.text("BasePathname=")) {
    if (std::strlen(r.value()) >= kCapacity)
      LogMessage(0, "%s: BasePathname= is longer than %u characters and was cut", r.session->productName,
                 static_cast<unsigned>(kCapacity - 1));
    CopyCut(c->basePath, kCapacity, r.value());
    return;
  }
  // The output file's directory, when its name has one; a file named
  // without one lies in the data directory.
  if (r.fileName != nullptr && std::strlen(r.fileName) > 2) {
    if (const char* last = LastSeparator(r.fileName)) {
      std::size_t n = static_cast<std::size_t>(last - r.fileName);
      if (n >= kCapacity) n = kCapacity - 1;
      std::memcpy(c->basePath, r.fileName, n);
      c->basePath[n] = '\0';
      return;
    }
    if (r.toFile != 0) {
      CopyCut(c->basePath, kCapacity, ".");
      return;
    }
  }
  TempDirectory(c->basePath, kCapacity);
}


void ReadLocalSymbols(const RenderReader& r) {
  r.context->localSymbols = r.yesNo("LocalZuzuduSymbols=", r.toFile != 0 && r.context->mimeMode == 0);
}

void ReadNamesEvent(const RenderReader& r) {
  if (!r.text("RaiseNamesEvent=")) return;
  const char* v = r.value();
  const bool all = AsciiStartsWithNoCase(v, "All");
  if (all || AsciiContainsNoCase(v, "Im")) r.context->flags7 |= rf7::kNamesEventImages;
  if (all || AsciiContainsNoCase(v, "File") || AsciiContainsNoCase(v, "Att")) r.context->flags7 |= rf7::kNamesEventAttachments;
}

void ReadFileOptions(const RenderReader& r) {
  RenderContext* c = r.context;
  r.release(c->seeAttachedMessage);
  if ((c->flags5 & rf5::kPlimLinksPreset) != 0) c->seeAttachedMessage = r.dup("SeeAttachedMsg=");
  c->autoTableHeader = 0;
  ReadHandling(r);
  if (ImagesOut(c)) {
    r.match("ImageOverwrite=", c->flags7, rf7::kImageNoOverwrite, "No", "Yes");
    r.flag("ImageUseName=", c->flags7, rf7::kImageUseName);
    r.flag("ImageResourceToDisk=", c->flags7, rf7::kImageResourceToDisk);
  }
  if (c->attachmentHandling == attachment_handling::kDisk || ImagesOut(c)) ReadFileNaming(r);
  ReadDataImages(r);

  if (c->localSymbols != 0 || c->imageHandling == image_handling::kDisk) {
    if (c->localSymbols == 0 && !r.nonEmpty("LocalZuzuduSymbols=") && r.toFile == 0 && c->mimeMode == 0)
      c->localSymbols = 1;
    if (!StoreDirectory(r, "ImageDirectory=", c->imageDirectory, false)) return;
  }
  ReadPageSettings(r);
  OpenImageResourceDb(r);

  if (r.text("DefaultSubdirectory=")) {
    DropTrailingSeparator(r.value());
    if (r.value()[0] != '\0' && !r.store(c->defaultSubdirectory, r.value())) return;
  } else if ((c->flags7 & rf7::kImageUnidFolder) == 0 && r.toFile != 0 && r.fileName != nullptr &&
             r.fileName[0] != '\0') {
    const char* last = LastSeparator(r.fileName);
    char base[kUrlCapacity];
    CopyCut(base, sizeof base, last != nullptr ? last + 1 : r.fileName);
    if (char* dot = std::strchr(base, '.')) *dot = '\0';
    if (!r.store(c->defaultSubdirectory, base)) return;
  }

  // The default URL directory lives only for the parse.
  char defaultUrl[kUrlCapacity] = {};
  char url[kUrlCapacity];
  if (r.text("DefaultURLDirectory=")) UrlOfValue(r, defaultUrl);

  const bool urlDirectoryGiven = r.text("DefaultURLDirectory=");
  if (r.text("ImageURLDirectory=")) UrlOfValue(r, url);
  else CopyCut(url, sizeof url, defaultUrl);
  if (!urlDirectoryGiven && !r.text("ImageURLDirectory=") && r.nonEmpty("ImageDirectory="))
    PageRelativeUrl(r, c->imageDirectory, url);
  if (!r.store(c->imageUrlDirectory, url)) return;

  if (!StoreResourcePath(r, "ResourcePath=", c->resourcePath, '/', '\\')) return;
  if (!StoreResourcePath(r, "DBResource=", c->dbResourcePath, '\\', '/')) return;

  if (r.nonEmpty("InPlaceImageURLDirectory=")) UrlOfValue(r, url);
  else CopyCut(url, sizeof url, defaultUrl);
  r.release(c->inPlaceImageUrlDirectory);
  if (url[0] != '\0' && !r.store(c->inPlaceImageUrlDirectory, std::strcmp(url, "*NONE*") == 0 ? "" : url))
    return;

  if (c->attachmentHandling == attachment_handling::kDisk &&
      !StoreDirectory(r, "AttachmentDirectory=", c->attachmentDirectory, true))
    return;

  if (r.text("AttachmentURLDirectory=")) UrlOfValue(r, url);
  else CopyCut(url, sizeof url, defaultUrl);
  if (!urlDirectoryGiven && !r.text("AttachmentURLDirectory=") && r.nonEmpty("AttachmentDirectory=") &&
      c->attachmentHandling == attachment_handling::kDisk)
    PageRelativeUrl(r, c->attachmentDirectory, url);
  r.release(c->attachmentUrlDirectory);
  if (url[0] != '\0' && !r.store(c->attachmentUrlDirectory, url)) return;

  if (r.text("InPlaceAttachmentURLDirectory=")) UrlOfValue(r, url);
  else CopyCut(url, sizeof url, defaultUrl);
  r.release(c->inPlaceAttachmentUrlDirectory);
  if (url[0] != '\0' && !r.store(c->inPlaceAttachmentUrlDirectory, url)) return;

  r.flag("URLEncodeFilenames=", c->flags2, rf2::kUrlEncodeNames);
  r.flag("AutoQuoteHTMLParams=", c->flags3, rf3::kQuoteParams);
  c->flags3 &= ~rf3::kCustomPassthru;
  // Custom pass-through markers count when either is given.
  r.release(c->passthruStart);
  r.release(c->passthruEnd);
  c->passthruStart = r.dup("PassthruHTMLStart=");
  c->passthruEnd = r.dup("PassthruHTMLEnd=");
  if (c->passthruStart != nullptr || c->passthruEnd != nullptr) c->flags3 |= rf3::kCustomPassthru;

  if (r.text("LinkURLDirectory=")) {
    if (r.value()[0] != '\0') {
      UrlOfValue(r, url);
      c->flags2 &= ~rf2::kRelativeDoclinks;
    } else {
      url[0] = '\0';
      c->flags2 |= rf2::kRelativeDoclinks;
    }
  } else if (c->mimeMode != 0) {
    if (r.toFile != 0) {
      url[0] = '\0';
      c->flags2 |= rf2::kRelativeDoclinks;
    } else {
      CopyCut(url, sizeof url, "notes://");
    }
  } else if (defaultUrl[0] != '\0') {
    CopyCut(url, sizeof url, defaultUrl);
  } else {
    CopyCut(url, sizeof url, r.toFile == 0 ? "/" : "");
  }
  if (!r.store(c->linkUrlDirectory, url)) return;

  c->attachmentTextInLink = r.yesNo("AttachmentTextInLink=", 0);
  c->attachmentLinkWithoutImage = r.yesNo("AttachmentImageInLink=", c->attachmentTextInLink == 0) == 0;
  r.flag("DoclinksRelative=", c->flags2, rf2::kRelativeDoclinks);

  r.release(c->attachmentGraphic);
  c->attachmentGraphic = r.dup("AttachmentGraphic=");
  static constexpr const char* kBullets[4] = {"CSSBulletGraphic=", "CSSCircleBulletGraphic=",
                                              "CSSSquareBulletGraphic=", "CSSCheckBulletGraphic="};
  for (int i = 0; i < 4; ++i) {
    r.release(c->bulletGraphics[i]);
    c->bulletGraphics[i] = r.dup(kBullets[i]);
  }
  static constexpr const char* kCommands[5] = {"OpenDatabaseString=", "OpenViewString=", "OpenDocumentString=",
                                               "OpenImageResourceString=", "OpenElementString="};
  for (int i = 0; i < 5; ++i) {
    r.release(c->openCommands[i]);
    c->openCommands[i] = r.dup(kCommands[i]);
  }
  r.release(c->blankAltText);
  c->blankAltText = r.dup("BlankAltString=");
  r.release(c->fileNamesField);
  c->fileNamesField = r.dup("FileNamesFld=");
}

}  // namespace vorta
