// What every chunk face shares: the call (chunk, session, note and the
// params cursor) and the argument readers that apply the faces' rules on
// top of the getters (json/rpc_args.h). Internal to the faces.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "json/rpc_args.h"
#include "platform/core/ids.h"

namespace vorta {

class KeldoRTChunk;
struct KeldoSession;

struct FaceCall {
  KeldoRTChunk* chunk = nullptr;
  KeldoSession* session = nullptr;
  NoteHandle note = 0;
  JsonRpcCursor cursor = nullptr;
  std::uint32_t id = 0;
  std::uint32_t append = 1;  // the Append method of a pair, else 0
  std::uint16_t position = 0;  // the parameter the next reader takes
};

using Face = void (*)(FaceCall& call);

enum class Need : std::uint8_t {
  kOptional,  // missing: the default or the empty text
  kRequired,  // not delivered at all: 20036
  kNotEmpty,  // not delivered: 20036; empty: 20017
};

// A text argument: in the platform set for a content parameter of the
// method (the member table's marks, as for script calls), else in the host
// set. Nothing when a need fails: ErrorCode says which, and the face must
// not run. Each reader takes the next parameter: a face reads them in order.
std::optional<std::string> FaceText(FaceCall& call, Need need, const char* fallback = nullptr);
std::uint16_t FaceInteger(FaceCall& call, std::uint16_t fallback);
std::uint32_t FaceTruth(FaceCall& call, std::uint32_t fallback);
double FaceNumber(FaceCall& call, double fallback);
// A text's C form for the bodies: null for the empty text.
inline const char* OrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }
inline std::uint16_t Length16(const std::string& text) {
  return static_cast<std::uint16_t>(text.size() > 0xFFFF ? 0xFFFF : text.size());
}

// The faces of the element, body and output methods (face_builders.cpp).
void FaceTable(FaceCall& call);
void FaceRow(FaceCall& call);
void FaceField(FaceCall& call);
void FaceHTML(FaceCall& call);
void FaceGraphic(FaceCall& call);
void FaceGenerate(FaceCall& call);
void FaceEncodedValue(FaceCall& call);
void FaceXML(FaceCall& call);

}  // namespace vorta
