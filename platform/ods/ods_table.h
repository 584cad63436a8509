// Every structure type code the platform converts, with its field list.
//
// This table IS the stored layout: stored item values, CD files and fixtures
// depend on it, so a row never changes once written. The field syntax and the
// memory/stored rule are in ods_layout.h; LAYOUT.md lists the resulting sizes
// (a test keeps the two in step).
//
// Record structures begin with their header as the record carries it:
// "sig:b len:b" (byte form), "sig:w len:w" (word form, signatures 0xFFxx) or
// "sig:w len:d" (long form: in memory the length sits at 4 after a gap).
// Ranges no caller names are u16 words; u32 and f64 fields sit where the
// callers place them.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorta {

struct OdsTypeDef {
  std::uint16_t code;
  std::string_view name;
  std::string_view fields;
};

// Sorted by code.
inline constexpr OdsTypeDef kOdsTypeDefs[] = {
    // Scalars and item-value parts.
    {0, "Word", "w"},
    {1, "Dword", "d"},
    {2, "Number", "q"},
    {14, "RangeHeader", "count:w ranges:w"},
    // Replica id inside a named-element resource reference (631, kind 3).
    {15, "ReplicaId", "replica:2*d"},
    {29, "ViewTableFormat", "version:b flags:b columns:w w tableFlags:w tableFlags2:w"},
    {30, "ViewColumnFormat",
     "sig:w flags1:w nameLen:w titleLen:w formulaLen:w constantLen:w width:w font:font flags2:w "
     "numberFormat:a4 timeFormat:a4 dataType:w w"},
    // Note link inside a note-link resource reference (631, kind 2, flag 0x2).
    {33, "NoteLink", "link:link"},
    // The first two bytes of a view format; 29 starts with the same bytes.
    {42, "ViewFormatHeader", "version:b flags:b"},
    {43, "ViewTableFormat2",
     "w background:w w titleFont:d d d w alternate:b b w w w wideTitles:b b 4*w"},
    {58, "FileObject",
     "objectType:w objectId:d nameLen:w hostType:w compression:w attributes:w flags:w "
     "fileSize:d created:td modified:td"},
    {59, "CollationHeader", "size:w count:w flags:b sig:b"},
    {60, "CollateDescriptor", "flags:b sig:b keyType:b nameOffset:w nameLen:w"},
    // 0xFF8F
    {68, "Keyword", "sig:w len:w font:font count:w flags:w"},
    // 0x8C, 0xFF91
    {72, "LinkByIndex", "sig:w len:w index:w"},
    // 0x8D, 0xFF92
    {97, "InlineLink", "sig:w len:w link:link"},
    // 0x81
    {109, "Paragraph", "sig:b len:b"},
    // 0xFF82 fixed part; the record layer adds the margin words and two u32.
    {110, "PabDefinition",
     "sig:w len:w id:w justify:w interLine:w above:w below:w leftMargin:w rightMargin:w "
     "leftMarginFirst:w tabCount:w tabs:20*w flags:w tabTypes:d flags2:w"},
    // 0x83
    {111, "PabReference", "sig:b len:b id:w"},
    // 0xFF84
    {112, "Record112", "sig:w len:w 16*w"},
    // 0xFF85, 0xFFE4
    {113, "TextRun", "sig:w len:w font:font"},
    // 0x80, 0x86 ($Info)
    {114, "Document",
     "sig:b len:b paper:w flags:w 3*w paperEx:w color:color 2*w"},
    // 0xFF87 further graphic data, 0xFF88: header and one u32.
    {115, "GraphicData", "sig:w len:w d"},
    {116, "Record116", "sig:w len:w d"},
    // 0xFF8E header/footer: the filler puts the font id at 40 in both forms.
    {117, "HeaderFooter", "sig:w len:w pitchFamily:b face:a32 f3 font:d textLen:w"},
    // 0xFF8A
    {118, "Field",
     "sig:w len:w flags:w dataType:w delimiters:w numberFormat:a4 timeFormat:a4 w font:d "
     "defaultLen:w translationLen:w tabOrder:w validationLen:w nameLen:w descriptionLen:w "
     "choicesLen:w w"},
    // 0xFF8B ($Fonts) and its face entries.
    {119, "FontTable", "sig:w len:w count:w"},
    {120, "FontFace", "id:b family:b name:a32"},
    // 0x95
    {162, "BitmapHeader",
     "sig:w len:d destWidth:w destHeight:w 6*w width:w height:w bitsPerPixel:w "
     "samplesPerPixel:w bitsPerSample:w segments:w colors:w patterns:w"},
    // 0x96
    {163, "BitmapSegment", "sig:w len:d 5*w dataSize:w"},
    // 0x97, 0x98
    {164, "ColorTable", "sig:w len:d"},
    {165, "PatternTable", "sig:w len:d"},
    // 0x99
    {166, "Picture",
     "sig:w len:d destWidth:w destHeight:w 6*w resize:w version:b flags:b 2*w"},
    // 0x9E, 0x9F, 0xA0, 0x9D
    {167, "Record167", "sig:w len:d 10*w"},
    {168, "MetafileHeader", "sig:w len:d 6*w size:d segments:w w"},
    {169, "Record169", "sig:w len:d 6*w"},
    {170, "Record170", "sig:w len:d 6*w"},
    // 0x9A, 0x9B, 0x9C: segments
    {171, "Segment171", "sig:w len:d dataSize:w segmentSize:w"},
    {172, "MetafileSegment", "sig:w len:d dataSize:w segmentSize:w"},
    {173, "Segment173", "sig:w len:d dataSize:w segmentSize:w"},
    // 0xFFA1, 0xFFA2
    {174, "Record174", "sig:w len:w 142*w"},
    {175, "Record175", "sig:w len:w 2*w"},
    // 0xA3/0xCF, 0xA4/0xD0, 0xA5/0xD1
    {176, "TableBegin",
     "sig:b len:b leftMargin:w hSpace:w vSpace:w cellSpacing:w cellPadding:w flags:w"},
    {177, "TableCell",
     "sig:b len:b row:b column:b leftMargin:w rightMargin:w width:w borders:b flags:b "
     "wideBorders:w rowSpan:b columnSpan:b background:w"},
    {178, "TableEnd", "sig:b len:b 3*w"},
    // 0xA6 fixed part; the record layer adds an optional u16.
    {188, "NamedStyle", "sig:b len:b w flags:d pabId:w name:a38"},
    // 0xFFA7, 0xFFA8
    {218, "OleObject", "sig:w len:w 5*w nameLen:w 2*w"},
    {219, "Record219", "sig:w len:w 2*w"},
    // 0xFF74, 0xFF7E, 0xFFA9, 0xFFAD
    {230, "HotspotBegin", "sig:w len:w type:w flags:d dataLen:w w"},
    // 0x7F, 0xAA, 0xAE
    {231, "HotspotEnd", "sig:b len:b"},
    // 0xFFAB
    {237, "Button", "sig:w len:w flags:w width:w 2*w font:font"},
    // 0xFFAC
    {308, "SectionBar", "sig:w len:w flags:d font:font"},
    // 0xFFBE
    {340, "Record340", "sig:w len:w 10*w"},
    // 0xFFB0
    {342, "FieldExtension", "sig:w len:w flags1:d flags2:d w text1Len:w text2Len:w w"},
    // 0xB7 .. 0xBA: layout region, text, end, field
    {343, "LayoutRegion", "sig:b len:b left:w width:w height:w flags:d 8*w"},
    {344, "LayoutText",
     "sig:b len:b w left:w top:w width:w height:w font:font w background:color style:d 8*w"},
    {345, "LayoutEnd", "sig:b len:b 8*w"},
    {346, "LayoutField",
     "sig:b len:b w left:w top:w width:w height:w font:font w background:color style:d 8*w"},
    // 0xFFBF
    {350, "Record350", "sig:w len:w 24*w"},
    // 0xFFBB
    {358, "PabHideFormula", "sig:w len:w pabId:w 4*w"},
    // 0xBC, 0xBD
    {359, "PabFormulaRef", "sig:b len:b sourceId:w targetId:w"},
    {360, "Record360", "sig:b len:b 13*w"},
    // 0xFFC1
    {379, "Record379", "sig:w len:w 22*w"},
    // 0xC0
    {407, "LayoutGraphic",
     "sig:b len:b w left:w top:w width:w height:w font:font w background:color style:d 8*w"},
    // Second column format of a view.
    {428, "ViewColumnFormat2", "flags:w hideWhenLen:w twistieLen:w 5*w"},
    // 0xC2
    {466, "Record466", "sig:b len:b 21*w"},
    // 0xFFB1, 0xFFB2, 0xFFB3
    {482, "Record482", "sig:w len:w 4*w"},
    {492, "Record492", "sig:w len:w w"},
    {493, "Record493", "sig:w len:w w"},
    // 0xFFC3, 0xFFE5
    {508, "FontOverride", "sig:w len:w font:font"},
    // 0xFFC4
    {515, "StorageLink", "sig:w len:w kind:w loadMode:w flags:w nameLen:w 6*w"},
    // 0xC5 further bitmap table
    {541, "BitmapExtra", "sig:w len:d 2*w"},
    // 0xFFC6, 0xC7, 0xFFC8
    {554, "Record554", "sig:w len:w 8*w"},
    {555, "Record555", "sig:b len:b 3*w"},
    {556, "Record556", "sig:w len:w 2*w"},
    // 0xFFCB
    {559, "Anchor", "sig:w len:w nameLen:w flags:d"},
    // 0xFFC9
    {560, "HorizontalRule", "sig:w len:w flags:d width:w height:w color:w gradient:w"},
    // 0xFFCA, 0xFFF8
    {561, "AltText", "sig:w len:w textLen:w 3*w"},
    // 0xFFCC, 0xFFCD, 0xFFCE
    {564, "HtmlBegin", "sig:w len:w 2*w"},
    {565, "HtmlEnd", "sig:w len:w 2*w"},
    {566, "Record566", "sig:w len:w 4*w"},
    // 0xDD .. 0xE2
    {577, "Begin", "sig:b len:b version:w construct:w"},
    {578, "End", "sig:b len:b version:w construct:w"},
    {579, "ImageAlign", "sig:b len:b value:w"},
    {580, "ImageFloat", "sig:b len:b value:w"},
    {581, "TableTimer", "sig:b len:b w interval:d 4*w"},
    {582, "RowHeight", "sig:b len:b height:w"},
    // 0xFFE3
    {583, "NamedElement", "sig:w len:w name:a128 3*w kind:w"},
    // 0xFFE8, 0xFFEA
    {610, "Record610", "sig:w len:w 5*w"},
    {611, "ControlFrame",
     "sig:w len:w kind:w w flags:d width:w height:w font:font 4*w font2:font font3:font w "
     "background:color text:color 7*w"},
    // 0xFFED, 0xFFEC, 0xFFE6, 0xFFE7, 0xFFEE, 0xFFEF .. 0xFFF1
    {615, "EmbeddedElement", "sig:w len:w flags:d font:font formulaLen:w 9*w"},
    {620, "Record620", "sig:w len:w 134*w"},
    {621, "Record621", "sig:w len:w 21*w"},
    {622, "Record622", "sig:w len:w 19*w"},
    {623, "BackgroundRepeat", "sig:w len:w mode:b b 3*w"},
    {626, "Record626", "sig:w len:w 10*w"},
    {627, "Record627", "sig:w len:w 24*w"},
    {628, "Record628", "sig:w len:w 18*w"},
    // 0xFF75, 0xFFF2
    {629, "TargetFrame", "sig:w len:w nameLen:w 3*w"},
    // 0xFF5A, 0xFF5B, 0xFF71, 0xFF78, 0xFFF6
    {631, "ResourceRef",
     "sig:w len:w flags:d type:w class:w nameLen:w serverLen:w fileLen:w 5*w"},
    // 0xFFF4, 0xFFF5
    {632, "ImageMap", "sig:w len:w 2*w nameLen:w 13*w"},
    {633, "MapArea", "sig:w len:w 2*w shape:w tabIndex:w 10*w"},
    // 0xFFF7
    {636, "EmbeddedControl",
     "sig:w len:w flags:d sizeFlags:w width:w height:w w style:w maxChars:w maxLines:w "
     "percent:w 6*w"},
    // 0xFF66, 0xFFF9
    {637, "Event", "sig:w len:w flags:d event:w action:w actionLen:d 8*w"},
    // MIME part header of a type-25 item value.
    {639, "MimePart",
     "version:w flags:d partType:b b byteCount:w boundaryLen:w headersLen:w w d"},
    // 0xFFFB
    {640, "TableExtension",
     "sig:w len:w flags:d rows:b columns:b fixedWidth:d fixedWidth2:d kind:b b "
     "minRowHeight:w 2*w bodyColor:d tableColor:d borderColor:color nameLen:w 2*w"},
    // 0x72, 0xD2, 0xD3
    {645, "Color", "sig:b len:b color:color"},
    // 0xFFFC
    {646, "Border",
     "sig:w len:w 2*w style:w thickness:4*w d effects:w shadowWidth:w padding:4*w "
     "outer:4*w color:color 5*w"},
    // 0xFFFE, 0xFFFD
    {672, "FieldExtension2",
     "sig:w len:w 2*w symbolLens:3*d 5*w currencyPref:b b currencyFlags:b b w currencyLen:d "
     "country:d 4*w dateTimePref:b b w dateTimeFlags:d 2*w dayFormat:b yearFormat:b w "
     "separatorLens:4*b dateDisplay:b specialDate:b timeDisplay:b b 6*w"},
    {674, "Record674", "sig:w len:w 56*w"},
    // RFC 822 text descriptor: the filler puts the text length at stored 8.
    {675, "Rfc822Text",
     "version:w f2 flags:d textLen:w nameLen:w delimiterLen:w bodyLen:w"},
    // 0xFF65, 0xFFDC
    {695, "BlobPart", "sig:w len:w owner:w dataLen:w max:w 4*w"},
    // 0x7D, 0x7C
    {705, "ImageHeader",
     "sig:w len:d type:w width:w height:w w size:d segments:d 4*w"},
    {706, "ImageSegment", "sig:w len:d dataSize:w segmentSize:w"},
    {707, "ViewTableFormat3", "4*w background:color alternate:color 10*w third:color w"},
    // 0xFF7A, 0xFF7B
    {708, "HtmlAttributes",
     "sig:w len:w idLen:w classLen:w styleLen:w titleLen:w otherLen:w nameLen:w 5*w"},
    // 0xFF79, 0xFF77
    {719, "Record719", "sig:w len:w 58*w"},
    {722, "Record722", "sig:w len:w 20*w"},
    // 0xFF76
    {728, "Caption", "sig:w len:w textLen:w position:b b font:font color:color 7*w"},
    // 0xFFE9
    {742, "FieldHint", "sig:w len:w hintLen:w 5*w"},
    // 0xFF73
    {756, "Record756", "sig:w len:w 12*w"},
    // 0xFF70 ($TextProperties header), 0x6E/0x6F, 0xFF6D
    {765, "TextPropertiesHeader", "sig:w len:w count:w"},
    {766, "TextProperty", "sig:b len:b w id:d"},
    {767, "Record767", "sig:w len:w 12*w"},
    // 0x6C, 0x6B, 0x6A
    {808, "Layer", "sig:b len:b 9*w"},
    {809, "LayerPosition",
     "sig:b len:b scheme:b b zIndex:d top:css left:css bottom:css right:css "
     "browserLeft:q browserRight:q"},
    {810, "LayerSize", "sig:b len:b 3*w width:css height:css 56*w"},
    // 0xFFFF, 0xFF69
    {816, "EmbeddedView", "sig:w len:w flags:d labelLen:w 27*w"},
    {818, "Record818", "sig:w len:w 78*w"},
    // 0x63
    {822, "LayerBackground", "sig:b len:b repeat:b b 34*w"},
    // 0xFF80 ($TextProperties entry)
    {833, "TextPropertyEntry", "sig:w len:w id:d name:a32 58*w"},
    // 0x62
    {834, "SectionTitleStyle", "sig:b len:b 5*w"},
    // 0x61, 0x60 ($FileData)
    {835, "FileHeader",
     "sig:w len:d typeLen:w fileSize:d segments:d flags:d reserved:d"},
    {836, "FileSegment", "sig:w len:d dataSize:w segmentSize:w flags:d reserved:d"},
    // 0xFF5F, 0xFF5E, 0xFF5D, 0xFF5C
    {847, "EventEntry", "sig:w len:w 6*w"},
    {848, "Record848", "sig:w len:w 12*w"},
    {849, "Record849", "sig:w len:w 30*w"},
    {857, "TableTabData",
     "sig:w len:w 4*w tabsEqual:w indent:w 12*w fontBlockLen:w 3*w"},
    // 0xFF68
    {909, "Span", "sig:w len:w w flags:w 4*w"},
    // 0x59
    {912, "Record912", "sig:b len:b 15*w"},
};

}  // namespace vorta
