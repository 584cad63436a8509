// Buttons, action and pop-up hotspots, computed text, subform and upload
// placeholders, embedded views, elements and controls.
#include "richtext/engine/builders/build_hotspot.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/base/datetext.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/memory.h"
#include "foundation/base/options.h"
#include "foundation/base/session_channels.h"
#include "foundation/base/text.h"
#include "foundation/elements/fonts/fontspec.h"
#include "foundation/elements/properties/option_readers.h"
#include "platform/core/log.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/walk/build_common.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/engine/walk/html_attribute_record.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/item_state.h"

namespace vorta {

namespace {

constexpr char kHotspotModule[] = "rthotspot";
constexpr std::uint32_t kBlockSize = kMaxAppendRecord;  // 65,406
static_assert(kHotspotDataLimit + kHotspotFixed + 2 + 1024 == kBlockSize);
constexpr std::uint16_t SigEmbeddedView = 0xFFFF;
constexpr std::uint16_t SigEmbeddedControlValue = SigEmbeddedControl;
constexpr std::uint32_t kHotspotBlobMaximum = 20000;

bool KindIn(std::uint16_t kind, std::initializer_list<std::uint16_t> kinds) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

struct Options {
  const char* text = nullptr;
  bool Has(const char* key) const {
    char value[kOptionValueMax + 1];
    return GetOption(text, key, value) != 0;
  }
  std::string Get(const char* key) const {
    char value[kOptionValueMax + 1] = {};
    return GetOption(text, key, value) != 0 ? std::string(value) : std::string();
  }
  bool Yes(const char* key) const { return AsciiEqualNoCase(Get(key), "yes"); }
  bool Contains(const char* word) const { return text != nullptr && StrFindNoCase(text, word) != nullptr; }
};

// Applies a font specification text to a font id; a failing one leaves it.
void ApplyFontText(const OperationState* state, const std::string& spec, FontId& font) {
  if (spec.empty()) return;
  const KeldoRTItem* item = BuilderItem(state);
  FontSpecPair specs{};
  FontSpecMaskPair masks{};
  if (ParseFontSpec(spec.c_str(), nullptr, item != nullptr && item->state != nullptr ? &item->state->fontTable : nullptr,
                    specs, masks) != 0)
    return;
  std::uint32_t rgb = 0;
  std::uint16_t effect = 0;
  ApplyFontSpec(font, &rgb, &effect, specs[0], masks[0]);
}

FontId CurrentFont(const OperationState* state) {
  const KeldoRTItem* item = BuilderItem(state);
  return item != nullptr && item->state != nullptr ? ReadFontId(item->state->defaultText + 4) : FontId{1, 0, 0, 10};
}

// Inches clamped with their messages, in twips.
std::uint16_t ClampedInches(double inches, double minimum, double maximum, const char* what, const char* low,
                            const char* high) {
  if (inches > maximum) {
    LogMessage(0, "VORTA: Maximum %s of %s used.", what, high);
    inches = maximum;
  } else if (inches < minimum) {
    LogMessage(0, "VORTA: Minimum %s of %s used.", what, low);
    inches = minimum;
  }
  return InchesToTwips(inches);
}

class HotspotBuild {
 public:
  HotspotBuild(std::uint16_t kind, std::uint32_t flags, const char* text, std::uint16_t textLength,
               const char* options, OperationState* state)
      : kind_(kind), flags_(flags), text_(text != nullptr ? text : ""), options_{options}, state_(state) {
    textLength_ = text != nullptr ? static_cast<std::uint32_t>(strnlen(text, textLength)) : 0;
    const std::span<const std::uint8_t> data = ConversionBytes(state->session);
    data_ = data.data();
    dataLength_ = static_cast<std::uint32_t>(data.size());
  }

  Status Run();

 private:
  bool Formula() const { return (flags_ & (kHotspotFormula | kHotspotScript)) != 0; }
  bool JavaScript() const { return (flags_ & kHotspotJavaScript) != 0; }
  RecordWriter* Writer() const { return &state_->writer; }

  Status ElementReference();
  Status HotspotRecord(std::uint16_t signature, std::uint32_t flags, const std::uint8_t* data, std::uint32_t length,
                       bool sign);
  Status JavaScriptEvent(std::uint16_t eventSignature, std::uint16_t blobSignature);
  Status Label();
  Status ButtonFace();
  Status TimeZoneText();
  Status ControlFrame();
  Status EmbeddedRecord();
  Status Close();
  std::uint32_t BorderFlags() const { return options_.Yes("AddBorder=") ? 0x04u : 0x0Cu; }

  std::uint16_t kind_;
  std::uint32_t flags_;
  const char* text_;
  std::uint32_t textLength_ = 0;
  Options options_;
  OperationState* state_;
  const std::uint8_t* data_ = nullptr;
  std::uint32_t dataLength_ = 0;
  std::uint8_t* block_ = nullptr;
};

Status HotspotBuild::ElementReference() {
  std::uint8_t record[kBuilderRecordRoom] = {};
  PutU16(record, 0, SigResourceRef3);
  if (kind_ == kHotspotEmbeddedElement) {
    const auto n = static_cast<std::uint32_t>(strnlen(reinterpret_cast<const char*>(data_), dataLength_));
    if (36 + n + 2 > kBuilderRecordRoom) return lib::kRefused;
    PutU16(record, 2, static_cast<std::uint16_t>(36 + n));
    PutU16(record, 8, kResourceTypeNamedElement);
    PutU16(record, 10, 2);
    PutU16(record, 12, static_cast<std::uint16_t>(n));
    std::memcpy(record + 36, data_, n);
    return AppendEven(state_, record, SigResourceRef3, 36 + n);
  }
  constexpr std::uint32_t kNoteLinkLength = 68;
  PutU16(record, 2, kNoteLinkLength);
  PutU32(record, 4, 2);
  PutU16(record, 8, kResourceTypeNoteLink);
  PutU16(record, 10, 1);
  ReplicaIdFromText(options_.Get("REPID=").c_str(), record + 28);
  UnidFromText(options_.Get("VIEWID=").c_str(), record + 36);
  UnidFromText(options_.Get("UNID=").c_str(), record + 52);
  return AppendRecord(record, SigResourceRef3, kNoteLinkLength, Writer());
}

Status HotspotBuild::HotspotRecord(std::uint16_t signature, std::uint32_t flags, const std::uint8_t* data,
                                   std::uint32_t length, bool sign) {
  std::uint8_t* record = block_;
  std::memset(record, 0, kHotspotFixed);
  PutU16(record, 4, kind_);
  if (length != 0) std::memcpy(record + kHotspotFixed, data, length);
  std::uint32_t total = kHotspotFixed + length;
  if (sign) {
    std::uint32_t written = 0;
    if (WriteSignatureBlock(record + kHotspotFixed, length, record + total, kBlockSize - total - 1, &written) == 0) {
      total += written;
      flags |= kHotspotSigned;
    }
  }
  PutU16(record, 0, signature);
  PutU16(record, 2, static_cast<std::uint16_t>(total));
  PutU32(record, 8, flags);
  PutU16(record, 12, static_cast<std::uint16_t>(length));
  return AppendEven(state_, record, signature, total);
}

Status HotspotBuild::JavaScriptEvent(std::uint16_t eventSignature, std::uint16_t blobSignature) {
  std::uint8_t event[kEventSize] = {};
  PutU16(event, 0, eventSignature);
  PutU16(event, 2, kEventSize);
  PutU16(event, 8, 1);
  PutU16(event, 10, 4);
  PutU32(event, 12, dataLength_);
  if (Status s = AppendRecord(event, eventSignature, kEventSize, Writer()); s != 0) return s;
  // The script goes in data parts of at most 20,000 bytes.
  std::uint32_t at = 0;
  do {
    const std::uint32_t piece = std::min(dataLength_ - at, kHotspotBlobMaximum);
    std::uint8_t* part = block_;
    std::memset(part, 0, kBlobFixed);
    PutU16(part, 0, blobSignature);
    PutU16(part, 2, static_cast<std::uint16_t>(kBlobFixed + piece));
    PutU16(part, 4, eventSignature);
    PutU16(part, 6, static_cast<std::uint16_t>((piece + 1) & ~1u));
    PutU16(part, 8, kHotspotBlobMaximum);
    std::memcpy(part + kBlobFixed, data_ + at, piece);
    if (Status s = AppendEven(state_, part, blobSignature, kBlobFixed + piece); s != 0) return s;
    at += piece;
  } while (at < dataLength_);
  return 0;
}

Status HotspotBuild::Label() {
  if (textLength_ == 0) return 0;
  const BuilderFont font = DefaultLeadWithRunFont(state_);
  return AppendTextRun(text_, textLength_, font.header, Writer());
}

Status HotspotBuild::ButtonFace() {
  std::uint8_t* record = block_;
  const std::uint32_t length = 16 + textLength_;
  std::memset(record, 0, 16);
  PutU16(record, 0, SigButton);
  PutU16(record, 2, static_cast<std::uint16_t>(length));
  std::uint16_t width = 2880;
  const std::string widthText = options_.Has("ButtonWidth=") ? options_.Get("ButtonWidth=") : options_.Get("Width=");
  if (!widthText.empty())
    width = ClampedInches(std::strtod(widthText.c_str(), nullptr), 0.25, 22.75, "button width", "0.25", "22.75");
  std::uint16_t buttonFlags = 0;
  if (options_.Has("ButtonWrap=") && options_.Get("ButtonWrap=") != "YES") buttonFlags |= 0x0002;
  if (options_.Has("ButtonFit=")) {
    const std::string fit = options_.Get("ButtonFit=");
    buttonFlags &= static_cast<std::uint16_t>(~0x4E00);
    if (AsciiStartsWithNoCase(fit, "Min")) buttonFlags |= 0x0400;
    else if (AsciiStartsWithNoCase(fit, "Fit")) buttonFlags |= 0x0800;
    else if (AsciiStartsWithNoCase(fit, "Fix")) buttonFlags |= 0x0200;
  }
  PutU16(record, 4, buttonFlags);
  PutU16(record, 6, width);
  FontId font = CurrentFont(state_);
  ApplyFontText(state_, options_.Get("TextFont="), font);
  WriteFontId(record + 12, font);
  std::memcpy(record + 16, text_, textLength_);
  return AppendEven(state_, record, SigButton, length);
}

Status HotspotBuild::TimeZoneText() {
  std::string value(text_, textLength_);
  if (value.size() > kOptionValueMax) value.resize(kOptionValueMax);
  if (options_.Yes("xTimeZoneCtl=")) {
    char zone[kOptionValueMax + 1] = {};
    GetOption(value.c_str(), "Z=", zone);
    value = GmtZoneText(zone);
  }
  const KeldoRTItem* item = BuilderItem(state_);
  static constexpr std::uint8_t kPlain[8] = {0x85, 0xFF, 8, 0, 1, 0, 0, 10};
  return AppendTextRun(value.c_str(), static_cast<std::uint32_t>(value.size()),
                       item != nullptr && item->state != nullptr ? item->state->defaultText : kPlain, Writer());
}

Status HotspotBuild::ControlFrame() {
  std::uint8_t frame[64] = {};
  PutU16(frame, 0, SigControlFrame);
  PutU16(frame, 2, sizeof frame);
  const bool zoneOrColour = kind_ == kHotspotTimeZoneControl;
  PutU16(frame, 4, zoneOrColour ? kHotspotControl : kind_);
  std::uint32_t controlFlags = 0x4408;
  if (options_.Yes("TextCtl=")) controlFlags |= 0x0002;
  if (options_.Yes("Scrollbars=")) controlFlags &= ~0x0008u;
  PutU32(frame, 8, controlFlags);
  const bool large = kind_ == kHotspotEmbeddedElement || kind_ == kHotspotEmbeddedView;
  char value[kOptionValueMax + 1] = {};
  std::uint16_t width = GetOptionWordClamped(options_.text, "CtlWidth=", value, 120, 14400, large ? 5040 : 1440);
  std::uint16_t height = GetOptionWordClamped(options_.text, "CtlHeight=", value, 120, 14400, large ? 2880 : 360);
  if (options_.Has("Width="))
    width = ClampedInches(std::strtod(options_.Get("Width=").c_str(), nullptr), 0.25, 22.75,
                          "embedded control width", "0.25", "22.75");
  if (options_.Has("Height="))
    height = ClampedInches(std::strtod(options_.Get("Height=").c_str(), nullptr), 0.167, 22.75,
                           "embedded control height", "0.167", "22.75");
  PutU16(frame, 12, width);
  PutU16(frame, 14, height);
  FontId main{1, 0, 0, 10};
  ApplyFontText(state_, options_.Get("TextFont="), main);
  FontId first = main;
  ApplyFontText(state_, options_.Get("Sub1Font="), first);
  FontId second = first;
  ApplyFontText(state_, options_.Get("Sub2Font="), second);
  WriteFontId(frame + 16, main);
  WriteFontId(frame + 28, first);
  WriteFontId(frame + 32, second);
  PutU16(frame, 38, zoneOrColour ? 0x0009 : 0x0005);
  frame[40] = frame[41] = frame[42] = 0xFF;
  PutU16(frame, 44, zoneOrColour ? 0x0001 : 0x0005);
  if (!zoneOrColour) frame[46] = frame[47] = frame[48] = 0xFF;
  return AppendRecord(frame, SigControlFrame, sizeof frame, Writer());
}

Status HotspotBuild::EmbeddedRecord() {
  if (kind_ == kHotspotEmbeddedView) {
    std::uint8_t* record = block_;
    std::memset(record, 0, 64);
    const std::uint32_t length = 64 + textLength_;
    PutU16(record, 0, SigEmbeddedView);
    PutU16(record, 2, static_cast<std::uint16_t>(length));
    std::uint32_t viewFlags = textLength_ != 0 ? 0x01 : 0;
    if (options_.Has("HideActionBar=") && !options_.Yes("HideActionBar=")) viewFlags |= 0x04;
    PutU32(record, 4, viewFlags);
    PutU16(record, 8, static_cast<std::uint16_t>(textLength_));
    std::memcpy(record + 64, text_, textLength_);
    return AppendEven(state_, record, SigEmbeddedView, length);
  }
  if (kind_ == kHotspotEmbeddedElement) {
    std::uint8_t record[32] = {};
    PutU16(record, 0, SigEmbeddedElement);
    PutU16(record, 2, sizeof record);
    PutU32(record, 4, 2);
    return AppendRecord(record, SigEmbeddedElement, sizeof record, Writer());
  }
  if (kind_ == kHotspotTimeZoneControl) {
    std::uint8_t record[36] = {};
    PutU16(record, 0, SigEmbeddedControlValue);
    PutU16(record, 2, sizeof record);
    PutU16(record, 16, options_.Yes("ColorCtl=") ? 7 : 6);
    PutU16(record, 22, 100);
    return AppendRecord(record, SigEmbeddedControlValue, sizeof record, Writer());
  }
  return 0;
}

Status HotspotBuild::Close() {
  const bool group = options_.Has("Target=") || options_.Contains("HotspotHTML");
  std::uint16_t end = 0;
  if (KindIn(kind_, {kHotspotAction, kHotspotButton, kHotspotSubform, kHotspotEmbeddedElement, kHotspotFileUpload,
                     kHotspotEmbeddedView, kHotspotTimeZoneControl})) {
    end = kind_ == kHotspotButton ? SigHotspotEnd2 : SigHotspotEnd3;
  } else if (KindIn(kind_, {kHotspotPopup, kHotspotMouseOver})) {
    const bool unfinished = options_.Has("LeaveHotspotUnfinished=") &&
                            !AsciiEqualNoCase(options_.Get("LeaveHotspotUnfinished="), "No");
    if (!unfinished) end = SigHotspotEnd2;
  }
  if (end != 0) {
    const std::uint8_t record[2] = {static_cast<std::uint8_t>(end), 2};
    if (Status s = AppendRecord(record, end, sizeof record, Writer()); s != 0) return s;
    return AppendEndRecord(SigHotspotEnd3, kGroupOpen, Writer());
  }
  return group ? AppendEndRecord(SigHotspotEnd3, kGroupOpen, Writer()) : 0;
}

Status HotspotBuild::Run() {
  const bool action = kind_ == kHotspotAction || kind_ == kHotspotButton;
  // An action or button without code would be an empty hotspot shell.
  if (action && !Formula() && !JavaScript()) return lib::kMissing;
  if (dataLength_ > kHotspotDataLimit) return lib::kRefused;
  KeldoBlock* block = KeldoAllocateSmallBlock(state_->session, __LINE__, kHotspotModule, kBlockSize, 1);
  if (block == nullptr || block->data == nullptr) {
    if (block != nullptr) KeldoReleaseBlock(state_->session, block);
    return lib::kNoMemory;
  }
  block_ = static_cast<std::uint8_t*>(block->data);
  struct Release {
    KeldoSession* session;
    KeldoBlock* block;
    ~Release() { KeldoReleaseBlock(session, block); }
  } release{state_->session, block};

  const bool group = KindIn(kind_, {kHotspotPopup, kHotspotAction, kHotspotButton, kHotspotSubform,
                                    kHotspotEmbeddedElement, kHotspotMouseOver, kHotspotFileUpload,
                                    kHotspotEmbeddedView, kHotspotTimeZoneControl}) ||
                     options_.Has("Target=") || options_.Contains("HotspotHTML");
  if (group) {
    if (Status s = AppendBeginRecord(SigHotspotBegin, kGroupOpen, Writer()); s != 0) return s;
  }
  if (kind_ == kHotspotEmbeddedElement || (kind_ == kHotspotEmbeddedView && options_.Has("UNID="))) {
    if (Status s = ElementReference(); s != 0) return s;
  }

  const bool signRequested = options_.Yes("Sign=");
  const bool placeholder = KindIn(kind_, {kHotspotSubform, kHotspotEmbeddedElement, kHotspotFileUpload,
                                          kHotspotEmbeddedView});
  const bool popup = kind_ == kHotspotPopup || kind_ == kHotspotMouseOver;
  Status s = 0;
  if ((action || placeholder) && Formula()) {
    std::uint32_t flags = flags_;
    if (placeholder) flags |= 0x08;
    if (action) flags |= BorderFlags();
    const std::uint16_t signature = kind_ == kHotspotButton ? SigHotspotBeginOld : SigHotspotBegin;
    s = HotspotRecord(signature, flags, data_, dataLength_, signRequested);
    if (s == 0 && kind_ == kHotspotAction) s = Label();
    if (s == 0 && kind_ == kHotspotButton) s = ButtonFace();
  } else if (action && JavaScript()) {
    s = HotspotRecord(SigHotspotBegin, flags_ | 0x0C, nullptr, 0, false);
    if (s == 0) s = JavaScriptEvent(SigEvent, SigBlobPart);
    if (s == 0 && options_.Yes("CommonJavaScript=")) s = JavaScriptEvent(SigCommonJavaScript, SigClientBlobPart);
    if (s == 0 && kind_ == kHotspotAction) s = Label();
    if (s == 0 && kind_ == kHotspotButton) s = ButtonFace();
  } else if (popup && (flags_ & kHotspotFormula) != 0) {
    s = HotspotRecord(SigHotspotBeginOld, flags_ | 0x0C, data_, dataLength_, signRequested);
    if (s == 0) s = (flags_ & kHotspotComputedText) == kHotspotComputedText ? AppendTextRun("", 0, DefaultLeadWithRunFont(state_).header, Writer()) : Label();
  } else if (popup) {
    s = HotspotRecord(SigHotspotBeginOld, flags_ | BorderFlags(), data_, dataLength_, false);
    if (s == 0) s = Label();
  } else if (placeholder || kind_ == kHotspotTimeZoneControl) {
    const bool withName = kind_ == kHotspotSubform || kind_ == kHotspotEmbeddedElement;
    if (withName) {
      // The element name and its NUL.
      std::uint8_t name[kBuilderRecordRoom] = {};
      const auto n = static_cast<std::uint32_t>(strnlen(reinterpret_cast<const char*>(data_), dataLength_));
      if (n + 1 > sizeof name) return lib::kRefused;
      std::memcpy(name, data_, n);
      s = HotspotRecord(SigHotspotBegin, flags_ | 0x08, name, n + 1, false);
    } else {
      s = HotspotRecord(SigHotspotBegin, flags_ | 0x08, nullptr, 0, false);
    }
  }
  if (s != 0) return s;

  if (kind_ == kHotspotEmbeddedElement && !options_.Get("Target=").empty()) {
    const std::string target = options_.Get("Target=");
    if (Status t = AppendTargetFrame(state_, target.c_str(), target.size()); t != 0) return t;
  }
  if (kind_ == kHotspotTimeZoneControl) {
    if (Status t = TimeZoneText(); t != 0) return t;
  }
  if (KindIn(kind_, {kHotspotEmbeddedElement, kHotspotControl, kHotspotEmbeddedView, kHotspotTimeZoneControl})) {
    if (Status t = ControlFrame(); t != 0) return t;
  }
  if (Status t = EmbeddedRecord(); t != 0) return t;
  if (options_.Contains("HotspotHTML")) {
    Status t = AppendHtmlAttributeRecord(state_->session, Writer(), SigHtmlAttributes, "Hotspot", options_.text,
                                         OptionTextSet::kHost);
    if (t != 0) return t;
  }
  return Close();
}

}  // namespace

Status BuildButtonRecords(std::uint16_t kind, std::uint32_t valueFlags, const char* text, std::uint16_t textLength,
                          const char* options, OperationState* state) {
  if (state == nullptr || state->session == nullptr) return lib::kMissing;
  HotspotBuild build(kind, valueFlags, text, textLength, options, state);
  return build.Run();
}

}  // namespace vorta
