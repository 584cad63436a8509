// The tables of open notes and of open database handles, kept by their
// modules for the whole process. Tests count them through
// tests/support/platform_seams.h, so that a handle a call leaves open
// shows; the library only keeps them.
#pragma once

#include "platform/store/base/handle_table.h"
#include "platform/store/core/store_internal.h"

namespace vorta::store {

HandleTable<NoteRecord>& OpenNotes();
HandleTable<DbRecord>& OpenDatabases();  // databases and directories

}  // namespace vorta::store
