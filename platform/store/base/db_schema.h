// The SQL schema of a database file (see platform/store/FORMAT.md).
#pragma once

namespace vorta::store {

// application_id of every database file: "VRTA".
constexpr int kApplicationId = 0x56525441;

constexpr const char* kSchemaSql = R"sql(
CREATE TABLE header(
  id INTEGER PRIMARY KEY CHECK (id = 1),
  format INTEGER NOT NULL,
  replica BLOB NOT NULL,
  dbid BLOB NOT NULL,
  file_part BLOB NOT NULL,
  title TEXT NOT NULL,
  next_note_id INTEGER NOT NULL);
CREATE TABLE special(
  selector INTEGER PRIMARY KEY,
  note_id INTEGER NOT NULL);
CREATE TABLE notes(
  id INTEGER PRIMARY KEY,
  unid BLOB NOT NULL UNIQUE,
  class INTEGER NOT NULL,
  flags INTEGER NOT NULL,
  sequence INTEGER NOT NULL,
  sequence_time BLOB NOT NULL,
  modified BLOB NOT NULL,
  title BLOB,
  design_flags BLOB,
  parent BLOB,
  body_tag INTEGER NOT NULL,
  first_crc INTEGER NOT NULL,
  first_slice BLOB NOT NULL,
  body_size INTEGER NOT NULL);
CREATE INDEX notes_class ON notes(class);
CREATE INDEX notes_parent ON notes(parent) WHERE parent IS NOT NULL;
CREATE TABLE objects(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  type INTEGER NOT NULL,
  size INTEGER NOT NULL,
  sealed BLOB,
  data BLOB NOT NULL);
CREATE TABLE object_refs(
  object_id INTEGER NOT NULL,
  note_id INTEGER NOT NULL,
  PRIMARY KEY (object_id, note_id)) WITHOUT ROWID;
CREATE INDEX object_refs_note ON object_refs(note_id);
)sql";

// The slices of the notes' bodies after the first, which the note's row
// holds, so that a note of one slice is read in one step. The key is the
// note's id times 2^32 plus the slice's number.
constexpr const char* kSlicesSql = R"sql(
CREATE TABLE note_slices(
  key INTEGER PRIMARY KEY,
  crc INTEGER NOT NULL,
  data BLOB NOT NULL);
)sql";

// The full-text index: one row per document with text, rowid = note id.
constexpr const char* kFullTextSql = R"sql(
CREATE VIRTUAL TABLE note_text USING fts5(text, tokenize = 'unicode61');
)sql";

// The notes saved or deleted since the index last took them in.
constexpr const char* kFullTextStaleSql = R"sql(
CREATE TABLE note_text_stale(id INTEGER PRIMARY KEY);
)sql";

}  // namespace vorta::store
