// The option words each export reads from its option strings, for the
// member reference: a line for the ones a user reaches for first, and the
// names of the others. tools_reference_test holds the lists against the
// words the export code reads, so that neither can change alone.
#include "tools/reference_options.h"

namespace vorta {
namespace {

// Each row reads across as the word with its equals sign, the values it takes, what holds when it
// is left out, and the effect. Order is by use, not by alphabet, unlike the long strings in
// kGroups. The default belongs to this group of exports alone, so a word shared with another table
// needs its own row there. Worked case for MaxRowsPerFile=100 with 250 documents: the first file
// takes 100, export2.csv the next 100 and export3.csv the last 50, while 0 keeps all 250 in one
// file.
constexpr OptionRow kRows0[] = {
    {"FieldTitles=", "Yes, No", "No", "Yes: a CSV file starts with a row of the item names."},
    {"Separator=", "comma, caret, tab, or the separator itself", "comma", "What separates the values of a CSV row."},
    {"Charset=", "a character-set name", "UTF-8", "The character set of the file."},
    {"AddBOM=", "Yes, No", "Yes when Charset= names UTF-8", "A CSV file starts with a UTF-8 byte-order mark."},
    {"PrettyPrint=", "Yes, No", "No", "JSON: a line break and an indent before each member."},
    {"IncludeUNID=", "Yes, No", "Yes for JSON", "Each record carries the document's universal id (CSV: a first column UNID)."},
    {"ISODate=", "0 to 7", "0", "The layout dates are written in."},
    {"MaxRowsPerFile=", "a number", "0 (one file)", "CSV: a new file (export2.csv, export3.csv, ...) after every so many documents."},
    {"Sort=", "Yes, No", "No", "Sorts the collection by its sort options before the export."},
    {"ReportInterval=", "a number", "0 (none)", "A progress line in the log after every so many documents."},
};
// Some words here take more than one kind of value, and the text has to cover each kind.
// IncludeTOC=10, for example, gives a table of contents to a collection of 10 documents or more
// but not to one of 9, whereas Yes gives it whatever the size. Rows that act on one format only
// say so by starting with EPUB, because the group also covers HTML, mail and web archives.
// ReportInterval= repeats the row in kRows0 word for word, so a change to its meaning must be made
// in both tables.
constexpr OptionRow kRows1[] = {
    {"IncludeTOC=", "Yes, No, or a number", "No", "Yes: Filename becomes a table of contents that links a page per document; a number: only when the collection holds at least that many."},
    {"UseSubdirectory=", "Yes, No", "No", "The document pages go into a folder named after Filename."},
    {"RenderWithForm=", "Yes, No, Exact, or a form name", "Yes", "Renders each document through its form; No: its body alone; a name: that form."},
    {"TOCTitle=", "a text", "a title of its own", "The heading of the table of contents (EPUB: of its navigation page)."},
    {"dc:title=", "a text", "a title made from the documents", "EPUB: the book's title."},
    {"dc:creator=", "a text", "the current user (setting UserName)", "EPUB: the book's author."},
    {"dc:language=", "a language tag", "en", "EPUB: the book's language."},
    {"ReportInterval=", "a number", "0 (none)", "A progress line in the log after every so many documents."},
};
// These rows serve a single document, which is why dc:title= defaults to that document's title
// here but to a title made from the documents in kRows1. Keep the two defaults apart when editing
// either. The spelling charset= is deliberate data: the capitalised Charset= stands separately
// among the further names of the same group, so folding the two together would drop one of them.
// The inner quotes around the [< and >] marks are escaped because they are part of the text the
// reader sees.
constexpr OptionRow kRows2[] = {
    {"UseMailFields=", "Yes, skip", "none", "Yes: the document's From, SendTo, CopyTo and BlindCopyTo become the mail's headers; skip: they are left out."},
    {"MarkDelimitedHTML=", "Yes, No", "No", "ExportToHTML: text typed between \"[<\" and \">]\" goes out as markup."},
    {"charset=", "a character-set name", "UTF-8", "The character set of the MIME parts."},
    {"dc:title=", "a text", "the document's title", "EPUB: the book's title."},
    {"dc:creator=", "a text", "the current user (setting UserName)", "EPUB: the book's author."},
};

// Each group holds a heading, the source paths its words belong to, the explained rows, and the
// remaining names in one string parted by spaces. Adjacent literals join with nothing between
// them, so every continued line must end in a space: without it, "Category1= " and "Category2="
// would fuse into one word. Names run in byte order with the equals sign counted, so capitals
// precede small letters and IncludeCSSLink2= precedes IncludeCSSLink=. Within a group a word is
// either a row or a listed name, so giving one a row means taking it out of the string. The
// rendering group has no rows and passes an empty span, since C++ has no zero-length arrays.
constexpr OptionGroup kGroups[] = {
    {"The collection's data exports: ExportToCSV, ExportToJSON, ExportToXML, GenerateCSV, GenerateJSON, GenerateXML (their Properties)",
     "collection/dataexport collection/core",
     kRows0,
     "AllItems= AllowBlanks= AttachmentDirectory= CSVFieldSizeLimit= Cat1Sort= Cat2Sort= Category1= "
     "Category2= Cloudant= DirectHandle= DirectPrint= DocCountOnly= DocExtra= DocTag= Doctype= "
     "EmbeddedView= ExcludeUNIDs= ExportViewAsItems= Filter= FormulaTrue= GroupExtra= GroupTag= HREFBase= "
     "ImageDirectory= IncludeHash= IncludeLink= IncludeNoAttachments= IncludeParentUNID= IncludeRelated= "
     "IncludeRepeatInfo= JSONFormat= LateBinding= LinkExtension= LinkURLDirectory= Logging= MD5AsName= "
     "MaxToAdd= MaxToInclude= MongoDB= NoDocsMsg= ObjectArgs= ObjectExtra= ObjectName= OutputToEvent= "
     "Permalink= PermalinkBase= RTFieldsToFiles= RaiseErrorOnBufferLimit= RaiseErrorOnFieldSizeLimit= "
     "RepeatAtLeastOnce= RepeatBody= RepeatBy= RepeatChunk= RepeatChunkSelection= RepeatItems= "
     "ResponseHierarchy= RestrictRelatedToForm= RestrictToCategory= RestrictToForm= ResumeAfterUNID= "
     "RichTextEvent= RichTextFields= Salesforce= SalesforceIDItem= SeparateListEntries= Single= "
     "SkipAttachmentOnlyFields= SkipChecks= SkipDoctype= SkipEmptyRT= SkipExtracts= SkipInitial= "
     "SystemFields= Title= TitleSort= UNIDAsFolder= UniqueFieldFormula= UniqueIDFormula= UseCDATA= "
     "ViewUNID= Watson= XMLFormat= Zuzudu= ZuzuduMetadata=",
     ""},
    {"The collection's document exports: ExportToHTML, ExportToEPub, ExportToMailArchive, ExportToWebArchive, GenerateHTML, GenerateWebArchive (their Properties)",
     "collection/docexport",
     kRows1,
     "AppendLog= AttachDBHandle= AttachNoteHandle= BookProducedBy= Capsule= CollectionPrefix= CoverImg= "
     "DataImages= ExcludeUNIDs= Expand= GetHandleForDB= Logging= NativeRender= OutputAllToEvent= "
     "OutputToEvent= ResumeAfterUNID= TOCPositionAfter= TOCPrefix= Threadmap= Title= TitlePage= "
     "UniqueIDFormula= UseTheme= dc:description=",
     ""},
    {"The item's exports: ExportToHTML, ExportToMIME, ExportToEPub, ExportToICS, ConvertToMime, SaveAsMime (the option strings they take)",
     "export",
     kRows2,
     "AllFields= AllowRemoteImages= AltMimeField= AltMimeHeader= AsTable= AttachedFile= "
     "AttachmentHandling= AttachmentLinks= BasePathname= BookProducedBy= CSID= CVTB= CacheJournalHeader= "
     "Capsule= CharEncoding= Charset= CharsetNum= ContentTransferEncoding= CreateRTItem= DL= DO= "
     "DataImages= DefaultBCC= Envelope= EvalHandle= ExpBlindCopyTo= ExpCopyTo= ExpDate= ExpDeliveredDate= "
     "ExpFrom= ExpImportance= ExpMimeOLE= ExpMimeVer= ExpReceived= ExpSubject= ExpTo= ExpUnsent= "
     "Extension= ForceSave= FormulaTrue= IncludeAsField= IncludeDrafts= IncludeTOC= JSON= "
     "LocalResourcePrefix= MimeTrack= NativeRender= OverrideSave= Overwrite= PassthruHTML= ProcName= "
     "QuotedPrintable= ResolveGroups= ResolveINET= ResourcePath= SkipHTML= Threadmap= UseAddressBookView= "
     "UseAttachedFile= UseAttachedImages= UseCachedFile= UseHeaderFile= UseMailServer= UseStyleSheet= Z= "
     "dc:description= dc:language=",
     "cn= filename= flags= name= src="},
    {"Rendering: the HTMLProperties of every export that writes HTML, and the Properties of GenerateHTML and GenerateXML",
     "script/rendering/render_options.cpp script/rendering/render_options_files.cpp",
     std::span<const OptionRow>(),
     "AddFontColor= AddNewlines= AllowEmptyDivs= AttachedFileNewline= AttachmentDirectory= "
     "AttachmentGraphic= AttachmentHandling= AttachmentImageInLink= AttachmentLinks= AttachmentMD5AsName= "
     "AttachmentTextInLink= AttachmentUNIDAsFolder= AttachmentUNIDAsPrefix= AttachmentUNIDFldAsFolder= "
     "AttachmentURLDirectory= AutoClass= AutoQuoteHTMLParams= AutoTag= BasePathname= BlankAltString= "
     "Brasken= CSS3= CSSBorders= CSSBulletGraphic= CSSCaptionNoSelBackgroundColor= "
     "CSSCaptionSelBackgroundColor= CSSCheckBulletGraphic= CSSCircleBulletGraphic= CSSSquareBulletGraphic= "
     "CSSTabNoSelBackgroundColor= CSSTabNoSelTextColor= CSSTabSelBackgroundColor= CSSTabSelTextColor= CSV= "
     "CSVFieldSizeLimit= Capsule= CaptionTablesInCSS= Charset= CharsetNum= CheckParaIDs= CollectionPrefix= "
     "ConsolidatePABIDS= ContentTransferEncoding= DBResource= DataImages= DefaultSubdirectory= "
     "DefaultURLDirectory= DisableDoclinks= DoclinksRelative= EncapsulateTable= ExpandAll= "
     "ExportStylesheet= ExtendedSpecialCharacters= Extension= FileNamesFld= FillEmptyTableCells= Font1= "
     "Font2= Font3= Font4= Font5= Font6= ForceDirection= ForceFontColor= ForceFontFace= ForceFontSize= "
     "ForceParagraphs= FormulaLanguage= FormulaTrue= Generation= HTML5= HideAttachments= HideFullPercent= "
     "HybridFontTags= ICS= ICSImages= IconFont= IconPtSize= ImageAttachmentsAtBottom= ImageDirectory= "
     "ImageFilePath= ImageHandling= ImageMD5AsName= ImageOverwrite= ImageRelativeToPage= "
     "ImageResourceToDisk= ImageServer= ImageUNIDAsFolder= ImageUNIDAsPrefix= ImageUNIDFldAsFolder= "
     "ImageURLDirectory= ImageUseName= InPlaceAttachmentURLDirectory= InPlaceImageURLDirectory= "
     "IncludeCSSLink2= IncludeCSSLink3= IncludeCSSLink4= IncludeCSSLink= IncludeJavaScript2= "
     "IncludeJavaScript3= IncludeJavaScript4= IncludeJavaScript= IncludeTOC= InitialFont1= InitialFont2= "
     "InitialFont3= InitialFont4= InitialFont5= JSON= LinkURLDirectory= LocalZuzuduSymbols= "
     "LogImprovements= MD5AsName= MakeURLHotspots= MaxLineLength= Mirelda= MoveStylesInline= "
     "NewlineOnParagraph= OnClickTablesInCSS= Onload= OpenDatabaseString= OpenDocumentString= "
     "OpenElementString= OpenFormData= OpenFormElement= OpenImageResourceString= OpenViewString= "
     "OutputAllToEvent= OutputToEvent= PassthruHTMLEnd= PassthruHTMLStart= PlimLinks= PlimLinksSections= "
     "PlimLinksTabs= PrependBody= PreserveSpaces= PreserveTabs= PreviewMode= ProcName= PseudoJavaScript= "
     "RaiseLinkEvent= RaiseNamesEvent= RelativeIndents= RelativePtSize= RenderBegin= ReplaceWingdings= "
     "ResourcePath= RespectHiddenFormulas= RestoreCSSRefs= SectionsInCSS= SeeAttachedMsg= SparseTable= "
     "StandardFontTags= SubstituteFont1= SubstituteFont2= SubstituteFont3= SubstituteFont4= "
     "SubstituteFont5= SupportGMail= SupportOutlook= SupportRoundtrip= SuppressAttachments= "
     "SuppressDivInfo= SuppressFonts= SuppressImages= SuppressLinks= SuppressSectionLines= SymbolFont= "
     "TabbedTablesInCSS= TextButtons= Translation= UNIDAsFolder= UNIDAsPrefix= URLEncodeFilenames= "
     "UseAttachCaption= UseCurlyBracesInline= UseFileReference= UseImageResourceRef= UseJavaScript= "
     "UsePTags= UseXMLEntities= WAICompliant= WebMode= WrapMailFields= XML= XPage=",
     ""},
};

}  // namespace

// The array converts to a span that takes its length from the type, so a group added to kGroups is
// returned without any count to update. Nothing is copied: the span, and the row spans inside each
// group, point at constants with static storage, so a caller may keep them for the life of the
// program but cannot change them. Groups come back in the order they are declared. Because kGroups
// and the row tables sit in an unnamed namespace, code elsewhere reaches them through this
// function. A caller walking the rows must accept a group with none, as the last one has.
std::span<const OptionGroup> OptionGroups() { return kGroups; }

}  // namespace vorta
