// The world-stream and file-object lines: the game's stream manager and its file objects,
// read at the game's fixed code addresses and printed word by word.
#include "kelprun/dispatch.h"
#include "kelprun/format.h"
#include "kelprun/runtime.h"
#include "probe_checks.h"
#include "talvok/game_probes/game_probes.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using C = kelprun::AllegrexContext;
using kelprun::DiagnosticLine;
using kelprun::WordField;

// Three checks watch the game's stream manager and file objects. Before a call, the world-stream
// check prints at its points and the file-object check prints only at an open, a null object or a
// changed manager; either may record an error and return false to stop the run. After a call, the
// transition check compares the active request with the one it saw last. Its state belongs to the
// caller, while the file-object values are a global that lasts until it is reset.
constexpr u32 kActiveOffset = 628;
constexpr u32 kWorldCallbackPc = TALVOK_GUEST_WORLD_STREAM_CALLBACK;
// The last field below is the word at 1036, so 1036 + 4 = 1040 bytes must be readable before the
// table is used.
constexpr u32 kWorldCallbackBytes = 1040;

constexpr WordField kWorldCallbackFields[] = {
    {" f596=", 596, false},   {" f600=", 600, false},  {" event=", 616, true},
    {" active=", 628, false}, {" mode=", 636, true},   {" work=", 640, false},
    {" limit=", 648, true},   {" stack=", 1036, true},
};

constexpr u32 kFileOpenPc = TALVOK_GUEST_FILE_OPEN;
// Covers the table's last word: 648 + 4 = 652.
constexpr u32 kFileManagerBytes = 652;
constexpr kelprun::u64 kPathLimit = 512;

// Shares most offsets with the callback table, but the word at +648 is called "length" here and
// "limit" there; the tests match these names exactly.
constexpr WordField kFileManagerFields[] = {
    {" f596=", 596, false},    {" f600=", 600, false},   {" event=", 616, true},
    {" fileobj=", 624, false}, {" active=", 628, false}, {" mode=", 636, true},
    {" work=", 640, false},    {" offset=", 644, true},  {" length=", 648, true},
};

// Last-seen values of the file-object lines, kept for the whole process.
struct FileObjectSeen {
  // Zero can't equal a manager that passed the null check, so the first readable manager seen
  // counts as a change and is printed.
  u32 manager = 0;
  u32 file_object = 0xFFFFFFFF;
  u32 active = 0xFFFFFFFF;
  u32 mode = 0xFFFFFFFF;
  // Compares just these four words, so a change in the event, offset or length alone prints no
  // line.
  bool operator==(const FileObjectSeen&) const = default;
};
FileObjectSeen g_file_object_seen;

// Takes a register number or kSettingsManager; kGpWord is handled by the allocator's resolve and
// not by this one.
u32 resolve(const kelprun::Runtime& runtime, const kelprun::RunSettings& settings, u32 source) {
  return source == kSettingsManager ? world_stream_manager(settings) : runtime.context.gpr(source);
}

}  // namespace

void reset_file_object_probe() { g_file_object_seen = FileObjectSeen{}; }

u32 world_stream_manager(const kelprun::RunSettings& settings) {
  // A setting of 0 is kept, not replaced by the default, and the callers then skip the manager's
  // part.
  return settings.world_stream_manager.value_or(TALVOK_GUEST_WORLD_STREAM_MANAGER);
}

bool world_stream_check(kelprun::Runtime& runtime, const kelprun::RunSettings& settings, u32 pc,
                        const WorldStreamPoint& point) {
  const C& ctx = runtime.context;
  const kelprun::GuestMemory& memory = runtime.memory;
  DiagnosticLine line("[worlddiag]");
  line.hex(" pc=", pc).sdec(" uid=", kelprun::current_thread_uid()).registers(ctx, {C::kA0, C::kA1, C::kRa});
  const u32 a0 = ctx.gpr(C::kA0);
  // Only at the callback is a0 taken as the manager and a1 as the request, so the long field list
  // is tied to that pc.
  if (pc == kWorldCallbackPc && kelprun::guest_readable(memory, a0, 0, kWorldCallbackBytes)) {
    line.hex(" req=", ctx.gpr(C::kA1));
    kelprun::append_fields(line, memory, a0, kWorldCallbackFields);
  }
  const u32 manager = resolve(runtime, settings, point.manager);
  if (manager != 0) {
    // An unreadable manager leaves these three fields out, but the line still goes out with its
    // registers.
    if (const auto active = kelprun::peek_word(memory, manager, kActiveOffset)) {
      line.hex(" manager=", manager).hex(" active_before=", *active).hex(" pending_v0=", ctx.gpr(C::kV0));
    }
  }
  line.emit();
  // Comes after the emit so that the stopped callback is in the log. Returning false keeps the
  // callback's body from running.
  if (pc == kWorldCallbackPc && settings.world_stream_stop) {
    runtime.record_error("World-stream diagnostic stop at callback " + kelprun::format_hex32(pc));
    return false;
  }
  return true;
}

void world_stream_transition(const kelprun::Runtime& runtime, const kelprun::RunSettings& settings,
                             WorldStreamTransition& state, u32 pc, i32 uid_before, bool after_line) {
  const u32 manager = world_stream_manager(settings);
  if (manager == 0) return;
  const kelprun::GuestMemory& memory = runtime.memory;
  const auto active = kelprun::peek_word(memory, manager, kActiveOffset);
  if (!active) return;
  const u32 next_pc = runtime.context.pc();
  // The first sight only records a value: there is nothing to compare it with, so a change made
  // during the first call is not reported.
  if (!state.seen) {
    state.seen = true;
    state.active = *active;
  } else if (*active != state.active) {
    DiagnosticLine line("[worlddiag-transition]");
    line.hex(" dispatch_pc=", pc)
        .sdec(" uid_before=", uid_before)
        .sdec(" uid_after=", kelprun::current_thread_uid())
        .hex(" manager=", manager)
        .hex(" active=", state.active)
        .hex("->", *active)
        .hex(" next_pc=", next_pc);
    // The new active word is guest data and may not point at a whole request, so its fields are
    // added only when all 52 bytes can be read.
    if (kelprun::guest_readable(memory, *active, 0, kRequestRecordBytes)) {
      kelprun::append_fields(line, memory, *active, request_progress_fields());
    }
    line.emit();
    // Updated after the line is built, because the line prints the old value before the arrow.
    state.active = *active;
  }
  if (!after_line) return;
  DiagnosticLine("[worlddiag-after]")
      .hex(" dispatch_pc=", pc)
      .sdec(" uid_before=", uid_before)
      .sdec(" uid_after=", kelprun::current_thread_uid())
      .hex(" manager=", manager)
      .hex(" active_after=", *active)
      .hex(" next_pc=", next_pc)
      .emit();
}

bool file_object_check(kelprun::Runtime& runtime, const kelprun::RunSettings& settings, u32 pc,
                       const FileObjectPoint& point) {
  const C& ctx = runtime.context;
  const kelprun::GuestMemory& memory = runtime.memory;
  const u32 manager = ctx.gpr(point.manager);
  // kNone reads register zero, so points without a manager fail this test and leave the last-seen
  // values alone.
  const bool manager_readable = manager != 0 && kelprun::guest_readable(memory, manager, 0, kFileManagerBytes);
  bool changed = false;
  if (manager_readable) {
    const FileObjectSeen seen{manager, memory.load32(manager + 624), memory.load32(manager + kActiveOffset),
                              memory.load32(manager + 636)};
    changed = !(seen == g_file_object_seen);
    // One set of values serves all the points, so a run that alternates between two managers
    // prints at every swap.
    g_file_object_seen = seen;
  }
  // Needed because kNone also reads 0: without it every manager point would look like a null
  // object.
  const bool object_expected = point.object != kNone;
  const u32 object = ctx.gpr(point.object);
  const bool null_object = object_expected && object == 0;
  if (pc == kFileOpenPc || null_object || changed) {
    DiagnosticLine line("[fileobj]");
    line.hex(" pc=", pc)
        .sdec(" uid=", kelprun::current_thread_uid())
        .text(" name=")
        .text(kelprun::current_thread_name())
        .registers(ctx, {C::kV0, C::kA0, C::kA1, C::kA2, C::kA3, C::kS0, C::kS0 + 1, C::kSp, C::kRa});
    const u32 a0 = ctx.gpr(C::kA0);
    // One readable byte is enough to try the path; kPathLimit bounds its length.
    if (pc == kFileOpenPc && kelprun::guest_readable(memory, a0, 0, 1)) {
      line.guest_string(" path=", memory, a0, kPathLimit);
    }
    if (manager_readable) {
      line.hex(" manager=", manager);
      kelprun::append_fields(line, memory, manager, kFileManagerFields);
    }
    line.emit();
  }
  // The line was already printed above, so the log shows the registers of the seek that is held
  // back.
  if (null_object && settings.file_object_stop) {
    runtime.record_error("File-object diagnostic stop before null seek at " + kelprun::format_hex32(pc));
    return false;
  }
  return true;
}

}  // namespace talvok
