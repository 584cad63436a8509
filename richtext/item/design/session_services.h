// richtext/item/design/:
// Design elements: an item connected to the body of a design element, with
// the session's Create methods that do it, FindDependencies and
// CopyWithDependencies, a document's stored form, the file data of file
// resources, XPages and custom controls, formula items, and the session's
// RenderingImproved count. InstallItemSessionServices puts the session's
// bodies into the script layer's hooks once when the library starts.
//
// The item layer's side of the session's methods: the connects to design
// elements that the Create methods hand to the script, and the body of
// RenderingImproved, which counts with the record layer.
// InstallItemSessionServices puts both into the script layer's hooks.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "platform/runtime/rsx.h"
#include "richtext/records/scan/element_scans.h"

namespace vorta {

class KeldoRTItem;
struct KeldoSession;

// Connects an item that is not connected (a new or reset one) to
// `itemName` of the design note that `name` and the design-flag `pattern`
// find in the database (`copyName` non-empty: an unsaved working copy under
// that name). Both names come as the script wrote them and are compared with
// the titles in the platform's set. A missing item is created blank. 0 when
// connected, else the failing status (the item is then not connected).
Status ConnectDesignItem(KeldoRTItem* item, const char* server, const char* path, const char* name,
                         const char* copyName, const char* pattern, const char* itemName);
// The same within the database `db` (the item's own when it has one),
// without recording server or path.
Status ConnectDesignItemInDatabase(KeldoRTItem* item, DbHandle db, const char* name, const char* copyName,
                                   const char* pattern, const char* itemName);
Status ConnectFormItem(KeldoRTItem* item, const char* server, const char* path, const char* name,
                       const char* copyName);
Status ConnectSubformItem(KeldoRTItem* item, const char* server, const char* path, const char* name,
                          const char* copyName);
Status ConnectPageItem(KeldoRTItem* item, const char* server, const char* path, const char* name,
                       const char* copyName);
Status ConnectSharedFieldItem(KeldoRTItem* item, const char* server, const char* path, const char* name,
                              const char* copyName);
Status ConnectImageResourceItem(KeldoRTItem* item, const char* server, const char* path, const char* name,
                                const char* copyName);
Status ConnectFileResourceItem(KeldoRTItem* item, const char* server, const char* path, const char* name,
                               const char* copyName);
Status ConnectFrameSetItem(KeldoRTItem* item, const char* server, const char* path, const char* name,
                           const char* copyName);
// XPages and custom controls: a name not ending in ".xsp" (longer than
// those four characters) gets ".xsp" appended.
Status ConnectXPageItem(KeldoRTItem* item, const char* server, const char* path, const char* name,
                        const char* copyName);
Status ConnectCustomControlItem(KeldoRTItem* item, const char* server, const char* path, const char* name,
                                const char* copyName);
std::string XspDesignName(const char* name);

// One design kind: its connect method, design-flag pattern and item.
struct DesignKindRow {
  std::uint32_t methodId;
  const char* pattern;
  const char* itemName;
  bool xsp;  // the name takes ".xsp"
  const char* kindName;  // "form", "XPage", ... as a message names it
};
// The kind of a connect method id (2104, 2116, ... 2139), or null.
const DesignKindRow* DesignKindOfMethod(std::uint32_t methodId);

// The script methods ConnectSubformBody, ConnectFormBody, ConnectPageBody,
// ConnectImageResource, ConnectSharedField, ConnectFrameSet,
// ConnectFileResource, ConnectXPage and ConnectCustomControl are
// KeldoRTItem::ConnectDesignElement (rtitem_design.cpp): the kind by the
// member id.

// The session's RenderingImproved (Handle, Properties and the 25 counters
// by reference), RSXRsiSession::RenderingImproved, and its count of one
// note, RSXRsiSession::CountRenderingFeatures, are defined here
// (rendering_improved.cpp): the count adds the note's features to the
// kRenderingFeatureCount counters (with `documentsOnly` 1 per feature met,
// else the counts) and answers 1 when a feature was met, else 0.

void InstallItemSessionServices();

}  // namespace vorta
