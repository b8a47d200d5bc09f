#pragma once
// The checks the game's probes make, each bound to one point (a pc and where its values lie).
#include <span>

#include "kelprun/allegrex_context.h"
#include "kelprun/run_diagnostics.h"

namespace talvok {

using kelprun::i32;
using kelprun::u32;

// Where a point finds a manager, request or object: a general register by number (register
// zero reads 0, so it stands for "none"), or one of the sources below.
constexpr u32 kNone = kelprun::AllegrexContext::kZero;
constexpr u32 kGpWord = 32;           // the word at gp + 5908
constexpr u32 kSettingsManager = 33;  // the world-stream manager of the settings

struct RequestAllocPoint {
  u32 manager;
  u32 request;
};

struct WorldStreamPoint {
  u32 manager;
  bool after_line;  // also gets the "[worlddiag-after]" line after the call
};

// The points with an object argument name no manager, so their line is printed only when the
// object is null.
struct FileObjectPoint {
  u32 manager;
  u32 object;
};

// The words of a game stream request after its links and size (source, offset, remaining,
// progressed, callback): 52 bytes from the request's start must be readable.
std::span<const kelprun::WordField> request_progress_fields();
constexpr u32 kRequestRecordBytes = 52;

void heap_check(const kelprun::Runtime& runtime);
void request_alloc_check(const kelprun::Runtime& runtime, u32 pc, const RequestAllocPoint& point);
bool world_stream_check(kelprun::Runtime& runtime, const kelprun::RunSettings& settings, u32 pc,
                        const WorldStreamPoint& point);
bool file_object_check(kelprun::Runtime& runtime, const kelprun::RunSettings& settings, u32 pc,
                       const FileObjectPoint& point);

// What the world-stream transition check remembers within one run.
struct WorldStreamTransition {
  bool seen = false;
  u32 active = 0;
};
// After every call: the line when the stream's active request changed, and the after-line at
// the points that have one (`after_line`).
void world_stream_transition(const kelprun::Runtime& runtime, const kelprun::RunSettings& settings,
                             WorldStreamTransition& state, u32 pc, i32 uid_before, bool after_line);

// The world-stream manager of the settings, or the game's own.
u32 world_stream_manager(const kelprun::RunSettings& settings);

}  // namespace talvok
