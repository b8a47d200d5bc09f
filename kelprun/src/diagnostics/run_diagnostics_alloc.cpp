// The heap and request-allocator dumps: words at the game's fixed addresses, printed as
// they are, with the names the game's developers use for them.
#include "kelprun/allegrex_context.h"
#include "kelprun/dispatch.h"
#include "kelprun/format.h"
#include "kelprun/run_diagnostics.h"
#include "kelprun/runtime.h"

namespace kelprun {
namespace {

using C = AllegrexContext;

// The dump runs only when the dispatched pc equals this address; the manager and free-list
// addresses below are fixed too and don't come from registers.
constexpr u32 kHeapCallbackPc = 0x089345B0;
constexpr u32 kHeapManager = 0x08BC6500;
// Exclusive end: 0x140 bytes at 16 per row give 20 rows of four words.
constexpr u32 kHeapManagerEnd = 0x08BC6640;
constexpr u32 kHeapGlobal = 0x08BADEF8;
// Lies inside the dumped range, so the head is also the third word of the first row.
constexpr u32 kHeapFreeHead = kHeapManager + 8;
// Ends the walk on a list that loops back on itself, since no visited blocks are remembered.
constexpr u32 kFreeListLimit = 64;

// Where a request-allocator point finds its manager or request: a general register by
// number (register zero reads 0, so it stands for "none"), or the word at gp + 5908.
constexpr u32 kNone = C::kZero;
// One past the last general register number, 31, so it cannot be mistaken for a register.
constexpr u32 kGpWord = 32;
constexpr u32 kGpManagerOffset = 5908;

// manager and request hold sources for resolve(), not addresses.
struct RequestAllocPoint {
  u32 pc;
  u32 manager;
  u32 request;
};

// Each pc occurs once. C::kS0 + 2 is a register number, so it selects s2 and adds nothing to the
// value in s0.
constexpr RequestAllocPoint kRequestAllocPoints[] = {
    {0x089390AC, kGpWord, kNone}, {0x08939114, kGpWord, C::kV0}, {0x08939590, C::kA0, kNone},
    {0x089395D4, C::kS0, kNone},  {0x0893961C, C::kS0, kNone},   {0x089396D8, C::kS0, C::kS0 + 2},
    {0x089397CC, C::kA0, C::kA1}, {0x08956258, kNone, C::kV0},
};

// append_fields does not check ranges, so each offset here must stay inside the
// kRequestRecordBytes that callers test first.
constexpr WordField kRequestProgress[] = {
    {" source=", 16, false},    {" offset=", 20, true},    {" remaining=", 24, true},
    {" progressed=", 28, true}, {" callback=", 48, false},
};
constexpr WordField kRequestLinks[] = {
    {" prev=", 0, false}, {" next=", 4, false}, {" size=", 8, true}};

// The allocator manager's list heads; the game checks its word at +6912 before using them.
constexpr u32 kAllocHeadsOffset = 6900;
// Covers the words at +6900, +6904, +6908 and +6912, so the printed heads and the checked word are
// readable together.
constexpr u32 kAllocHeadsBytes = 6916 - kAllocHeadsOffset;
// Offsets count from kAllocHeadsOffset, not from the manager: active_head is the word at 6900 + 8
// = 6908.
constexpr WordField kAllocHeads[] = {{" free_head=", 0, false}, {" active_head=", 8, false}};

// Gives 0 both for "none" and for a gp word that cannot be read, so callers need a single test for
// zero.
u32 resolve(const Runtime& runtime, u32 source) {
  const AllegrexContext& ctx = runtime.context;
  if (source != kGpWord) return ctx.gpr(source);
  return peek_word(runtime.memory, ctx.gpr(C::kGp), kGpManagerOffset).value_or(0);
}

}  // namespace

std::span<const WordField> request_progress_fields() { return kRequestProgress; }

void heap_diagnostic(const Runtime& runtime, u32 pc) {
  if (pc != kHeapCallbackPc) return;
  // Fixed addresses below 0x0A000000: inside every RAM size the Runtime accepts.
  const GuestMemory& memory = runtime.memory;
  DiagnosticLine("[heapdiag] callback entered")
      .hex(" manager=", kHeapManager)
      .hex(" global=", memory.load32(kHeapGlobal))
      .emit();
  for (u32 address = kHeapManager; address < kHeapManagerEnd; address += 16) {
    DiagnosticLine line("[heapdiag] ");
    line.text(format_hex32(address));
    for (u32 w = 0; w < 4; ++w) line.text(" ").text(format_hex32(memory.load32(address + 4 * w)));
    line.emit();
  }
  u32 block = memory.load32(kHeapFreeHead);
  for (u32 index = 0; index < kFreeListLimit && block != 0; ++index) {
    // Block addresses come from game memory and may be anything. Sixteen bytes reach the end of
    // the last word read, next at +12; a bad address is printed and ends the walk.
    if (!guest_readable(memory, block, 0, 16)) {
      DiagnosticLine("[heapdiag-free]").hex(" invalid=", block).emit();
      return;
    }
    const u32 size = memory.load32(block);
    const u32 prev = memory.load32(block + 8);
    const u32 next = memory.load32(block + 12);
    // end is the 32-bit sum of the two words: block 0x08C00000 with size 0x40 gives 0x08C00040.
    DiagnosticLine("[heapdiag-free]")
        .dec(" index=", index)
        .hex(" block=", block)
        .hex(" size=", size)
        .hex(" prev=", prev)
        .hex(" next=", next)
        .hex(" end=", size + block)
        .emit();
    block = next;
  }
}

void request_alloc_diagnostic(const Runtime& runtime, u32 pc) {
  const RequestAllocPoint* point = nullptr;
  for (const RequestAllocPoint& p : kRequestAllocPoints) {
    if (p.pc == pc) point = &p;
  }
  if (point == nullptr) return;
  const AllegrexContext& ctx = runtime.context;
  const GuestMemory& memory = runtime.memory;
  // Registers go in first and the line is emitted at the end, so an unreadable manager or request
  // only leaves out its own part.
  DiagnosticLine line("[reqalloc]");
  line.hex(" pc=", pc)
      .sdec(" uid=", current_thread_uid())
      .dec(" gen=", thread_stamp().thread_switch_count)
      .registers(ctx, {C::kV0, C::kA0, C::kA1, C::kA2, C::kA3, C::kT0, C::kT1, C::kS0, C::kS0 + 1,
                       C::kS0 + 2, C::kSp, C::kRa});
  const u32 manager = resolve(runtime, point->manager);
  if (manager != 0 && guest_readable(memory, manager, kAllocHeadsOffset, kAllocHeadsBytes)) {
    line.hex(" manager=", manager);
    append_fields(line, memory, manager + kAllocHeadsOffset, kAllocHeads);
  }
  const u32 request = resolve(runtime, point->request);
  // One check covers both field tables appended below.
  if (request != 0 && guest_readable(memory, request, 0, kRequestRecordBytes)) {
    line.hex(" req=", request);
    append_fields(line, memory, request, kRequestLinks);
    append_fields(line, memory, request, kRequestProgress);
  }
  line.emit();
}

}  // namespace kelprun
