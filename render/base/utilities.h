// Small tests and helpers of the record loop and the paragraph code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "richtext/records/chain/core/record_chain.h"
#include "script/rendering/render_context.h"

namespace vorta {

// The text lower-cased in place (ASCII); answers it.
char* LowerCaseText(char* text);
// LowerCaseText of the text *text points to (null stays null).
char* LowerCaseTextAt(char** text);
bool IsBlankText(std::string_view text);
// Equal kinds, or a hotspot begin and its end.
bool SameRecordKind(std::uint16_t begin, std::uint16_t end);
// The rest of the paragraph from `record` holds no visible text.
bool IsBlankParagraphRest(const RecordNode* record);
bool IsFrameTargetName(const RenderContext* c, std::string_view name);
bool IsObjectRecordKind(std::uint16_t signature);
bool IsObjectOrHotspotEndKind(std::uint16_t signature);
// The value of a rendering option read through the option index (at most
// 4,095 characters); false when the option is absent or its value empty.
bool RunOptionText(const RenderContext* c, const char* name, std::string* value);
// An anchor's name as an element id and the fragment that links to it:
// white space becomes "_", since an id holds none.
std::string AnchorId(std::string_view name);
// The id of a named anchor record; empty when its name does not fit it.
std::string AnchorRecordId(const RecordNode* anchor);
// The id an element or anchor takes on the page: on a page of a package an
// XML name without a colon (each other character "_", a "_" before a
// first character no name starts with), as is elsewhere; empty stays
// empty. Ids and the fragments that link them pass through here alike.
std::string PageElementId(const RenderContext* c, std::string_view id);
// The run's pooled copy of `text`; equal texts share one copy.
const char* InternString(RenderContext* c, std::string_view text);

}  // namespace vorta
