// collection/core/object/:
// The collection class: its object, counters, properties and method
// dispatcher; its entries with their walk and lookups by UNID, its database
// slots and its events; the adding engines (a view, a selection formula, a
// full-text search, a single document, a document id, linked documents, a
// note-id table, late-bound view ranges) with the view cursor and the note-id
// sets of a view or a selection formula; the sort; and the reads the document
// exports walk with. Its units call each other both ways, so they share one
// library, and include one another in one order: the class's state (coll.h,
// with coll_entry_list.h and coll_database_list.h) includes none of the steps,
// and coll_object.cpp, which creates and ends the object and dispatches its
// methods, is the first file to read. The hooks through which the layers below
// reach the collection are process-wide: InstallCollectionServices installs
// them, and the data export installs its method lookup (coll_methods.h), once
// when the library starts; they stay until the process ends.
//
// The collection class `KeldoCollection` (script class 5): its fields, its
// five Long properties and its method dispatcher.
//
// Counters are unsigned 32 bits; 4294967295 (a script reads -1) means no
// limit. A property access or method call stores the script error it
// finds in `errorCode`, raised when the call returns; `status` keeps the
// status of the last failing operation.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "collection/core/object/coll_database_list.h"
#include "collection/core/object/coll_entry_list.h"
#include "foundation/base/member_ids.h"
#include "script/session/rsxsess.h"

namespace vorta {

constexpr std::uint32_t kNoLimit = 0xFFFFFFFFu;

// Member ids of the properties.
namespace coll_prop {
using collection_member::kCount;
using collection_member::kEntriesProcessed;
using collection_member::kMaxDocs;
using collection_member::kMaxToAdd;
using collection_member::kSkipInitial;
}  // namespace coll_prop

// Receives the collection's output texts in place of the ActOnText event.
using CollectionTextCallback = std::int64_t (*)(KeldoCollection* collection, const char* text,
                                                std::uint32_t length);

constexpr int kEventTextCount = 6;

class KeldoRTItem;

class KeldoCollection : public SessionBoundObject {
 public:
  // `parameter`: the five optional Strings of New (server, file path, view
  // name, key, properties), or null for a collection made by the library.
  KeldoCollection(KeldoSession* session, RsxMethodCall* parameter);
  ~KeldoCollection() override;

  Status GetProp(RsxInstanceDescriptor* descriptor, RsxPropertyAccess* access) override;
  Status SetProp(RsxInstanceDescriptor* descriptor, RsxPropertyAccess* access) override;
  Status ExecuteMethod(RsxMethodCall* call) override;

  // The method bodies, found by member id (FindCollectionMethod): the
  // adding and sorting ones here (coll_methods), the export, generator and
  // document ones with the data export, which installs them
  // (coll_export_methods). ExportToEML and ExportToMHT share one body, to
  // which the member id gives the MHT flag.
  static void AddByFormula(KeldoCollection* c, RsxMethodCall* call);
  static void AddByFTSearch(KeldoCollection* c, RsxMethodCall* call);
  static void AddByView(KeldoCollection* c, RsxMethodCall* call);
  static void AddDoc(KeldoCollection* c, RsxMethodCall* call);
  static void AddDocBackend(KeldoCollection* c, RsxMethodCall* call);
  static void AddLinked(KeldoCollection* c, RsxMethodCall* call);
  static void SortCollection(KeldoCollection* c, RsxMethodCall* call);
  static void ExportToCSV(KeldoCollection* c, RsxMethodCall* call);
  static void ExportToJSON(KeldoCollection* c, RsxMethodCall* call);
  static void ExportToXML(KeldoCollection* c, RsxMethodCall* call);
  static void ExportToEPub(KeldoCollection* c, RsxMethodCall* call);
  static void ExportToHTML(KeldoCollection* c, RsxMethodCall* call);
  static void ExportAsView(KeldoCollection* c, RsxMethodCall* call);
  static void GenerateCSV(KeldoCollection* c, RsxMethodCall* call);
  static void GenerateJSON(KeldoCollection* c, RsxMethodCall* call);
  static void GenerateXML(KeldoCollection* c, RsxMethodCall* call);
  static void GenerateHTML(KeldoCollection* c, RsxMethodCall* call);
  static void GenerateMHT(KeldoCollection* c, RsxMethodCall* call);
  static void GetDocByUNID(KeldoCollection* c, RsxMethodCall* call);
  static void GetNextDoc(KeldoCollection* c, RsxMethodCall* call);
  static void GetFirstDoc(KeldoCollection* c, RsxMethodCall* call);
  static void RenderingImproved(KeldoCollection* c, RsxMethodCall* call);
  static void ExportToEMLOrMHT(KeldoCollection* c, RsxMethodCall* call, bool mht);

  Status status = 0;
  std::uint16_t errorCode = 0;
  // The character set the last data export wrote its text in; 0: the
  // platform's.
  std::uint16_t exportCharset = 0;
  std::uint32_t count = 0;
  std::uint32_t maxToAdd = kNoLimit;
  std::uint32_t skipInitial = 0;
  std::uint32_t maxDocs = kNoLimit;
  std::uint32_t entriesProcessed = 0;
  CollectionDatabases databases;
  CollectionEntryList entries;
  std::uint16_t linkType = 0;
  // Texts 1-5: runtime texts the collection owns; text 6: the caller's
  // text, only while a QueryLinkData handler runs.
  const char* eventTexts[kEventTextCount] = {};
  CollectionTextCallback textCallback = nullptr;
  std::uintptr_t textCallbackValue = 0;
  // The notes the export in progress opened or was given: the only notes
  // a marker in rendered text may switch to.
  std::vector<NoteHandle> runNotes;
  // The form every document of an HTML export renders with ("*" stands for
  // the document's form name); empty: each document's own.
  std::string forcedFormName;
  // The HTML export's log file for one run, its level (0 none, 1 errors,
  // 2 everything), and the marker of a catastrophic error (0 none, 42 in a
  // document or the flat table of contents, 1 in a category table).
  std::FILE* exportLog = nullptr;
  std::uint16_t exportLogLevel = 0;
  std::uint32_t errorMarker = 0;
};

// Stores MaxToAdd and adjusts it to MaxDocs (unsigned 32-bit arithmetic),
// showing the user why.
void SetCollectionMaxToAdd(KeldoCollection* collection, std::uint32_t value);

// The numeric properties by name (case ignored): the value, or 0 for a
// name no row answers; a set gives lib::kPropertyNotSettable for a property
// that cannot be set.
double GetCollectionPropertyByName(const KeldoCollection* collection, const char* name);
Status SetCollectionPropertyByName(KeldoCollection* collection, const char* name, double value);

// Gives event text `place` (1 to 6) back and marks it empty.
void ReleaseCollectionEventText(KeldoCollection* collection, int place);
// The argument texts a method body took (places 1 to 6): released and the
// place emptied; other places are left alone.
constexpr int kArgumentTextCount = 6;
void ReleaseArgumentText(KeldoCollection* collection, int place);
// What the collection's end releases: its entries, its databases and its
// event texts; the destructor runs it.
void CollectionDtor(KeldoCollection* collection);

// A new item object of `session` in the collection's script context, or
// null; Destroy(1) ends it.
KeldoRTItem* NewCollectionItem(KeldoCollection* collection, KeldoSession* session);

// A file (or document) the running method could not write or read: its
// script error 20014 names it and the platform's reason, unless the method
// has an error of its own already.
void FailCollectionFile(KeldoCollection* collection, std::string_view name, Status reason);
// The same with the reason in words (an export of an empty collection).
constexpr std::string_view kNothingToExport = "the collection holds no documents to export";
constexpr std::string_view kFirstDatabaseUnopened = "the database of the collection's first document cannot be opened";
void FailCollectionCall(KeldoCollection* collection, std::string_view name, std::string_view reason);

}  // namespace vorta
