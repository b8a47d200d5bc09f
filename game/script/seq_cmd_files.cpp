// Group 21, files and packs: packs opened and closed, file data bank requests, background
// pack reads polled a frame at a time, the data cache, the clock, the power lock and the
// installed copy's flag.
#include "core/platform/platform.h"
#include "files/file_bank.h"
#include "files/fpack.h"
#include "files/pack_reader.h"
#include "gamedata/gd_paths.h"
#include "script/seq_commands.h"
#include "sdk/system.h"
#include "sdk/thread.h"

namespace {

// Lets scripts open packs, request file data and read packs in the background. SeqRunSub picks a
// handler, which passes the operands to the file layer, often leaves a result in the thread's
// registers, and returns the next command's address. A background read takes several commands: one
// starts it, later ones poll it, and another finishes it. Bank requests are awaited differently,
// by a command that returns null while requests are pending.
constexpr int32_t kCharacterPackages = 1;

const char* text_at(uint32_t word) { return reinterpret_cast<const char*>(word); }

// The resource and pack path builders of the game data tables: A the buffer, B the
// category, C the id, D the variant; the number and sub number 0, no suffix.
uint32_t* path_builder(const SeqCmd& cmd) {
  uint32_t *out = nullptr, *category = nullptr, *id = nullptr, *variant = nullptr;
  // The calls nest from the inside out: SeqOp2 reads A and B, and each returned address is where
  // the next operand, C and then D, begins.
  uint32_t* next = SeqOpNext(cmd, &variant, SeqOpNext(cmd, &id, SeqOp2(cmd, &out, &category)));
  // No length goes to the path builders, so the buffer behind A must have room for the whole path.
  auto* buffer = reinterpret_cast<char*>(*out);
  const auto c = static_cast<int32_t>(*category), i = static_cast<int32_t>(*id);
  const auto v = static_cast<int32_t>(*variant);
  // Arg 0 is sub 0, where category 1 has its own model path builder. Arg 1, from sub 4, builds a
  // pack path for any category.
  if (cmd.arg == 0 && c == kCharacterPackages) {
    GdModelPathCall(buffer, c, i, v, 0, 0, nullptr);
  } else if (cmd.arg == 0) {
    build_resource_path(buffer, c, i, v, 0, 0, nullptr);
  } else {
    GdBuildPackPath(buffer, c, i, v, 0, 0, nullptr);
  }
  return next;
}

// ---- a name and a value: inline (the text behind one operand) or as operands A and B

typedef int32_t (*NamedCall)(const char* name, uint32_t value);

// These wrappers give the calls the one signature NamedCall, which the two templates below need
// for their parameter.
int32_t open_pack(const char* name, uint32_t mode) { return FpackOpenPath(name, mode); }
int32_t bank_request(const char* name, uint32_t mask) { return FdbRequest(name, mask); }
int32_t read_pack(const char* name, uint32_t mode) { return FpackReadStart(name, mode); }
// A 2D pack read under its installed copy's name; -1 for a path that has none.
int32_t read_installed(const char* name, uint32_t mode) {
  const char* installed = InstalledPackName(name);
  return installed != nullptr ? FpackReadStart(installed, mode) : -1;
}

// The text lies in the script right behind the value operand, so the next command is found by
// skipping over the text.
template <NamedCall call>
uint32_t* named_inline(const SeqCmd& cmd) {
  uint32_t* value = nullptr;
  uint32_t* text = SeqOp1(cmd, &value);
  SeqSetResult(cmd.thread, static_cast<uint32_t>(call(reinterpret_cast<const char*>(text), *value)));
  return SeqSkipText(text);
}

// Here A holds the text's address and B the value. The result goes to the same place as in the
// inline form.
template <NamedCall call>
uint32_t* named_operands(const SeqCmd& cmd) {
  uint32_t *name = nullptr, *value = nullptr;
  uint32_t* next = SeqOp2(cmd, &name, &value);
  SeqSetResult(cmd.thread, static_cast<uint32_t>(call(text_at(*name), *value)));
  return next;
}

// Writes no result of its own; the operand is the number of the pack to close.
uint32_t* close_pack(const SeqCmd& cmd) {
  uint32_t* pack = nullptr;
  uint32_t* next = SeqOp1(cmd, &pack);
  FpackClose(static_cast<int>(*pack));
  return next;
}

uint32_t* pending_requests(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, FdbRequestCountPending());
  return cmd.pc + 1;
}

// While requests are pending it returns null, which ends this run of the thread; once the count is
// 0 the script continues. pending_requests reports the same count without waiting.
uint32_t* await_requests(const SeqCmd& cmd) {
  return FdbRequestCountPending() != 0 ? nullptr : cmd.pc + 1;
}

uint32_t* release_requests(const SeqCmd& cmd) {
  FdbRequestReleaseAll();
  return cmd.pc + 1;
}

// The count goes to the condition register, not to the result as in pending_requests.
uint32_t* pending_of_mask(const SeqCmd& cmd) {
  uint32_t* mask = nullptr;
  uint32_t* next = SeqOp1(cmd, &mask);
  cmd.thread->r[kSeqCondition] = FdbRequestCountMask(*mask);
  return next;
}

uint32_t* release_tagged(const SeqCmd& cmd) {
  uint32_t* mask = nullptr;
  uint32_t* next = SeqOp1(cmd, &mask);
  FdbRelease(*mask, 0);
  return next;
}

uint32_t* compact_bank(const SeqCmd& cmd) {
  FdbCompact();
  return cmd.pc + 1;
}

// Lets a one-word command without effect pass, so scripts that contain it keep running.
uint32_t* nothing(const SeqCmd& cmd) { return cmd.pc + 1; }

// The text starts in the word behind the command and has to be skipped as a whole to find the next
// command.
uint32_t* skip_text(const SeqCmd& cmd) { return SeqSkipText(cmd.pc + 1); }

// The operand is read just to learn where it ends.
uint32_t* skip_operand(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  return SeqOp1(cmd, &op);
}

uint32_t* poll_read(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, static_cast<uint32_t>(FpackReadPoll()));
  return cmd.pc + 1;
}

// The argument is a plain word behind the command, not an operand, hence the fixed step of two
// words.
uint32_t* finish_read(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, static_cast<uint32_t>(FpackReadFinish(cmd.pc[1])));
  return cmd.pc + 2;
}

// Writes changed cache lines back to memory and drops them, so the processor and the hardware that
// reads memory directly see the same data.
uint32_t* cache_sync(const SeqCmd& cmd) {
  sceKernelDcacheWritebackInvalidateAll();
  return cmd.pc + 1;
}

uint32_t* select_clock(const SeqCmd& cmd) {
  // Any nonzero word counts as 1, so a 7 selects the same clock as a 1.
  SysSetClock(cmd.pc[1] != 0 ? 1 : 0);
  return cmd.pc + 2;
}

uint32_t* power_lock(const SeqCmd& cmd) {
  // Zero takes the lock and any other word releases it. While it is held, the console does not
  // suspend, so a script has to pair the two.
  if (cmd.pc[1] == 0) {
    sceKernelPowerLock(0);
  } else {
    sceKernelPowerUnlock(0);
  }
  return cmd.pc + 2;
}

uint32_t* set_installed_use(const SeqCmd& cmd) {
  uint32_t* flag = nullptr;
  uint32_t* next = SeqOp1(cmd, &flag);
  InstalledUseSet(static_cast<int>(*flag));
  return next;
}

// The operand is consumed but its value is not used; the answer goes straight to the result
// register.
uint32_t* installed_use(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  cmd.thread->r[kSeqResult] = static_cast<uint32_t>(InstalledUseGet());
  return next;
}

// Rows are grouped by handler, with 16 and 19 ahead of 15, so a row's position is not its sub
// number.
constexpr SeqSubRow kRows[] = {
    {0, 0, path_builder},
    {1, 0, named_inline<open_pack>},
    {2, 0, named_operands<open_pack>},
    {3, 0, close_pack},
    {4, 1, path_builder},
    {5, 0, pending_requests},
    {6, 0, await_requests},
    {7, 0, release_requests},
    {8, 0, named_inline<bank_request>},
    {9, 0, named_operands<bank_request>},
    {10, 0, pending_of_mask},
    {11, 0, release_tagged},
    {12, 0, compact_bank},
    {13, 0, nothing},
    {14, 0, skip_text}, {16, 0, skip_text}, {19, 0, skip_text}, {22, 0, skip_text},
    {24, 0, skip_text},
    {15, 0, skip_operand}, {17, 0, skip_operand},
    {18, 0, nothing}, {20, 0, nothing}, {21, 0, nothing}, {23, 0, nothing},
    {34, 0, named_inline<read_installed>},
    {35, 0, named_operands<read_installed>},
    {36, 0, named_inline<read_pack>},
    {37, 0, named_operands<read_pack>},
    {38, 0, poll_read},
    {39, 0, finish_read},
    {40, 0, cache_sync},
    {41, 0, select_clock},
    {42, 0, power_lock},
    {43, 0, set_installed_use},
    {44, 0, installed_use},
};
constexpr SeqSubTable kTable = SeqSubTableOf(kRows);

}  // namespace

extern "C" uint32_t* SeqGroupFiles(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable, context, thread, pc);
}
