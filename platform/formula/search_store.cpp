// Formula search over a database of the store.
#include <vector>

#include "platform/formula/note_access.h"
#include "platform/store/base/store_status.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"

namespace vorta {
namespace {

struct Entry {
  NoteId id;
  OriginatorId oid;
  std::uint16_t noteClass;
};

Status Collect(NoteId id, const OriginatorId& oid, std::uint16_t noteClass, void* context) {
  static_cast<std::vector<Entry>*>(context)->push_back({id, oid, noteClass});
  return st::kOk;
}

// A stored note whose body does not decode: its fields cannot be read, so a
// formula that reads one fails on it and the note does not match.
class UnreadableNote final : public FormulaNoteAccess {
 public:
  void Reset(const Entry& e, Status why) {
    entry_ = e;
    why_ = why;
  }
  Status ReadItem(std::string_view, std::uint16_t*, std::string*) override { return why_; }
  bool HasItem(std::string_view) override { return false; }
  NoteId Id() override { return entry_.id; }
  Status Originator(OriginatorId* out) override {
    *out = entry_.oid;
    return st::kOk;
  }
  Status Created(TimeDate*) override { return why_; }
  Status Modified(TimeDate*) override { return why_; }
  Status DbName(std::string*, std::string*) override { return why_; }

 private:
  Entry entry_{};
  Status why_ = st::kOk;
};

// The notes of the class, listed once at the first call (so that a formula
// that does not start fails before any walk) and opened one at a time.
class StoreSource final : public FormulaSearchSource {
 public:
  StoreSource(DbHandle db, std::uint16_t noteClass, bool open)
      : db_(db), noteClass_(noteClass), open_(open) {}
  ~StoreSource() override { CloseCurrent(); }

  bool Next(FormulaSearchCandidate* out, Status* status) override {
    CloseCurrent();
    if (!listed_) {
      listed_ = true;
      // Without a formula no note is read: the universal ids alone are
      // listed, and offered from the listing as they are.
      if (Status s = open_ ? DbScanNotes(db_, noteClass_, Collect, &entries_)
                           : DbListNoteUnids(db_, noteClass_, &unids_);
          s != st::kOk) {
        *status = s;
        return false;
      }
    }
    if (!open_) {
      if (next_ == unids_.size()) return false;
      const DbNoteUnid& u = unids_[next_++];
      out->id = u.id;
      out->originator = OriginatorId{};
      out->originator.unid = u.unid;
      out->noteClass = u.noteClass;
      out->note = nullptr;  // every note matches: nothing to read
      return true;
    }
    while (next_ < entries_.size()) {
      const Entry& e = entries_[next_++];
      out->id = e.id;
      out->originator = e.oid;
      out->noteClass = e.noteClass;
      out->note = nullptr;
      const Status s = NoteOpen(db_, e.id, 0, &note_);
      if (s == st::kOk) {
        access_ = FormulaStoreNote(note_);
        out->note = access_.get();
        return true;
      }
      note_ = 0;
      if (s == st::kNoteNotFound) continue;  // deleted by the callback since the listing
      if (s != st::kNoteCorrupt) {           // the database itself failed
        *status = s;
        return false;
      }
      unreadable_.Reset(e, s);
      out->note = &unreadable_;
      return true;
    }
    return false;
  }

  std::uint32_t Count() const override {
    return static_cast<std::uint32_t>(open_ ? entries_.size() : unids_.size());
  }

 private:
  void CloseCurrent() {
    access_.reset();
    if (note_ != 0) NoteClose(note_);
    note_ = 0;
  }

  DbHandle db_;
  std::uint16_t noteClass_;
  bool open_;
  bool listed_ = false;
  std::vector<Entry> entries_;
  std::vector<DbNoteUnid> unids_;
  std::size_t next_ = 0;
  NoteHandle note_ = 0;
  std::unique_ptr<FormulaNoteAccess> access_;
  UnreadableNote unreadable_;
};

}  // namespace

Status FormulaSearch(DbHandle db, const void* compiled, std::uint16_t length,
                     std::uint16_t noteClass, FormulaSearchFn fn, void* context) {
  if (fn == nullptr) return st::kBadArgument;
  StoreSource source(db, noteClass, compiled != nullptr && length != 0);
  return FormulaSearchNotes(source, compiled, length, noteClass, fn, context);
}

}  // namespace vorta
