/*
 * Runs small scripts as guest code: ScriptWriter encodes ops as words in guest memory, and the
 * interpreter decodes one op per dispatch, keeping its position in s0. A call op jumps to an
 * import stub, which makes the host call and comes back to the interpreter through ra; a log op
 * then records v0, and read_log hands the records to the test. A script's state lies in registers
 * and guest memory, not in native locals, so a thread can be switched out between steps and
 * resumed later.
 */
#include "guest_script.h"

#include <utility>

#include "kelprun/dispatch.h"
#include "kelprun/format.h"
#include "kelprun/hle.h"
#include "talvok/kernel/threads.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok::test {

using kelprun::AllegrexContext;
using kelprun::Runtime;

namespace {

struct ImportName {
  const char* module;
  u32 nid;
};

// Indexed by Import, so the entries must stay in the order of that enum. The assertion below
// compares only the number of entries, not their order.
constexpr ImportName kImports[] = {
    {"ThreadManForUser", 0x446D8DE6}, {"ThreadManForUser", 0xF475845D},
    {"ThreadManForUser", 0xAA73C935}, {"ThreadManForUser", 0x809CE29B},
    {"ThreadManForUser", 0x3B183E26}, {"ThreadManForUser", 0x9FA03CD3},
    {"ThreadManForUser", 0x278C0DF5}, {"ThreadManForUser", 0xCEADEB47},
    {"ThreadManForUser", 0x71BC9871}, {"Kernel_Library", 0x293B45B8},
    {"Kernel_Library", 0x092968F4},   {"Kernel_Library", 0x5F10D406},
    {"TalvokTest", 1},                {"TalvokTest", 2},
    {"TalvokTest", 3},
    {"ThreadManForUser", 0xD6DA4BA1}, {"ThreadManForUser", 0x28B6489C},
    {"ThreadManForUser", 0x3F53E640}, {"ThreadManForUser", 0x4E3A1105},
    {"ThreadManForUser", 0x1FB15A32}, {"ThreadManForUser", 0x402FCF22},
    {"ThreadManForUser", 0x30FD48F0}, {"ThreadManForUser", 0xEF9E4C70},
    {"ThreadManForUser", 0x812346E4}, {"Kernel_Library", 0xBEA46419},
    {"Kernel_Library", 0x15B6446B},   {"ThreadManForUser", 0x60107536},
    {"ThreadManForUser", 0xE7282CB6}, {"ThreadManForUser", 0xBED27435},
    {"ThreadManForUser", 0xB736E9FF}, {"ThreadManForUser", 0x89B3D48C},
    {"ModuleMgrForUser", 0x977DE386}, {"ModuleMgrForUser", 0x50F0C1EC},
    {"ModuleMgrForUser", 0x2E0911AA},
};
static_assert(std::size(kImports) == static_cast<u32>(Import::Count));

// Numbering starts at 1, so a zero word is not an op and ends in the "bad script op" error.
enum Op : u32 { kCall = 1, kLog, kSpin, kSum_, kFill, kFinish };

// s0 is the script position, s1 a countdown for spins and sums, s2 the n of a sum, s5 the stack
// pointer before it, and s7 the return address of the thread's entry function.
constexpr u32 kS0 = 16, kS1 = 17, kS2 = 18, kS5 = 21, kS7 = 23;

template <u32 Index>
bool import_stub(Runtime& runtime, AllegrexContext& ctx) {
  const kelprun::ThreadStamp stamp = kelprun::thread_stamp();
  const u32 pc0 = ctx.pc();
  // Saved before the host call, which may change ra or switch ctx to another thread.
  const u32 ra0 = ctx.ra();
  kelprun::call_hle(runtime, Index, kImports[Index].module, kImports[Index].nid, ctx);
  if (runtime.stopped()) return true;
  // The return to the caller is made only if the host call left thread and pc alone; otherwise the
  // new pc would be overwritten. The result is false after a thread switch, so a nested caller
  // knows not to go on.
  if (kelprun::same_thread(stamp) && ctx.pc() == pc0) ctx.pc() = ra0;
  return kelprun::same_thread(stamp);
}

template <u32... I>
void register_stubs(Runtime& runtime, std::integer_sequence<u32, I...>) {
  (runtime.register_function(kStubBase + 8 * I, import_stub<I>, "import_stub"), ...);
}

void append_log(Runtime& runtime, u32 v0) {
  const u32 count = runtime.memory.load32(kLogAddress);
  // Entries are 12 bytes after the count word: with two entries present, the third goes to
  // kLogAddress + 28. The space below kSumResults holds 16383 entries.
  const u32 entry = kLogAddress + 4 + 12 * count;
  runtime.memory.store32(entry, static_cast<u32>(current_thread_id()));
  runtime.memory.store32(entry + 4, static_cast<u32>(virtual_time()));
  runtime.memory.store32(entry + 8, v0);
  runtime.memory.store32(kLogAddress, count + 1);
}

void start_sum(AllegrexContext& ctx) {
  ctx.a0() = ctx.gpr(kS2);
  ctx.ra() = kSumCheck;
  ctx.pc() = kSum;
}

bool interpreter(Runtime& runtime, AllegrexContext& ctx) {
  auto& memory = runtime.memory;
  // Depends on a new thread starting with s0 at 0. user_main skips this branch because main_entry
  // has already filled s0 and s7.
  if (ctx.gpr(kS0) == 0) {  // a thread's first step: its argument block names the script
    ctx.gpr(kS0) = memory.load32(ctx.a1());
    ctx.gpr(kS7) = ctx.ra();
  }
  const u32 at = ctx.gpr(kS0);
  switch (memory.load32(at)) {
    case kCall: {
      const u32 import = memory.load32(at + 4);
      const u32 count = memory.load32(at + 8);
      // Arguments fill consecutive registers from a0, so the fifth one of WaitEventFlag goes into
      // the register after a3.
      for (u32 i = 0; i < count; ++i) ctx.gpr(AllegrexContext::kA0 + i) = memory.load32(at + 12 + 4 * i);
      // The position moves past the op before the jump, so the return to kInterpreter continues
      // with the next one.
      ctx.gpr(kS0) = at + 12 + 4 * count;
      ctx.ra() = kInterpreter;
      ctx.pc() = stub_address(static_cast<Import>(import));
      return true;
    }
    case kLog:
      append_log(runtime, ctx.v0());
      ctx.gpr(kS0) = at + 4;
      return true;
    case kSpin:
      // s1 at 0 means that the spin has not begun. A count of 3 takes three dispatches, the last
      // of which moves on and leaves s1 at 0 again. The count must be at least 1, as 0 would wrap
      // on the decrement.
      if (ctx.gpr(kS1) == 0) ctx.gpr(kS1) = memory.load32(at + 4);
      if (--ctx.gpr(kS1) == 0) ctx.gpr(kS0) = at + 8;
      return true;
    case kSum_:
      ctx.gpr(kS2) = memory.load32(at + 4);
      ctx.gpr(kS1) = memory.load32(at + 8);
      ctx.gpr(kS5) = ctx.sp();
      ctx.gpr(kS0) = at + 12;
      start_sum(ctx);
      return true;
    case kFill:
      for (u32 i = 1; i < AllegrexContext::kWordCount; ++i) {
        // Only what the interpreter needs to continue is kept. ra may go, because s7 holds the way
        // out and each call op sets ra anew. Register 2, v0, becomes 0xC2E00202.
        const bool kept =
            i == kS0 || i == kS7 || i == AllegrexContext::kSp || i == AllegrexContext::kPc;
        if (!kept) ctx.words[i] = 0xC0DE0000u + i * 0x01010101u;
      }
      ctx.gpr(kS0) = at + 4;
      return true;
    case kFinish:
      ctx.v0() = memory.load32(at + 4);
      ctx.pc() = ctx.gpr(kS7);
      return true;
  }
  runtime.record_error("bad script op");
  return false;
}

bool main_entry(Runtime& runtime, AllegrexContext& ctx) {
  ctx.gpr(kS0) = runtime.memory.load32(kMainScriptPointer);
  ctx.gpr(kS7) = ctx.ra();
  ctx.pc() = kInterpreter;
  return true;
}

// Pops one frame of sum and adds its n. It is also registered at kSumReturn, so a recursion whose
// native calls have unwound can continue from the guest stack alone.
bool sum_return(Runtime& runtime, AllegrexContext& ctx) {
  ctx.ra() = runtime.memory.load32(ctx.sp());
  const u32 n = runtime.memory.load32(ctx.sp() + 4);
  ctx.sp() += 8;
  ctx.v0() += n;
  ctx.pc() = ctx.ra();
  return true;
}

// sum(n) = n + sum(n - 1) with ra and n saved on the guest stack, calling itself through
// the nested dispatcher as recompiled code does across units.
bool sum(Runtime& runtime, AllegrexContext& ctx) {
  if (ctx.a0() == 0) {
    ctx.v0() = 0;
    ctx.pc() = ctx.ra();
    return true;
  }
  ctx.sp() -= 8;
  runtime.memory.store32(ctx.sp(), ctx.ra());
  runtime.memory.store32(ctx.sp() + 4, ctx.a0());
  ctx.a0() -= 1;
  ctx.ra() = kSumReturn;
  ctx.pc() = kSum;
  // If the nested dispatch fails or ends elsewhere, this native frame gives up without touching
  // ctx; ra and n stay on the guest stack for sum_return.
  if (!kelprun::dispatch_by_pc(runtime, ctx, nullptr) || ctx.pc() != kSumReturn) return false;
  return sum_return(runtime, ctx);
}

bool sum_check(Runtime& runtime, AllegrexContext& ctx) {
  const u32 n = ctx.gpr(kS2);
  // For n = 10 the sum must be 55, and sp must be back where it was before the first push. The
  // product fits 32 bits for n up to 65535.
  const bool right = ctx.v0() == n * (n + 1) / 2 && ctx.sp() == ctx.gpr(kS5);
  // Thread 257 counts right sums at kSumResults + 8 and wrong ones at kSumResults + 12.
  const u32 slot = kSumResults + 8 * static_cast<u32>(current_thread_id() - 256) + (right ? 0 : 4);
  runtime.memory.store32(slot, runtime.memory.load32(slot) + 1);
  if (--ctx.gpr(kS1) != 0) {
    start_sum(ctx);
  } else {
    ctx.pc() = kInterpreter;
  }
  return true;
}

}  // namespace

// Must agree with the spacing in register_stubs: DelayThread, index 7, lies at kStubBase + 56.
u32 stub_address(Import import) { return kStubBase + 8 * static_cast<u32>(import); }

void register_guest_code(Runtime& runtime) {
  runtime.register_function(kInterpreter, interpreter, "interpreter");
  runtime.register_function(kMainEntry, main_entry, "main_entry");
  runtime.register_function(kSum, sum, "recomp_unit_sum");
  runtime.register_function(kSumReturn, sum_return, "recomp_unit_sum_return");
  runtime.register_function(kSumCheck, sum_check, "sum_check");
  register_stubs(runtime, std::make_integer_sequence<u32, static_cast<u32>(Import::Count)>{});
}

void PrintTo(const LogEntry& entry, std::ostream* out) {
  *out << "{" << entry.uid << ", " << entry.time << ", " << kelprun::format_hex32(entry.v0) << "}";
}

std::vector<LogEntry> read_log(const Runtime& runtime) {
  std::vector<LogEntry> entries;
  const u32 count = runtime.memory.load32(kLogAddress);
  for (u32 i = 0; i < count; ++i) {
    const u32 at = kLogAddress + 4 + 12 * i;
    entries.push_back({runtime.memory.load32(at), runtime.memory.load32(at + 4),
                       runtime.memory.load32(at + 8)});
  }
  return entries;
}

u32 ScriptWriter::string(const std::string& text) {
  const u32 at = next_;
  runtime_.memory.copy_in(at, {reinterpret_cast<const kelprun::u8*>(text.c_str()), text.size() + 1});
  // Leaves room for the terminating zero and rounds up to a word: "umd" takes 4 bytes, "flag"
  // takes 8. Scripts and variables therefore stay aligned.
  next_ = (at + static_cast<u32>(text.size()) + 4) & ~3u;
  return at;
}

u32 ScriptWriter::word(u32 value) {
  runtime_.memory.store32(next_, value);
  next_ += 4;
  return next_ - 4;
}

u32 ScriptWriter::begin() { return next_; }

// Writes op, import, argument count and arguments, the layout that the interpreter steps over: a
// call with two arguments takes 20 bytes.
ScriptWriter& ScriptWriter::call(Import import, std::initializer_list<u32> args) {
  word(kCall);
  word(static_cast<u32>(import));
  word(static_cast<u32>(args.size()));
  for (const u32 value : args) word(value);
  return *this;
}

ScriptWriter& ScriptWriter::log() {
  word(kLog);
  return *this;
}

ScriptWriter& ScriptWriter::spin(u32 dispatches) {
  word(kSpin);
  word(dispatches);
  return *this;
}

ScriptWriter& ScriptWriter::sum(u32 n, u32 repeat) {
  word(kSum_);
  word(n);
  word(repeat);
  return *this;
}

ScriptWriter& ScriptWriter::fill_registers() {
  word(kFill);
  return *this;
}

ScriptWriter& ScriptWriter::finish(u32 v0) {
  word(kFinish);
  word(v0);
  return *this;
}

u32 ScriptWriter::argument_for(u32 script) { return word(script); }

// The pointer lies below kDataStart, out of the cursor's reach. main_entry reads it when user_main
// first runs, so it may be set after booting.
void ScriptWriter::set_main_script(u32 script) { runtime_.memory.store32(kMainScriptPointer, script); }

}  // namespace talvok::test
