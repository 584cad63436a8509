// What each member of the session, item, comparison and collection does,
// one or two lines, for the member reference; and the lookup over every
// class's lines. Keyed by class and member name as the module registers them.
#include <algorithm>
#include <array>
#include <iterator>

#include "tools/reference.h"
#include "tools/reference_notes.h"

namespace vorta {
namespace {

constexpr NoteRow kMainNotes[] = {
    {"KeldoSession", "Version", "The library's version number."},
    {"KeldoSession", "New", "Makes the session, the starting point for design documents, JSON and batch runs."},
    {"KeldoSession", "CreateForm", "Creates a form design document in a database."},
    {"KeldoSession", "CreatePage", "Creates a page design document in a database."},
    {"KeldoSession", "CreateSubform", "Creates a subform design document in a database."},
    {"KeldoSession", "CreateSharedField", "Creates a shared field design document in a database."},
    {"KeldoSession", "CreateImageResource", "Creates an image resource in a database from the picture file SourceFile= names; a file that cannot be read is an error naming it (the resource stays, empty)."},
    {"KeldoSession", "CreateFileResource", "Creates a file resource in a database from a file."},
    {"KeldoSession", "GetDefaultForm", "Answers the name of a database's default form; \"\" when it has none."},
    {"KeldoSession", "UpdateWithJSON", "Sets items of the documents the records name by their \"@unid\" from the records' other members; Source_Type \"FILE\" (or empty): Source names a JSON file; \"Inline\": Source is the JSON text. A record without a universal id of 32 hexadecimal digits is passed over; when no record has one, the call fails naming the first."},
    {"KeldoSession", "JSONScript", "Runs JSON-RPC 2.0 requests against a document named by its universal id and answers the replies: the chunk methods the README lists (\"rtc.AppendText\" and the like) over the field a request's \"rtitem\" names (default Body); SaveOnFinish saves the document after."},
    {"KeldoSession", "AddDocsWithJSON", "Creates one new document per record (object) of a JSON array in an existing database and answers how many it saved; a record's \"@unid\" is not used (UpdateWithJSON changes documents by their \"@unid\"). Source_Type \"FILE\" (or empty): Source names a JSON file; \"Inline\": Source is the JSON text. Form= names the form of records without one."},
    {"KeldoSession", "AddViewWithJSON", "Creates a view design whose columns come from the members of a JSON record (Source_Type \"FILE\" or \"Inline\" as for AddDocsWithJSON); Key= names the sorted column, Form= the form it selects.", true},
    {"KeldoSession", "SystemDefinedFaces", "The names of the standard font faces every document knows, joined by \", \"."},
    {"KeldoSession", "CompiledVersion", "The version of the runtime the calling script was compiled for, divided by 1000 (1.5 for 1500); 0 while the runtime has not said (the vorta host never does)."},
    {"KeldoSession", "BatchRTItem", "Inside an ActOnItem handler of BatchBackend, the item connected to the field being processed; Nothing elsewhere."},
    {"KeldoSession", "BatchBackend", "Raises ActOnItem once per rich-text field of an open document whose name matches FieldFilter (a wildcard pattern; SkipSystemFields=Yes passes over $ fields), with the Action= option (default ProcessBackend); saves the document unless a handler set SkipNote. Handle 0 is an error."},
    {"KeldoSession", "BatchProcess", "Does nothing; kept for old scripts (BatchBackend does the work)."},
    {"KeldoSession", "GetProperty", "Answers the value of one option of an option string: GetProperty(\"Color='Red' Size=3\", \"Size=\") answers 3; an absent option answers \"\"."},
    {"KeldoSession", "CreateODLFile", "Writes the names of the session's methods, the file name and the options to the log; writes no file and answers \"\"."},
    {"KeldoSession", "Batch", "Does nothing; kept for old scripts (BatchBackend does the work)."},
    {"KeldoSession", "CalculateFromJSON", "Reads a JSON array of records (SourceType \"FILE\": Source names a JSON file; \"Inline\": Source is the JSON text) and puts the sum, average, maximum and minimum of the member Item into the four variables (made by the call when they are new); answers how many records had it. SkipInvalid=Yes passes over values that are not numbers."},
    {"KeldoSession", "RenderingImproved", "Counts, for an open document, the 25 kinds of content whose rendering improved (doclinks, cell borders, ...) into the Long variables; Filter= (Y/N per kind) picks kinds, DocCountOnly=Yes adds 1 per document instead of the count. Answers 1 when any was found, else 0; Handle 0 is an error."},
    {"KeldoSession", "ActOnItem", "Raised by BatchBackend for each field; the handler works through BatchRTItem, and sets SkipNote to True to stop without saving or Continue to False to stop after this field."},
    {"KeldoRTItem", "New", "Makes an item object; connect it to a rich-text field before working on it."},
    {"KeldoRTItem", "Connect", "Connects to a rich-text field of a document named by server, database path and note id."},
    {"KeldoRTItem", "ConnectBackend", "Connects to a rich-text field of an open document; True creates the field when it is missing."},
    {"KeldoRTItem", "ConnectFormBody", "Connects to the body of a form design; one that is not there fails naming it."},
    {"KeldoRTItem", "ConnectPageBody", "Connects to the body of a page design; one that is not there fails naming it."},
    {"KeldoRTItem", "ConnectSubformBody", "Connects to the body of a subform design; one that is not there fails naming it."},
    {"KeldoRTItem", "ConnectSharedField", "Connects to a shared field design; one that is not there fails naming it."},
    {"KeldoRTItem", "ConnectImageResource", "Connects to an image resource; one that is not there fails naming it."},
    {"KeldoRTItem", "ConnectFileResource", "Connects to a file resource; one that is not there fails naming it."},
    {"KeldoRTItem", "Copy", "Copies the connected field to another document's field and saves that document; a field already there is left as it is unless OverwriteFlag is True."},
    {"KeldoRTItem", "CopyBackend", "Copies the connected field to a field of an open document; a field already there is left as it is unless Overwrite_Flag is True."},
    {"KeldoRTItem", "Create", "Connects to a rich-text field of a document named by server, database path and note id, creating it when it is missing; Overwrite_Flag True empties a field already there."},
    {"KeldoRTItem", "CreateBackend", "As Create, for an open document: connects to the field, creating it when it is missing; OverwriteFlag True empties a field already there."},
    {"KeldoRTItem", "DefineChunk", "Answers a chunk over the part of the field its definition names (\"Everything\", \"Table 1; Row 2; Column 3\", \"Text Substr 'beta'\"; see Chunk definitions); one that names nothing answers a chunk whose Exists is False, one that does not parse answers Nothing."},
    {"KeldoRTItem", "Save", "Writes the changed field back into its document and saves the document."},
    {"KeldoRTItem", "Commit", "Writes the changed field back into its document without saving the document."},
    {"KeldoRTItem", "GetAsText", "Answers the field's plain text (of a MIME field, its text part). Its paragraphs follow one another with nothing between them unless Properties holds SpaceForParagraphs=Yes, which puts a line break at each paragraph's start; line breaks read as blanks unless Properties holds RemoveWhitespace=No."},
    {"KeldoRTItem", "SetAsText", "Replaces the field's content with plain text, as one paragraph; Delimiter is accepted and not used."},
    {"KeldoRTItem", "ExportToHTML", "Writes the field as an HTML file; HTMLType \"HTML\" or \"XHTML\" (another word is taken as HTML); pictures go into a folder named after the file. Leaves the item disconnected when it succeeds: connect it again for more work."},
    {"KeldoRTItem", "ExportToEPub", "Writes the document as an EPUB package (Properties: dc:title='...' dc:creator='...'); the second argument is the EPUB type, \"EREADER\" (the default) or \"App\" (as EPubType=App in Properties). Leaves the item disconnected when it succeeds: connect it again for more work."},
    {"KeldoRTItem", "ExportToMIME", "Writes the document as a MIME message: a Filename ending in .eml a mail, .mbox an mbox file, any other (.mht) a web archive; UseMailFields='Yes' takes From, SendTo, CopyTo and BlindCopyTo from the document. Leaves the item disconnected when it succeeds: connect it again for more work."},
    {"KeldoRTItem", "ExportToMailArchive", "Fails with an error: the item writes no archive itself (ExportToMIME does); a collection's writes one .eml per document."},
    {"KeldoRTItem", "ExportToWebArchive", "Fails with an error: the item writes no archive itself (ExportToMIME does); a collection's writes one .mht per document."},
    {"KeldoRTItem", "ExportToICS", "Writes the document as an iCalendar file. Leaves the item disconnected when it succeeds: connect it again for more work."},
    {"KeldoRTItem", "ConvertToHTML", "Writes the document rendered as HTML (HTMLType \"HTML\" or \"XHTML\"; another word is taken as HTML) into the field Fieldname (default \"export.htm\") of the same document, replacing what it held; answers nothing, and the item stays connected to its own field."},
    {"KeldoRTItem", "ConvertFromHTML", "Replaces the field's content with the rich text made from the HTML that the field Fieldname of the same document holds (the item's own field when Fieldname is empty); a Fieldname the document lacks is an error naming it."},
    {"KeldoRTItem", "ConvertToMime", "Converts the document's rich text into MIME part items of Fieldname. Leaves the item disconnected when it succeeds: connect it again for more work."},
    {"KeldoRTItem", "ConvertFromMime", "Converts the document's MIME part items into rich text."},
    {"KeldoRTItem", "LinkMatching", "Turns the field's words that match keys into links to the documents that give them: the keys are the values of Fieldname (an item, or a formula) in the documents of the view Viewname of the database. Fieldname2, when given, makes URL links from its formula instead of document links; only then may Viewname be a selection formula (a document link names its view). Keys match text that differs only in case, in any script. A view not found, or a selection formula without Fieldname2, fails with error 20017 naming it. MinLength= (3), MatchText=Starts, Ends or Substr, SingleMatch=Yes."},
    {"KeldoRTItem", "GetJSON", "Answers the connected document as JSON text, {\"vorta-results\": {\"documents\": [{\"UNID\": ..., items}], \"Count\": 1}}, with the items ItemList names (comma-separated; \"*\" every item; empty: the connected field, its rich text as XHTML)."},
    {"KeldoRTItem", "UpdateWithJSON", "Sets items of the connected document from the members of a JSON object (SourceType \"FILE\" or \"Inline\" as for the session's)."},
    {"KeldoRTItem", "JSONScript", "Runs JSON-RPC 2.0 requests against the connected field and answers the replies: the chunk methods the README lists (\"rtc.AppendText\"; the prefix may be left out); SaveOnFinish saves the document after."},
    {"KeldoRTItem", "AppendFieldsWithJSON", "Appends form fields laid out from a JSON record; answers \"\", or for a Script that does not parse the parser's error object ({\"@parser\": {\"@error\": ...}})."},
    {"KeldoRTItem", "FindDependencies", "Changes nothing and answers nothing: writes to the log (the LogFile setting) a line for each design element the connected XPage or custom control uses, such as \"Ctl.xsp exists\" or \"Orders view does not exist in this database\" (custom controls, forms, views, script libraries, resources, the theme's style sheets)."},
    {"KeldoRTItem", "IsConnected", "True while the object is connected to a field.", true},
    {"KeldoRTItem", "FieldName", "The name of the connected field."},
    {"KeldoRTItem", "FilePath", "The database path of the connected document."},
    {"KeldoRTItem", "NoteID", "The note id of the connected document in hexadecimal (\"2f6\"); empty when not connected."},
    {"KeldoRTItem", "Modified", "True once this object has changed a field (an edit, a copy into it, a header or footer); neither a save nor a new connect clears it, setting it to False does.", true},
    {"KeldoRTItem", "AutoSave", "When set, a chunk operation that ends cleanly saves the document.", true},
    {"KeldoRTItem", "Everything", "A chunk over the whole field."},
    {"KeldoRTItem", "FormName", "The form of the connected document: its Form item, else the database's default form; \"\" when not connected. Setting it is refused."},
    {"KeldoRTItem", "RTFields", "The names of the document's rich-text fields, joined by \",\", without those whose name starts with \"$\"; \"\" when not connected."},
    {"KeldoRTItem", "AutoMergeText", "When True, text appended next to text of the same font joins its run.", true},
    {"KeldoRTItem", "ContainerType", "0 for a rich-text field, 3 for a MIME field."},
    {"KeldoRTItem", "FontColors", "Reads as an empty value; kept for old scripts."},
    {"KeldoRTItem", "FontFaces", "The face names of the document's font table, joined by \",\"."},
    {"KeldoRTItem", "Handle", "The handle of the connected document (as BatchBackend, RenderNoteBackend and AddDocBackend take it)."},
    {"KeldoRTItem", "HighlightFont", "The font specification Highlight and the matching methods mark text with (default \"RED +BOLD\")."},
    {"KeldoRTItem", "HyperlinkFont", "The font specification given to the text of links the item makes (default \"BLUE +UNDERLINE\")."},
    {"KeldoRTItem", "PermanentPen", "When True, inserted text is written in PermanentPenFont.", true},
    {"KeldoRTItem", "PermanentPenFont", "The font specification of the permanent pen (default \"BLUE +BOLD\")."},
    {"KeldoRTItem", "Server", "The server of the connected document; empty for a local database."},
    {"KeldoRTItem", "TextAttributes", "Reads as an empty value; kept for old scripts (a chunk's TextAttributes gives the style words)."},
    {"KeldoRTItem", "URLFont", "The font specification of the text of URL links the item makes (default \"BLUE +UNDERLINE\")."},
    {"KeldoRTItem", "DefaultTableWidth", "The width, in inches, that new tables take."},
    {"KeldoRTItem", "ForceToWindow", "When True, a table set to fit the window (TableFitToWindow) has its cells laid out over DefaultTableWidth.", true},
    {"KeldoRTItem", "CacheRecords", "When True, the field's records stay in memory between chunk operations instead of being written back after each.", true},
    {"KeldoRTItem", "ImportNativeImages", "When True, imported pictures are kept in their own format instead of being converted.", true},
    {"KeldoRTItem", "ImportExportFile", "The name of the intermediate rich-text file Export and the import filters use (default \"default.cd\")."},
    {"KeldoRTItem", "ActionHotspotFont", "The font specification of the text of action hotspots the item makes (default \"DARKGREEN +UNDERLINE\")."},
    {"KeldoRTItem", "WebQueryOpen", "The formula run when the document opens on the web ($WEBQueryOpen of the connected document)."},
    {"KeldoRTItem", "WebQuerySave", "The formula run when the document is saved on the web ($WEBQuerySave)."},
    {"KeldoRTItem", "SuppressMessages", "When True, the library's messages are not shown.", true},
    {"KeldoRTItem", "CacheLinkMatching", "When True, the key list of a view is kept between matching calls.", true},
    {"KeldoRTItem", "WindowTitle", "The window-title formula of the connected document ($WindowTitle)."},
    {"KeldoRTItem", "PopupFont", "The font specification of pop-up text (default \"Highlight\")."},
    {"KeldoRTItem", "ClientPreference", "\"Web\" or \"Raziz\": which client the HTML is made for; any text holding Web chooses Web."},
    {"KeldoRTItem", "AutoDecrypt", "When True, encrypted fields are decrypted when the item connects.", true},
    {"KeldoRTItem", "HTMLHeadContent", "The formula whose result goes into the HTML head ($HTMLHeadTag of the connected document)."},
    {"KeldoRTItem", "HTMLBodyAttributes", "The formula whose result goes into the HTML body tag ($HTMLBodyTag)."},
    {"KeldoRTItem", "NonStandardFonts", "Setting a comma-separated list of face names adds the missing ones to the document's font table; reads as \"\"."},
    {"KeldoRTItem", "Theme", "The theme of the document's database (\"webstandard\" when none is set); setting it stores the theme in the database's icon document (a database without one keeps none)."},
    {"KeldoRTItem", "DefaultFormName", "The name of the default form of the connected document's database; \"\" when not connected. Setting it is refused."},
    {"KeldoRTItem", "DefineFont", "Adds a font face to the document's font table; Family (Roman, Swiss, Modern, Script, Decorative) and Pitch (Fixed, Variable) describe it."},
    {"KeldoRTItem", "DefineProperty", "Parses Definition and keeps it with the item; nothing reads the kept definitions yet, so Name does not become a word of later definitions. An empty Name or Definition, or a definition that does not parse, is an error."},
    {"KeldoRTItem", "Export", "Writes the field to a file through the export filter of the file's extension (or FormatOverride); a file resource is written out as the file it holds, a .CD name as a rich-text file; a type no filter writes is an error naming the file."},
    {"KeldoRTItem", "SetFooter", "Gives the document a one-line footer in the given font (FontName is the face)."},
    {"KeldoRTItem", "SetHeader", "Gives the document a one-line header in the given font (FontName is the face)."},
    {"KeldoRTItem", "ClearStyleMappings", "Drops every style mapping SetStyleMapping added."},
    {"KeldoRTItem", "SetStyleMapping", "Has the HTML export wrap paragraphs or text runs that match StyleSpecs in StartString and EndString (an opening and a closing tag, say)."},
    {"KeldoRTItem", "SaveAsMime", "Writes the field into MIME part items of the document, Fieldname being the MIME field, with Headers added. Leaves the item disconnected when it succeeds: connect it again for more work."},
    {"KeldoRTItem", "CreateMime", "Clears the named field of a document and connects to it as an empty MIME field."},
    {"KeldoRTItem", "CreateMimeBackend", "As CreateMime, for an open document; ImportFile names a mail file whose message fills the field."},
    {"KeldoRTItem", "StoreForm", "Copies the design of the form Value (FormType=Subform or Page for those) into the connected document, so that it carries its own form; answers False, the document unchanged, when the database has no such design. Save writes it.", true},
    {"KeldoRTItem", "UnstoreForm", "Removes a stored form from the connected document again (RemoveFields=Yes: its fields too); answers True."},
    {"KeldoRTItem", "ConnectFrameSet", "Connects to the body of a frameset design; one that is not there fails naming it."},
    {"KeldoRTItem", "ConvertFromMimeBackend", "Converts a MIME field of an open document into rich text and connects to it; CreateFlag creates the field when it is missing."},
    {"KeldoRTItem", "GenerateMIMEForRTItem", "Fails with error 20030 naming the member: ExportToMIME writes the message."},
    {"KeldoRTItem", "ConnectXPage", "Connects to the source of an XPage design (\".xsp\" is added to a name without it); an XPage that is not there fails naming it, as every design connect does."},
    {"KeldoRTItem", "ConnectCustomControl", "Connects to the source of a custom control design; one that is not there fails naming it."},
    {"KeldoRTItem", "CopyWithDependencies", "Copies the connected design element into another database with the elements it depends on (Overwrite=Yes replaces copies already there)."},
    {"KeldoRTItem", "RenderNote", "Renders a document, named by server, database path and note id, through its form (or FormNameOverride) into the connected field."},
    {"KeldoRTItem", "RenderNoteBackend", "As RenderNote, for an open document given by its handle."},
    {"KeldoRTComparison", "New", "Makes a comparison object; the library has no comparison engine, so its members fail with an error."},
    {"KeldoRTComparison", "Compare", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoRTComparison", "RTItemOriginal", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoRTComparison", "RTItemRevised", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoRTComparison", "InsertionFont", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoRTComparison", "DeletionFont", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoRTComparison", "BitmapDeletionTag", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoRTComparison", "BitmapInsertionTag", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoRTComparison", "DeletionTagFont", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoRTComparison", "DoclinkDeletionTag", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoRTComparison", "DoclinkInsertionTag", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoRTComparison", "HyperLinkDeletionFont", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoRTComparison", "HyperLinkInsertionFont", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoRTComparison", "IdentifyBoldChange", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoRTComparison", "IdentifyColorChange", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoRTComparison", "IdentifyFontFaceChange", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoRTComparison", "IdentifyItalicChange", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoRTComparison", "IdentifyPointSizeChange", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoRTComparison", "IdentifyUnderlineChange", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoRTComparison", "InsertionTagFont", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoRTComparison", "ObjectDeletionTag", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoRTComparison", "ObjectInsertionTag", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoRTComparison", "SearchAhead", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoRTComparison", "SectionDeletionTag", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoRTComparison", "SectionInsertionTag", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoRTComparison", "TableColumnDeletionTag", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoRTComparison", "TableColumnInsertionTag", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoRTComparison", "TableRowDeletionTag", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoRTComparison", "TableRowInsertionTag", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoRTComparison", "RTItemCompared", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoRTComparison", "CompareStructure", "Not available: fails with error 20030 naming the member, as every member of the comparison does."},
    {"KeldoCollection", "New", "Makes a collection of documents: empty, or, given Server, FilePath and ViewName (Arg1 to Arg3) and maybe a Key and Properties (Arg4, Arg5), holding what AddByView adds of that view; a view not found leaves it empty, without an error."},
    {"KeldoCollection", "Count", "The number of documents in the collection."},
    {"KeldoCollection", "MaxToAdd", "An add stops after this many documents (-1, the default: no limit)."},
    {"KeldoCollection", "SkipInitial", "The number of documents an add passes over first."},
    {"KeldoCollection", "MaxDocs", "The collection holds at most this many documents (-1, the default: no limit)."},
    {"KeldoCollection", "EntriesProcessed", "The number of documents the last add or export went through; an HTML export with a table of contents counts the table as one more."},
    {"KeldoCollection", "AddByFormula", "Adds the documents of a database that a selection formula selects (its names are the items' names, in any script); answers how many; a formula that does not compile fails naming it."},
    {"KeldoCollection", "AddByFTSEarch", "Adds the documents a full-text search finds (every word and \"quoted phrase\" of SearchString, case ignored, in any script); answers how many."},
    {"KeldoCollection", "AddByView", "Adds the documents of a view (all, or those under a key, which matches the view's first sorted column whatever the case of its letters, in any script); answers how many."},
    {"KeldoCollection", "AddDoc", "Adds the documents IdStr names by note id (hexadecimal, \"NT\" before it allowed) or universal id, several separated by commas; answers True when one was added, False when the collection held them all already or the database has none of them.", true},
    {"KeldoCollection", "AddDocBackend", "Adds one open document; answers False when the collection holds it already.", true},
    {"KeldoCollection", "ExportToCSV", "Writes the documents' items (ItemList, comma-separated; every item when empty) as a CSV file, a line per document.", true},
    {"KeldoCollection", "ExportToJSON", "Writes the documents' items as a JSON file.", true},
    {"KeldoCollection", "ExportToXML", "Writes the documents' items as an XML file.", true},
    {"KeldoCollection", "ExportToHTML", "Writes a page per document, `<name>_<universal id>.html` beside Filename; with IncludeTOC=Yes (or a number the collection's Count reaches) also the table of contents at Filename, written after the pages.", true},
    {"KeldoCollection", "ExportToEPub", "Writes the documents as one EPUB package.", true},
    {"KeldoCollection", "ExportToMailArchive", "Writes each document as a MIME message, `<name>_<universal id>.eml` beside Filename.", true},
    {"KeldoCollection", "ExportToWebArchive", "Writes each document as a web archive, `<name>_<universal id>.mht` beside Filename.", true},
    {"KeldoCollection", "GenerateCSV", "Answers the CSV text ExportToCSV would write."},
    {"KeldoCollection", "GenerateJSON", "Answers the JSON text ExportToJSON would write."},
    {"KeldoCollection", "GenerateXML", "Answers the XML text ExportToXML would write."},
    {"KeldoCollection", "GenerateHTML", "Answers the documents rendered as HTML: one whole page per document, one after the other."},
    {"KeldoCollection", "GenerateWebArchive", "Answers the documents as web archive text: one MIME message per document, one after the other."},
    {"KeldoCollection", "SortCollection", "Sorts the documents by title, within categories when Category (and Category2) are given; Title, Category and Category2 each name an item, or are a formula when they hold a double quote, \"@\" or \"(\". TitleSort=, Cat1Sort= and Cat2Sort= take the words no and desc. Answers True when the sort ran through.", true},
    {"KeldoCollection", "GetDocByUNID", "Answers the collection's document of that universal id as the text of a JSON object: its \"@unid\", \"@noteid\" and other \"@\" members, then the items ItemList names (all when empty); \"\" when the collection does not hold it."},
    {"KeldoCollection", "GetFirstDoc", "Answers the collection's first document as GetDocByUNID does; \"\" for an empty collection."},
    {"KeldoCollection", "GetNextDoc", "Answers the document after the one of universal id UNID, in the collection's order, as GetDocByUNID does; \"\" after the last one and for an id the collection does not hold."},
    {"KeldoCollection", "AddLinked", "Adds the documents the document links of the collection's documents point to; answers how many."},
    {"KeldoCollection", "RenderingImproved", "Counts, over the collection's documents, the 25 kinds of content whose rendering improved into the Long variables, as the session's RenderingImproved does per document."},
    {"KeldoCollection", "ExportAsView", "Writes the documents as rows of an HTML table with the columns of the view ViewName (without a view, a column for every item of the documents); ItemList is accepted and has no effect, so a chunk definition in it selects nothing. The second argument is the HTML type and the third the view, whatever their names above: ExportAsView(\"page.html\", \"HTML\", \"Orders\") (\"HTML\" when the type is empty or another word).", true},
    {"KeldoCollection", "ActOnResult", "Raised for each document an export takes, with its item; the handler may change it before it is written."},
    {"KeldoCollection", "ActOnText", "Raised with each piece of text an export writes; the handler's answer replaces it."},
    {"KeldoCollection", "QueryLinkData", "Raised for each link an export writes; the handler may change its parts."},
    {"KeldoCollection", "QueryExportNames", "Raised by ExportToHTML (and the collection's other HTML exports) with RaiseNamesEvent= (Images, Attachments or All) in its options, for each picture or attached file it writes to disk: ExportType (\"File,<extension>\" or \"Image,<extension>\"), the file's Pathname and the URL the page links it by. A Pathname or URL the handler answers is taken instead: the file is written there and the page links it so."},
};

constexpr NoteRow kClassNotes[] = {
    {"KeldoSession", "", "The starting point: design documents, JSON into documents and views, and batch runs over fields."},
    {"KeldoRTItem", "", "One rich-text field of a document: connect it, edit it through chunks, save it, export it."},
    {"KeldoRTChunk", "", "A part of an item named by a definition (\"Everything\", \"Table 1; Row 2; Column 3\", ...): read, change, add to it."},
    {"KeldoRTComparison", "", "Registered with its members, but the library has no comparison engine: each member fails with an error."},
    {"KeldoCollection", "", "A set of documents, added by formula, view, search or id, sorted and exported together."},
};

const NoteRow* Find(std::string_view className, std::string_view member) {
  for (const std::span<const NoteRow> rows : {MainNoteRows(), ChunkNoteRows()}) {
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const NoteRow& n) {
      return n.cls == className && n.member == member;
    });
    if (it != rows.end()) return &*it;
  }
  return nullptr;
}

}  // namespace

std::span<const NoteRow> MainNoteRows() { return kMainNotes; }

std::string_view MemberNote(std::string_view className, std::string_view member) {
  const NoteRow* row = Find(className, member);
  return row != nullptr ? row->text : std::string_view();
}

bool MemberIsBoolean(std::string_view className, std::string_view member) {
  const NoteRow* row = Find(className, member);
  return row != nullptr && row->boolean;
}

std::string_view ClassNote(std::string_view className) {
  const auto it = std::find_if(std::begin(kClassNotes), std::end(kClassNotes),
                               [&](const NoteRow& n) { return n.cls == className; });
  return it != std::end(kClassNotes) ? it->text : std::string_view();
}

}  // namespace vorta
