// The reference of a picture kept as a named image resource: its flags, the
// server and file it may name, the replica id and the resource name, and the
// database those name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/ids.h"
#include "richtext/records/chain/core/record_chain.h"

namespace vorta {

struct KeldoSession;
struct RenderContext;

constexpr std::uint32_t kReferenceNameIsFormula = 0x1;  // the name is a formula to evaluate

// A resource reference record of a named image resource.
bool IsImageResourceReference(const RecordNode* record);

struct ResourceReference {
  std::uint32_t flags = 0;
  std::string_view server, file, name;  // views into the record
  ReplicaId replica;
};

// Reads the reference record; fields past its end are empty or 0.
ResourceReference ReadResourceReference(const RecordNode* record);

// The database the reference names: its file, the mail file, address book,
// headlines or bookmarks for the well-known replica ids, else the file of
// the local database with that replica id (a name made from the id when
// there is none). Empty when the replica id is 0 (the document's own
// database).
std::string ResourceDatabaseName(KeldoSession* session, const ResourceReference& ref);

// Where an image resource lies, as a reference from a package page: with
// the page's database number N, "../imageres/dbN/" (a collection package,
// pages and resources in folders side by side); without, "imageres/".
std::string PackageResourcePlace(const RenderContext* c);

}  // namespace vorta
