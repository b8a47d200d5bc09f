// The heap and request-allocator dumps: words at the game's fixed addresses, printed as
// they are, with the names the game's developers use for them.
#include "kelprun/dispatch.h"
#include "kelprun/format.h"
#include "kelprun/runtime.h"
#include "probe_checks.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using C = kelprun::AllegrexContext;
using kelprun::DiagnosticLine;
using kelprun::WordField;

// Two checks read guest memory and print it, without writing to it. The heap check prints its
// entry line, a raw dump of the heap manager and then the free list, one line a block, until the
// list ends, breaks or reaches the limit. The request check builds a single line from the
// registers and adds the manager's and the request's fields only where those can be read. Both
// work from the tables of offsets below, and the stream lines borrow one of these tables through
// an accessor.
constexpr u32 kHeapManager = TALVOK_GUEST_HEAP_MANAGER;
constexpr u32 kHeapManagerBytes = 0x140;
constexpr u32 kHeapGlobal = TALVOK_GUEST_HEAP_GLOBAL;
constexpr u32 kHeapFreeHead = kHeapManager + 8;
// Bounds the walk, since a damaged list may loop: a block whose next link is itself prints as
// index 0 to 63 and then the walk stops.
constexpr u32 kFreeListLimit = 64;

constexpr u32 kGpManagerOffset = 5908;

// The flag picks decimal when true and hex when false. The last word starts at 48, so the table
// needs 48 + 4 = 52 readable bytes, which is kRequestRecordBytes; a later field must raise that
// too.
constexpr WordField kRequestProgress[] = {
    {" source=", 16, false},    {" offset=", 20, true},    {" remaining=", 24, true},
    {" progressed=", 28, true}, {" callback=", 48, false},
};
constexpr WordField kRequestLinks[] = {
    {" prev=", 0, false}, {" next=", 4, false}, {" size=", 8, true}};

// The allocator manager's list heads; the game checks its word at +6912 before using them.
constexpr u32 kAllocHeadsOffset = 6900;
// 6916 - 6900 = 16 bytes, so the readability check also takes in the word at +6912, though only
// +6900 and +6908 are printed.
constexpr u32 kAllocHeadsBytes = 6916 - kAllocHeadsOffset;
constexpr WordField kAllocHeads[] = {{" free_head=", 0, false}, {" active_head=", 8, false}};

// Zero means "nothing to print" to the caller, whether the source is kNone, the register holds
// null or the word at gp + 5908 can't be read.
u32 resolve(const kelprun::Runtime& runtime, u32 source) {
  const C& ctx = runtime.context;
  if (source != kGpWord) return ctx.gpr(source);
  return kelprun::peek_word(runtime.memory, ctx.gpr(C::kGp), kGpManagerOffset).value_or(0);
}

}  // namespace

std::span<const WordField> request_progress_fields() { return kRequestProgress; }

void heap_check(const kelprun::Runtime& runtime) {
  // Fixed addresses below 0x0A000000: inside every RAM size the Runtime accepts.
  const kelprun::GuestMemory& memory = runtime.memory;
  DiagnosticLine("[heapdiag] callback entered")
      .hex(" manager=", kHeapManager)
      .hex(" global=", memory.load32(kHeapGlobal))
      .emit();
  for (u32 address = kHeapManager; address < kHeapManager + kHeapManagerBytes; address += 16) {
    DiagnosticLine line("[heapdiag] ");
    line.text(kelprun::format_hex32(address));
    for (u32 w = 0; w < 4; ++w) line.text(" ").text(kelprun::format_hex32(memory.load32(address + 4 * w)));
    line.emit();
  }
  // The head is read unchecked because its address is fixed; the links that follow come from guest
  // data, so they are tested before use.
  u32 block = memory.load32(kHeapFreeHead);
  for (u32 index = 0; index < kFreeListLimit && block != 0; ++index) {
    if (!kelprun::guest_readable(memory, block, 0, 16)) {
      DiagnosticLine("[heapdiag-free]").hex(" invalid=", block).emit();
      return;
    }
    const u32 size = memory.load32(block);
    const u32 prev = memory.load32(block + 8);
    const u32 next = memory.load32(block + 12);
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

void request_alloc_check(const kelprun::Runtime& runtime, u32 pc, const RequestAllocPoint& point) {
  const C& ctx = runtime.context;
  const kelprun::GuestMemory& memory = runtime.memory;
  DiagnosticLine line("[reqalloc]");
  line.hex(" pc=", pc)
      .sdec(" uid=", kelprun::current_thread_uid())
      .dec(" gen=", kelprun::thread_stamp().thread_switch_count)
      .registers(ctx, {C::kV0, C::kA0, C::kA1, C::kA2, C::kA3, C::kT0, C::kT1, C::kS0, C::kS0 + 1,
                       C::kS0 + 2, C::kSp, C::kRa});
  // Manager and request are resolved apart, so one that is absent or cut off leaves out only its
  // own fields and the line is still printed.
  const u32 manager = resolve(runtime, point.manager);
  if (manager != 0 && kelprun::guest_readable(memory, manager, kAllocHeadsOffset, kAllocHeadsBytes)) {
    line.hex(" manager=", manager);
    kelprun::append_fields(line, memory, manager + kAllocHeadsOffset, kAllocHeads);
  }
  const u32 request = resolve(runtime, point.request);
  if (request != 0 && kelprun::guest_readable(memory, request, 0, kRequestRecordBytes)) {
    line.hex(" req=", request);
    kelprun::append_fields(line, memory, request, kRequestLinks);
    kelprun::append_fields(line, memory, request, kRequestProgress);
  }
  line.emit();
}

}  // namespace talvok
