// Internal to the rendering options parser: the value readers over the
// context's option index, shared by its two halves.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/base/session.h"
#include "script/rendering/render_context.h"

namespace vorta {

struct RenderReader {
  KeldoSession* session;
  RenderContext* context;
  std::uint32_t toFile;
  const char* fileName;

  // The value of the last text read, in the session's option value buffer.
  char* value() const { return session->WorkText; }
  // Reads the value into value(); false when absent.
  bool text(const char* name) const;
  // True when present with a non-empty value.
  bool nonEmpty(const char* name) const { return text(name) && value()[0] != '\0'; }
  void flag(const char* name, std::uint32_t& word, std::uint32_t mask) const;
  std::uint32_t yesNo(const char* name, std::uint32_t defaultValue) const;
  void match(const char* name, std::uint32_t& word, std::uint32_t mask, const char* on,
             const char* off) const;
  // Tracked copy of a non-empty value; null when absent, empty or out of memory.
  char* dup(const char* name) const;
  // Tracked copy of a text into a slot (the old one freed); false when out of memory.
  bool store(char*& slot, const char* text) const;
  void release(char*& slot) const;
};

// Leading decimal number of a text (0 when none), as unsigned 32-bit.
std::uint32_t LeadingNumber(const char* text);
// Removes one trailing backslash or slash.
void DropTrailingSeparator(char* text);

// The image, attachment, directory and link families (read for HTML and
// XHTML only): base path name, local symbols, names event, and the steps
// after the font settings.
void ReadBasePath(const RenderReader& r);
void ReadLocalSymbols(const RenderReader& r);
void ReadNamesEvent(const RenderReader& r);
void ReadFileOptions(const RenderReader& r);

}  // namespace vorta
