// An in-process stand-in for the script runtime and a session with one
// stored note, for the chunk class tests. The runtime keeps its texts and
// strings on the heap and counts what the module has not given back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/runtime/rsx.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"
#include "script/session/rsxsess.h"
#include "tests/support/platform_seams.h"
#include "tests/support/temp_store.h"

namespace vorta::testing {

class ChunkRuntime {
 public:
  ChunkRuntime() {
    services_.size = sizeof services_;
    services_.resolveClass = [](RsxContext*, const RsxClassId* id) { return id; };
    services_.allocObject = [](RsxContext* c, std::size_t size) -> void* {
      if (Of(c)->refuseObjects) return nullptr;
      void* block = std::malloc(size);
      if (block != nullptr) Of(c)->blocks_.insert(block);
      return block;
    };
    services_.freeObject = [](RsxContext* c, void* block) {
      Of(c)->blocks_.erase(block);
      std::free(block);
    };
    services_.objectEnded = [](RsxContext*, const RsxClassId*, void*) {};
    services_.makeString = [](RsxContext* c, const char* text, std::uint32_t length, std::uint16_t) -> RsxString {
      std::string bytes = text == nullptr ? "" : (length == kRsxToNul ? std::string(text) : std::string(text, length));
      auto* s = new std::u16string(bytes.begin(), bytes.end());
      Of(c)->strings_[s->c_str()] = s;
      return s->c_str();
    };
    services_.textOfString = [](RsxContext* c, RsxString s, std::uint32_t length, std::uint16_t) -> char* {
      if (s == nullptr) return nullptr;
      std::string bytes;
      for (; *s != u'\0' && (length == kRsxToNul || bytes.size() < length); ++s) bytes.push_back(static_cast<char>(*s));
      char* text = static_cast<char*>(std::malloc(bytes.size() + 1));
      std::memcpy(text, bytes.c_str(), bytes.size() + 1);
      Of(c)->texts_.insert(text);
      return text;
    };
    services_.release = [](RsxContext* c, const void* p) {
      ChunkRuntime* rt = Of(c);
      if (auto it = rt->texts_.find(const_cast<void*>(p)); it != rt->texts_.end()) {
        // A text given back reads as empty from then on, and its memory is
        // not used again: a module that still reads it gets a plain wrong
        // answer rather than whatever the heap put there.
        std::memset(*it, 0, std::strlen(static_cast<char*>(*it)));
        rt->released_.push_back(*it);
        rt->texts_.erase(it);
      } else if (auto s = rt->strings_.find(p); s != rt->strings_.end()) {
        delete s->second;
        rt->strings_.erase(s);
      }
    };
    services_.stringLength = [](RsxContext*, RsxString s) -> std::uint32_t {
      std::uint32_t n = 0;
      while (s != nullptr && s[n] != u'\0') ++n;
      return n;
    };
    services_.raiseError = [](RsxContext* c, RsxStatus code, const char* text) {
      Of(c)->errors.push_back(code);
      Of(c)->errorTexts.emplace_back(text != nullptr ? text : "");
    };
    services_.raiseEvent = [](RsxContext* c, void* object, std::uint32_t id, std::uint16_t count,
                              RsxValue* args) -> RsxStatus {
      ChunkRuntime* rt = Of(c);
      return rt->onEvent ? rt->onEvent(object, id, count, args) : 0;
    };
    services_.makeDate = [](RsxContext*, const RsxDateParts* parts, RsxValue* out) -> RsxStatus {
      RsxClear(*out);
      out->type = rsx_type::kDate;
      out->v.real = parts->year * 10000.0 + parts->month * 100.0 + parts->day;  // readable, not a real date
      return 0;
    };
    context_.size = sizeof context_;
    context_.version = kRsxInterfaceVersion;
    context_.services = &services_;
    context_.runtime = this;
  }
  ~ChunkRuntime() {
    for (void* b : blocks_) std::free(b);
    for (void* t : texts_) std::free(t);
    for (void* t : released_) std::free(t);
    for (auto& entry : strings_) delete entry.second;
  }
  RsxContext* context() { return &context_; }
  RsxString String(const char* text) { return services_.makeString(&context_, text, kRsxToNul, 2); }
  std::size_t liveTexts() const { return texts_.size(); }
  std::size_t liveBlocks() const { return blocks_.size(); }
  std::size_t liveStrings() const { return strings_.size(); }

  // Read a string the module made (empty for null).
  static std::string Read(RsxString s) {
    std::string out;
    for (; s != nullptr && *s != u'\0'; ++s) out.push_back(static_cast<char>(*s));
    return out;
  }

  std::vector<RsxStatus> errors;
  std::vector<std::string> errorTexts;  // the texts raised with them, in order
  // Object memory is refused (the runtime has none left).
  bool refuseObjects = false;
  // The script's handler of raised events (none: every event runs nothing).
  std::function<RsxStatus(void* object, std::uint32_t id, std::uint16_t count, RsxValue* args)> onEvent;

 private:
  static ChunkRuntime* Of(RsxContext* c) { return static_cast<ChunkRuntime*>(c->runtime); }
  RsxServices services_{};
  RsxContext context_{};
  std::set<void*> blocks_;
  std::set<void*> texts_;
  std::vector<void*> released_;
  std::map<const void*, std::u16string*> strings_;
};

// A by-reference String argument gets a new string, as a handler's
// assignment does (the runtime releases the string it replaces).
inline void AnswerArg(ChunkRuntime& rt, RsxValue& arg, const char* text) {
  RsxValue* target = arg.v.ref;
  if (target->v.string != nullptr) rt.context()->services->release(rt.context(), target->v.string);
  RsxSetString(*target, rt.String(text));
}

class ChunkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallChunkClass();
    dir_ = test_support::OpenTempStore("chunk");
    ASSERT_FALSE(dir_.empty());
    void* memory = RsxNewWithSession(rt_.context(), sizeof(RSXRsiSession));
    ASSERT_NE(memory, nullptr);
    sessionObject_ = new (memory) RSXRsiSession(rt_.context());
    ASSERT_EQ(sessionObject_->constructionStatus(), 0);
    ASSERT_EQ(DbCreate("test.rzd", "Test"), 0);
    ASSERT_EQ(DbOpen("test.rzd", &db_), 0);
    note_ = NewNote();
    LogClear();
  }
  void TearDown() override {
    sessionObject_->Destroy(1);
    for (NoteHandle n : notes_) NoteClose(n);
    DbClose(db_);
    test_support::CloseTempStore(dir_);
  }

  KeldoSession* session() { return sessionObject_->data(); }

  // A note in memory with a one-run "Body", never stored.
  NoteHandle NewNote() {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    const std::uint8_t run[] = {0x85, 0xFF, 12, 0, 1, 0, 0, 10, 'a', 'b', 'c', 'd'};
    EXPECT_EQ(ItemAppend(note, 0, "Body", 4, 1, run, sizeof run), 0);
    notes_.push_back(note);
    return note;
  }

  KeldoRTItem* NewItem(NoteHandle note) {
    void* memory = RsxNewWithSession(rt_.context(), sizeof(KeldoRTItem));
    auto* item = new (memory) KeldoRTItem(session(), nullptr);
    if (note != 0) {
      EXPECT_EQ(ConnectItemToNote(item, note, "Body", 0), 0);
    }
    return item;
  }

  KeldoRTChunk* Define(KeldoRTItem* item, const char* definition) { return CreateItemChunk(item, definition); }

  std::vector<KeldoRTChunk*> LiveChunks() {
    std::vector<KeldoRTChunk*> out;
    for (RSXBase* o = sessionObject_->chunkList; o != nullptr; o = GetNextRsxObject(o))
      out.push_back(static_cast<KeldoRTChunk*>(o));
    return out;
  }

  // A call record over `args` (first element the result when the method has one).
  static RsxMethodCall Call(std::uint32_t id, std::vector<RsxValue>& args) {
    return RsxMethodCall{args.empty() ? nullptr : args.data(), static_cast<std::uint16_t>(args.size()), id};
  }
  RsxValue Text(const char* text) {
    RsxValue v;
    RsxSetString(v, rt_.String(text));
    return v;
  }
  static RsxValue Int(std::int16_t n) {
    RsxValue v;
    RsxSetInteger(v, n);
    return v;
  }
  static RsxValue Real(double d) {
    RsxValue v;
    RsxSetDouble(v, d);
    return v;
  }

  ChunkRuntime rt_;
  RSXRsiSession* sessionObject_ = nullptr;
  std::string dir_;
  DbHandle db_ = 0;
  NoteHandle note_ = 0;
  std::vector<NoteHandle> notes_;
};

}  // namespace vorta::testing
