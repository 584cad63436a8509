// Creating design elements (forms, subforms, pages, shared fields, image
// and file resources) for the session's Create... methods.
//
// CreateDesignElementNote builds or overwrites the design note and its
// identifying items. CreateDesignElement then hands the script an item
// object connected to the element's body. The script layer sits below the
// item class, so the item-side steps (making the object, the connects, the
// graphic and file content) go through a table of entries that the item
// layer installs, as the class factories do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/base/status.h"

namespace vorta {

struct KeldoSession;
class RSXBase;

enum class DesignKind : std::uint8_t { Form, Subform, Page, SharedField, ImageResource, FileResource };

struct DesignKindInfo {
  DesignKind kind;
  const char* text;      // "Form", "Subform", ...
  const char* pattern;   // design-flag pattern of the lookup
  const char* bodyItem;  // the item the script object connects to
  std::uint16_t noteClass;
};

// The kind of a kind text (compared exactly); null for any other text.
const DesignKindInfo* FindDesignKind(std::string_view text);

constexpr std::size_t kDocumentRecordSize = 24;

// Name helpers. The extension runs from the last "." (empty without one);
// the base name follows the last "/", else the last "\", and is the whole
// name when there is no separator or nothing follows it.
std::string_view DesignNameExtension(std::string_view name);
std::string_view DesignBaseName(std::string_view name);
// URLEncode='Yes': "\" to "/", blank to "+", ":" to "_".
void UrlEncodeDesignName(std::string& name);
// $Flags and $MimeType of a kind and name ($MimeType null: none written).
const char* DesignFlagsFor(DesignKind kind, std::string_view name);
const char* DesignMimeTypeFor(DesignKind kind, std::string_view name);
// 1 only for Overwrite='Yes' (a bare option string does not overwrite).
std::uint32_t DesignOverwriteFlag(const char* options);
// The $Info document record (24 bytes, little-endian), with the paper
// colour of BackgroundColor= when it parses.
void BuildDocumentRecord(const char* options, std::uint8_t out[kDocumentRecordSize]);

// Creates the element's note, or overwrites an existing one when
// `overwrite` is non-zero. 0 when created, overwritten or already there.
Status CreateDesignElementNote(KeldoSession* session, const char* kindText, const char* server,
                               const char* path, const char* name, const char* pattern,
                               const char* bodyItem, std::uint32_t overwrite, const char* options);

// The item-side steps, installed by the item layer.
struct DesignElementConnector {
  // A new item object owned by the session; null when it cannot be made.
  RSXBase* (*createItem)(KeldoSession* session);
  // Releases an item object that is not handed to the script.
  void (*releaseItem)(RSXBase* item);
  // Connects to the body of a form, subform, page, shared field or image
  // resource of that name.
  Status (*connectBody)(RSXBase* item, DesignKind kind, const char* server, const char* path,
                        const char* name);
  // Clears the "Graphic 1" chunk and appends the graphic read from
  // `sourcePath` (source word "File") with `appendOptions` (null: none),
  // converting the bitmaps after it when asked. Returns the append status.
  Status (*loadGraphic)(RSXBase* item, const char* sourcePath, const char* appendOptions,
                        bool convertBitmaps);
  Status (*connectFileResource)(RSXBase* item, const char* server, const char* path,
                                const char* name);
  bool (*isConnected)(RSXBase* item);
  Status (*storeFileResourceData)(RSXBase* item, const char* fileType, const char* sourcePath);
  Status (*updateItemNote)(RSXBase* item);
};

// The table must outlive its use; null uninstalls.
void InstallDesignElementConnector(const DesignElementConnector* connector);

// Creates the element and answers an item object connected to its body, or
// null (with the status in *statusOut when given). `name` is rewritten in
// place when URLEncode='Yes' asks for it.
RSXBase* CreateDesignElement(KeldoSession* session, const char* kindText, const char* server,
                             const char* path, std::string& name, const char* options,
                             Status* statusOut = nullptr);

}  // namespace vorta
