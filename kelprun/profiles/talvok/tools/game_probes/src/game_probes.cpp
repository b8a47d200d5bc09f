// The game's probes as data: each point names its guest address map row, so the name and the
// address come from one place.
#include "talvok/game_probes/game_probes.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "kelprun/diagnostic_probes.h"
#include "probe_checks.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using C = kelprun::AllegrexContext;
using kelprun::DiagnosticProbe;
using kelprun::ProbeSwitch;

// Gives the first two initialisers of an At row: FILE_OPEN becomes the string "FILE_OPEN" and the
// constant TALVOK_GUEST_FILE_OPEN. A row misspelt here fails to compile, as no such constant
// exists. The tables below turn these rows into probes: installation empties the registry, adds
// one probe for the heap callback and one for each table row, and last adds the check that runs
// after calls. A probe's switch decides which diagnostic it belongs to, and its return value
// whether the run goes on.
#define TALVOK_PROBE_AT(row) #row, TALVOK_GUEST_##row

template <typename Point>
struct At {
  const char* name;
  u32 pc;
  Point point;
};

// Here a point names the registers that hold the manager and the request at that pc; kNone leaves
// that part out of the line.
constexpr At<RequestAllocPoint> kRequestAllocPoints[] = {
    {TALVOK_PROBE_AT(REQ_ALLOC_GP_MANAGER), {kGpWord, kNone}},
    {TALVOK_PROBE_AT(REQ_ALLOC_GP_REQUEST), {kGpWord, C::kV0}},
    {TALVOK_PROBE_AT(REQ_ALLOC_A0_MANAGER), {C::kA0, kNone}},
    {TALVOK_PROBE_AT(REQ_ALLOC_S0_MANAGER), {C::kS0, kNone}},
    {TALVOK_PROBE_AT(REQ_ALLOC_S0_MANAGER_AGAIN), {C::kS0, kNone}},
    {TALVOK_PROBE_AT(REQ_ALLOC_S0_REQUEST), {C::kS0, C::kS0 + 2}},
    {TALVOK_PROBE_AT(REQ_ALLOC_A0_REQUEST), {C::kA0, C::kA1}},
    {TALVOK_PROBE_AT(STREAM_REQUEST_TAKEN), {kNone, C::kV0}},
};

// The points that read the manager from the settings have no after-line; those that find it in a
// register do. STREAM_REQUEST_TAKEN also stands in the request-allocator table, under another
// switch.
constexpr At<WorldStreamPoint> kWorldStreamPoints[] = {
    {TALVOK_PROBE_AT(WORLD_STREAM_STEP), {kSettingsManager, false}},
    {TALVOK_PROBE_AT(WORLD_STREAM_STEP_AGAIN), {kSettingsManager, false}},
    {TALVOK_PROBE_AT(STREAM_MANAGER_S1), {C::kS0 + 1, true}},
    {TALVOK_PROBE_AT(STREAM_REQUEST_TAKEN), {C::kS0 + 1, true}},
    {TALVOK_PROBE_AT(WORLD_STREAM_CALLBACK), {C::kA0, true}},
    {TALVOK_PROBE_AT(WORLD_STREAM_S0), {C::kS0, true}},
    {TALVOK_PROBE_AT(WORLD_STREAM_LATE_STEP), {kSettingsManager, false}},
    {TALVOK_PROBE_AT(WORLD_STREAM_LATE_STEP_AGAIN), {kSettingsManager, false}},
};

// A row fills at most one of the two sources. FILE_OPEN fills neither, because its check prints by
// pc alone.
constexpr At<FileObjectPoint> kFileObjectPoints[] = {
    {TALVOK_PROBE_AT(FILE_OPEN), {kNone, kNone}},
    {TALVOK_PROBE_AT(FILE_SEEK_A0), {kNone, C::kA0}},
    {TALVOK_PROBE_AT(FILE_SEEK_A1), {kNone, C::kA1}},
    {TALVOK_PROBE_AT(FILE_MANAGER_A0), {C::kA0, kNone}},
    {TALVOK_PROBE_AT(FILE_MANAGER_S1), {C::kS0 + 1, kNone}},
    {TALVOK_PROBE_AT(FILE_MANAGER_S1_AGAIN), {C::kS0 + 1, kNone}},
    {TALVOK_PROBE_AT(STREAM_MANAGER_S1), {C::kS0 + 1, kNone}},
};

#undef TALVOK_PROBE_AT

void add_world_stream_transition(kelprun::DiagnosticProbes& probes) {
  // Gathered once at installation, so the check after calls only has to look a pc up in this short
  // list.
  std::vector<u32> after_line_pcs;
  for (const auto& at : kWorldStreamPoints) {
    if (at.point.after_line) after_line_pcs.push_back(at.pc);
  }
  // Shared by the two lambdas below: the first puts the state back to unseen and the second
  // updates it, so both must hold the same object rather than copies.
  auto state = std::make_shared<WorldStreamTransition>();
  probes.add(kelprun::AfterCallProbe{
      "world-stream transition", ProbeSwitch::world_stream, [state] { *state = WorldStreamTransition{}; },
      [state, after_line_pcs](const kelprun::Runtime& runtime, const kelprun::RunSettings& settings, u32 pc,
                              i32 uid_before) {
        const bool after_line = std::find(after_line_pcs.begin(), after_line_pcs.end(), pc) != after_line_pcs.end();
        world_stream_transition(runtime, settings, *state, pc, uid_before, after_line);
      }});
}

}  // namespace

void install_game_probes() {
  kelprun::DiagnosticProbes& probes = kelprun::diagnostic_probes();
  // Makes a second installation harmless to the output, since otherwise a point would print twice.
  // It also drops probes registered by others, so those have to be added afterwards.
  probes.clear();
  probes.add(DiagnosticProbe{"HEAP_CALLBACK", TALVOK_GUEST_HEAP_CALLBACK, ProbeSwitch::heap,
                             [](kelprun::Runtime& runtime, const kelprun::RunSettings&, u32) {
                               heap_check(runtime);
                               // The heap and request checks only print, so they let the run
                               // continue; the stream and file checks return their own verdict,
                               // which can stop it.
                               return true;
                             }});
  for (const auto& at : kRequestAllocPoints) {
    probes.add(DiagnosticProbe{at.name, at.pc, ProbeSwitch::request_alloc,
                               [point = at.point](kelprun::Runtime& runtime, const kelprun::RunSettings&, u32 pc) {
                                 request_alloc_check(runtime, pc, point);
                                 return true;
                               }});
  }
  for (const auto& at : kWorldStreamPoints) {
    probes.add(DiagnosticProbe{at.name, at.pc, ProbeSwitch::world_stream,
                               [point = at.point](kelprun::Runtime& runtime, const kelprun::RunSettings& settings,
                                                  u32 pc) { return world_stream_check(runtime, settings, pc, point); }});
  }
  for (const auto& at : kFileObjectPoints) {
    probes.add(DiagnosticProbe{at.name, at.pc, ProbeSwitch::file_object,
                               [point = at.point](kelprun::Runtime& runtime, const kelprun::RunSettings& settings,
                                                  u32 pc) { return file_object_check(runtime, settings, pc, point); }});
  }
  add_world_stream_transition(probes);
}

}  // namespace talvok
