/*
 * Answers the platform calls the recompiled save code makes, so that a test can choose the clock
 * and the dialogs' outcomes and read back what was asked. The handlers share state with the test
 * by reference: each dialog's in its FakeDialog, the tick and printed lines in SaveGuest itself,
 * which must therefore stay at one address. A test sets the answers, calls a guest entry, then
 * looks at the counters and the copied request.
 */
#include "save_guest.h"

#include "kelprun/hle.h"

namespace save_test {

namespace {

constexpr u32 kGetCurrentTick = 0x3F7AD767;
constexpr u32 kPrintf = 0x13A5ABEF;
constexpr u32 kCurrentPriority = 0x94AA61EE;
constexpr u32 kDelayThreadCB = 0x68DA9E36;
constexpr u32 kDevctl = 0x54F5FB11;
struct DialogNids {
  u32 init_start, get_status, update, shutdown_start;
};
constexpr DialogNids kSavedataNids = {0x50C4CD57, 0x8874DBE0, 0xD4B95FFB, 0x9790B33C};
constexpr DialogNids kMessageNids = {0x2AD8E239, 0x9A1C91D7, 0x95FC253B, 0x67AF3428};

void answer(kelprun::AllegrexContext& ctx, u32 value) { ctx.gpr(kelprun::AllegrexContext::kV0) = value; }

// The status runs 0, 1, 2, 3 and back to 0 through start, status read, update and shutdown. The
// handlers hold d by reference, so it must outlive every guest call that can reach them.
void register_dialog(kelprun::Runtime& runtime, FakeDialog& d, const DialogNids& nids) {
  using kelprun::AllegrexContext;
  kelprun::register_hle(runtime, "sceUtility", nids.init_start, [&d](kelprun::Runtime& r, AllegrexContext& ctx) {
    ++d.starts;
    d.request_address = ctx.gpr(AllegrexContext::kA0);
    // Sized before the copy, because copy_out takes its length from the vector.
    d.request.assign(d.request_bytes, 0);
    r.memory.copy_out(d.request_address, d.request);
    // A refused start is still counted and its request kept, but the status stays as it was.
    if (d.start_answer == 0) d.status = 1;
    answer(ctx, d.start_answer);
  });
  // An initialising dialog shows itself at the next read.
  kelprun::register_hle(runtime, "sceUtility", nids.get_status, [&d](kelprun::Runtime&, AllegrexContext& ctx) {
    answer(ctx, static_cast<u32>(d.status));
    if (d.status == 1) d.status = 2;
  });
  kelprun::register_hle(runtime, "sceUtility", nids.update, [&d](kelprun::Runtime& r, AllegrexContext& ctx) {
    ++d.updates;
    // An update at status 1 is counted but finishes nothing: the guest has to read the status once
    // first.
    if (d.status == 2) {
      d.status = 3;
      r.memory.store32(d.request_address + 28, d.result);
      r.memory.store32(d.request_address + d.answer_offset, d.answer);
    }
    answer(ctx, 0);
  });
  kelprun::register_hle(runtime, "sceUtility", nids.shutdown_start, [&d](kelprun::Runtime&, AllegrexContext& ctx) {
    ++d.shutdowns;
    d.status = 0;
    answer(ctx, 0);
  });
}

}  // namespace

SaveGuest::SaveGuest() : GuestEntries(game_save_calls_program()) {
  using kelprun::AllegrexContext;
  kelprun::register_hle(runtime(), "sceRtc", kGetCurrentTick, [this](kelprun::Runtime& r, AllegrexContext& ctx) {
    const u32 at = ctx.gpr(AllegrexContext::kA0);
    // Low word first: tick 0x100000005 is stored as 5, then 1.
    r.memory.store32(at, static_cast<u32>(tick_));
    r.memory.store32(at + 4, static_cast<u32>(tick_ >> 32));
    ctx.gpr(AllegrexContext::kV0) = 0;
  });
  kelprun::register_hle(runtime(), "SysMemUserForUser", kPrintf, [this](kelprun::Runtime& r, AllegrexContext& ctx) {
    // Just the string in A0 is kept; further arguments are not formatted into it.
    lines_.push_back(r.memory.read_string(ctx.gpr(AllegrexContext::kA0), 256));
    ctx.gpr(AllegrexContext::kV0) = 0;
  });
  kelprun::register_hle(runtime(), "ThreadManForUser", kCurrentPriority,
                        [](kelprun::Runtime&, AllegrexContext& ctx) { answer(ctx, kPriority); });
  kelprun::register_hle(runtime(), "ThreadManForUser", kDelayThreadCB,
                        [](kelprun::Runtime&, AllegrexContext& ctx) { answer(ctx, 0); });
  kelprun::register_hle(runtime(), "IoFileMgrForUser", kDevctl,
                        [](kelprun::Runtime&, AllegrexContext& ctx) { answer(ctx, 0x80000001); });
  register_dialog(runtime(), savedata, kSavedataNids);
  register_dialog(runtime(), message, kMessageNids);
  // Runs last, so that the calls it makes find their handlers.
  call(symbols::sym_save_setup, {});
}

std::vector<u8> SaveGuest::bytes(u32 address, u32 count) {
  std::vector<u8> out(count);
  runtime().memory.copy_out(address, out);
  return out;
}

u32 SaveGuest::put_bytes(u32 address, const std::vector<u8>& bytes) {
  runtime().memory.copy_in(address, bytes);
  return address;
}

u32 SaveGuest::data_buffer() { return call(symbols::sym_save_data_buffer, {}); }
u32 SaveGuest::stamp_buffer() { return call(symbols::sym_save_stamp_buffer, {}); }

}  // namespace save_test
