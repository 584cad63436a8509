// richtext/item/object/:
// The item object: the class with its construction and destruction, the
// services the rest of the library calls (rtitemi.h), the method-call
// counter, the argument helpers, and the roads to the subsystems above it
// (item_hooks.h, export_backends.h). The class's methods are defined in the
// folders after this one, and the dispatch (dispatch/) names them, so this
// folder and those (connect to dispatch) make one library,
// vorta_rtitem_object; their includes still run one way only. The hooks and
// back ends are process-wide: the modules above install them once when the
// library starts and they stay until the process ends; until then each
// fails, never a success.
//
// The rich-text item class `KeldoRTItem` (script class 2): the script object
// that stands for one rich-text (or MIME) item of one note.
//
// The record layer sees the item through its ItemBase part (connection,
// handles, state block); the script base carries the object to the runtime.
// The item owns its state block, its owned texts and, unless they were lent
// by the caller (handlesBorrowed), the note and database it opened.
#pragma once

#include <cstdint>

#include "richtext/records/chain/core/item_state.h"
#include "script/session/rsxsess.h"

namespace vorta {

// Shared constant defaults of the font-spec and file texts.
inline constexpr char kDefaultActionHotspotFont[] = "DARKGREEN +UNDERLINE";
inline constexpr char kDefaultLinkFont[] = "BLUE +UNDERLINE";
inline constexpr char kDefaultHighlightFont[] = "RED +BOLD";
inline constexpr char kDefaultPermanentPenFont[] = "BLUE +BOLD";
inline constexpr char kDefaultPopUpFont[] = "Highlight";
inline constexpr char kDefaultImportExportFile[] = "default.cd";

class KeldoRTItem : public SessionBoundObject, public ItemBase {
 public:
  KeldoRTItem(KeldoSession* session, RsxMethodCall* parameter);
  ~KeldoRTItem() override;

  Status GetProp(RsxInstanceDescriptor* descriptor, RsxPropertyAccess* access) override;
  Status SetProp(RsxInstanceDescriptor* descriptor, RsxPropertyAccess* access) override;
  Status ExecuteMethod(RsxMethodCall* call) override;
  // Notes why a call that needs a connection cannot run.
  void NoteNotConnected(std::uint32_t memberId);
  // Writes the cached records into the note in memory and frees them; the
  // old items stay until the new ones are in. 0 also when nothing is
  // cached (rtitem_commit).
  static Status Commit(KeldoRTItem* item);
  // Method bodies beside the dispatcher's own: ConnectSubformBody and the
  // other design connections (the kind by the member id), CreateMimeBackend,
  // and LinkMatching over the default chunk, which the chunk class defines
  // and installs (the item hooks' linkMatching).
  static void ConnectDesignElement(KeldoRTItem* item, RsxMethodCall* call);
  static void CreateMimeBackend(KeldoRTItem* item, RsxMethodCall* call);
  static void LinkMatching(KeldoRTItem* item, RsxMethodCall* call);

  // Engine-facing fields beside ItemBase. Font-spec texts point at their
  // constant default or at a heap copy owned by the item.
  NoteHandle renderNoteHandle = 0;
  const char* actionHotspotFont = kDefaultActionHotspotFont;
  std::uint16_t autoDecrypt = 1;
  std::uint16_t autoSave = 0;
  std::uint16_t cacheRecords = 0;
  std::uint16_t cacheLinkMatching = 1;
  std::uint16_t importNativeImages = 1;
  const char* urlFont = kDefaultLinkFont;
  const char* hyperLinkFont = kDefaultLinkFont;
  const char* highlightFont = kDefaultHighlightFont;
  const char* permanentPenFont = kDefaultPermanentPenFont;
  const char* popUpFont = kDefaultPopUpFont;
  std::uint16_t permanentPen = 0;
  const char* importExportFile = kDefaultImportExportFile;
  std::uint16_t suppressMessages = 1;
  std::uint8_t defaultPointSize = 10;
  std::uint8_t defaultColor = 0;
  std::uint8_t defaultAttributes = 0;
  std::uint8_t defaultFace = 1;
  std::uint16_t defaultTableWidth = 8640;  // twips: 6 inches
  std::uint16_t modified = 0;
  Status lastStatus = 0;
  std::uint16_t errorToRaise = 0;  // script error the current call raises on return
  std::uint32_t disconnectedBy = 0;  // the export whose success left the item disconnected
  std::uint8_t decryptState[24] = {};
};

}  // namespace vorta
