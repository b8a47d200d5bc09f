// The world-stream and file-object lines: the game's stream manager and its file objects,
// read at the game's fixed code addresses and printed word by word.
#include <algorithm>

#include "kelprun/allegrex_context.h"
#include "kelprun/dispatch.h"
#include "kelprun/format.h"
#include "kelprun/run_diagnostics.h"
#include "kelprun/runtime.h"

namespace kelprun {
namespace {

using C = AllegrexContext;

// A register number, or the manager address from the settings. Register zero reads 0,
// so it stands for "none".
constexpr u32 kNone = C::kZero;
// One past register 31, so resolve() can tell it from any register number.
constexpr u32 kSettingsManager = 32;

constexpr u32 kActiveOffset = 628;
constexpr u32 kWorldCallbackPc = 0x089563C0;
// Reaches exactly to the end of the last field printed, the word at +1036.
constexpr u32 kWorldCallbackBytes = 1040;

// manager is a source for resolve(): a register number or kSettingsManager.
struct WorldStreamPoint {
  u32 pc;
  u32 manager;
  bool after_line;  // also gets the "[worlddiag-after]" line after the call
};

// A pc may also stand in another table: 0x08955E7C is a file-object point too, and each table is
// searched on its own.
constexpr WorldStreamPoint kWorldStreamPoints[] = {
    {0x08953990, kSettingsManager, false}, {0x08955134, kSettingsManager, false},
    {0x08955E7C, C::kS0 + 1, true},        {0x08956258, C::kS0 + 1, true},
    {kWorldCallbackPc, C::kA0, true},      {0x08956408, C::kS0, true},
    {0x089569C0, kSettingsManager, false}, {0x089569E0, kSettingsManager, false},
};

// Read relative to a0 at the callback pc; a field beyond +1036 would need a larger
// kWorldCallbackBytes.
constexpr WordField kWorldCallbackFields[] = {
    {" f596=", 596, false},   {" f600=", 600, false},  {" event=", 616, true},
    {" active=", 628, false}, {" mode=", 636, true},   {" work=", 640, false},
    {" limit=", 648, true},   {" stack=", 1036, true},
};

constexpr u32 kFileOpenPc = 0x08938F04;
// Ends just after the last manager field, the word at +648, so one check covers the whole table
// and the words compared for changes.
constexpr u32 kFileManagerBytes = 652;
constexpr u64 kPathLimit = 512;

// The points with an object argument name no manager, so their line is printed only
// when the object is null.
struct FileObjectPoint {
  u32 pc;
  u32 manager;
  u32 object;
};

// The first row names neither manager nor object, since its line is printed on each pass. The next
// two test a0 and a1 for null, and the rest watch a manager for changes.
constexpr FileObjectPoint kFileObjectPoints[] = {
    {kFileOpenPc, kNone, kNone},     {0x08938F7C, kNone, C::kA0},
    {0x089394A4, kNone, C::kA1},     {0x08955DCC, C::kA0, kNone},
    {0x08955DFC, C::kS0 + 1, kNone}, {0x08955E58, C::kS0 + 1, kNone},
    {0x08955E7C, C::kS0 + 1, kNone},
};

constexpr WordField kFileManagerFields[] = {
    {" f596=", 596, false},    {" f600=", 600, false},   {" event=", 616, true},
    {" fileobj=", 624, false}, {" active=", 628, false}, {" mode=", 636, true},
    {" work=", 640, false},    {" offset=", 644, true},  {" length=", 648, true},
};

// Last-seen values of the file-object lines, kept for the whole process.
struct FileObjectSeen {
  // A readable manager is never 0, so the first one seen after a reset differs from this start
  // value and gets its line.
  u32 manager = 0;
  u32 file_object = 0xFFFFFFFF;
  u32 active = 0xFFFFFFFF;
  u32 mode = 0xFFFFFFFF;
  bool operator==(const FileObjectSeen&) const = default;
};
// Shared by all the file-object points, so a change printed at one of them is not printed again at
// the next.
FileObjectSeen g_file_object_seen;

// The array size is deduced, so a table can grow without a separate count. Null means the pc is
// not a point.
template <typename Point, std::size_t N>
const Point* find_point(const Point (&points)[N], u32 pc) {
  const auto it = std::find_if(points, points + N, [pc](const Point& p) { return p.pc == pc; });
  return it != points + N ? it : nullptr;
}

// A settings address of 0 reads as "none", just like register zero.
u32 resolve(const Runtime& runtime, const RunSettings& settings, u32 source) {
  return source == kSettingsManager ? settings.world_stream_manager : runtime.context.gpr(source);
}

}  // namespace

void reset_file_object_diagnostic() { g_file_object_seen = FileObjectSeen{}; }

// True lets the run go on, also for a pc that is no point; false comes only from the requested
// stop at the callback.
bool world_stream_diagnostic(Runtime& runtime, const RunSettings& settings, u32 pc) {
  const WorldStreamPoint* point = find_point(kWorldStreamPoints, pc);
  if (point == nullptr) return true;
  const AllegrexContext& ctx = runtime.context;
  const GuestMemory& memory = runtime.memory;
  DiagnosticLine line("[worlddiag]");
  line.hex(" pc=", pc).sdec(" uid=", current_thread_uid()).registers(ctx, {C::kA0, C::kA1, C::kRa});
  const u32 a0 = ctx.gpr(C::kA0);
  if (pc == kWorldCallbackPc && guest_readable(memory, a0, 0, kWorldCallbackBytes)) {
    line.hex(" req=", ctx.gpr(C::kA1));
    append_fields(line, memory, a0, kWorldCallbackFields);
  }
  const u32 manager = resolve(runtime, settings, point->manager);
  if (manager != 0) {
    // With an unreadable manager this part is left out, but the line is still emitted with its
    // registers.
    if (const auto active = peek_word(memory, manager, kActiveOffset)) {
      line.hex(" manager=", manager)
          .hex(" active_before=", *active)
          .hex(" pending_v0=", ctx.gpr(C::kV0));
    }
  }
  line.emit();
  // Placed after emit so that the line describing the stop is already printed.
  if (pc == kWorldCallbackPc && settings.world_stream_stop) {
    runtime.record_error("World-stream diagnostic stop at callback " + format_hex32(pc));
    return false;
  }
  return true;
}

// Called after the dispatch, with state kept by the caller between calls. It follows only the
// manager from the settings, so an address of 0 turns off both of its lines, even at points whose
// table row names a register.
void world_stream_transition(const Runtime& runtime, const RunSettings& settings,
                             WorldStreamTransition& state, u32 pc, i32 uid_before) {
  const u32 manager = settings.world_stream_manager;
  if (manager == 0) return;
  const GuestMemory& memory = runtime.memory;
  const auto active = peek_word(memory, manager, kActiveOffset);
  if (!active) return;
  const u32 next_pc = runtime.context.pc();
  // The first reading is only stored, as there is nothing earlier to compare it with.
  if (!state.seen) {
    state.seen = true;
    state.active = *active;
  } else if (*active != state.active) {
    // With a stored 0 and a word that now reads 0x08C01000, the line shows the old value, the
    // arrow and the new one, and the new value is then stored for the next call.
    DiagnosticLine line("[worlddiag-transition]");
    line.hex(" dispatch_pc=", pc)
        .sdec(" uid_before=", uid_before)
        .sdec(" uid_after=", current_thread_uid())
        .hex(" manager=", manager)
        .hex(" active=", state.active)
        .hex("->", *active)
        .hex(" next_pc=", next_pc);
    // The new active word is taken as the address of a request, whose progress is added only if
    // the whole record can be read.
    if (guest_readable(memory, *active, 0, kRequestRecordBytes)) {
      append_fields(line, memory, *active, request_progress_fields());
    }
    line.emit();
    state.active = *active;
  }
  const WorldStreamPoint* point = find_point(kWorldStreamPoints, pc);
  // Printed at the marked points whether or not the active word changed.
  if (point == nullptr || !point->after_line) return;
  DiagnosticLine("[worlddiag-after]")
      .hex(" dispatch_pc=", pc)
      .sdec(" uid_before=", uid_before)
      .sdec(" uid_after=", current_thread_uid())
      .hex(" manager=", manager)
      .hex(" active_after=", *active)
      .hex(" next_pc=", next_pc)
      .emit();
}

bool file_object_diagnostic(Runtime& runtime, const RunSettings& settings, u32 pc) {
  const FileObjectPoint* point = find_point(kFileObjectPoints, pc);
  if (point == nullptr) return true;
  const AllegrexContext& ctx = runtime.context;
  const GuestMemory& memory = runtime.memory;
  // Points without a manager read register zero here, so manager_readable is false and the stored
  // values stay as they are.
  const u32 manager = ctx.gpr(point->manager);
  const bool manager_readable =
      manager != 0 && guest_readable(memory, manager, 0, kFileManagerBytes);
  bool changed = false;
  if (manager_readable) {
    const FileObjectSeen seen{manager, memory.load32(manager + 624),
                              memory.load32(manager + kActiveOffset), memory.load32(manager + 636)};
    // Compared before the store below, which would otherwise make the two equal. Two managers seen
    // in turn count as a change each time.
    changed = !(seen == g_file_object_seen);
    g_file_object_seen = seen;
  }
  // Without this test, a point that names no object would read 0 from register zero and look like
  // a null object.
  const bool object_expected = point->object != kNone;
  const u32 object = ctx.gpr(point->object);
  const bool null_object = object_expected && object == 0;
  if (pc == kFileOpenPc || null_object || changed) {
    DiagnosticLine line("[fileobj]");
    line.hex(" pc=", pc)
        .sdec(" uid=", current_thread_uid())
        .text(" name=")
        .text(current_thread_name())
        .registers(ctx,
                   {C::kV0, C::kA0, C::kA1, C::kA2, C::kA3, C::kS0, C::kS0 + 1, C::kSp, C::kRa});
    const u32 a0 = ctx.gpr(C::kA0);
    // a0 is printed as a path only at the open pc; at the other points it appears just as a
    // register.
    if (pc == kFileOpenPc && guest_readable(memory, a0, 0, 1)) {
      line.guest_string(" path=", memory, a0, kPathLimit);
    }
    if (manager_readable) {
      line.hex(" manager=", manager);
      append_fields(line, memory, manager, kFileManagerFields);
    }
    line.emit();
  }
  // Tested apart from the printing, but a null object has always caused a line above, so the stop
  // comes with its registers.
  if (null_object && settings.file_object_stop) {
    runtime.record_error("File-object diagnostic stop before null seek at " + format_hex32(pc));
    return false;
  }
  return true;
}

}  // namespace kelprun
