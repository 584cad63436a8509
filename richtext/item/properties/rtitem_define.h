// Definitions over the connected item: a chunk for the script, a font face
// in the item's font table, a kept property definition.
#pragma once

#include <cstdint>

namespace vorta {

class KeldoRTItem;
struct RsxMethodCall;

// The family-and-pitch byte of the DefineFont words (case ignored; empty
// words count 0). False for a word outside the tables.
bool FontFamilyPitch(const char* family, const char* pitch, std::uint8_t* out);

// Script method bodies (the dispatcher has tested the connection).
void DefineChunkMethod(KeldoRTItem* item, RsxMethodCall* call);
void DefineFontMethod(KeldoRTItem* item, RsxMethodCall* call);
void DefinePropertyMethod(KeldoRTItem* item, RsxMethodCall* call);

}  // namespace vorta
