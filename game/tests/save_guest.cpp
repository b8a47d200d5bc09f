#include "save_guest.h"

#include "kelprun/hle.h"

namespace save_test {

namespace {

constexpr u32 kGetCurrentTick = 0x3F7AD767;
constexpr u32 kPrintf = 0x13A5ABEF;

}  // namespace

SaveGuest::SaveGuest() : GuestEntries(game_save_calls_program()) {
  using kelprun::AllegrexContext;
  kelprun::register_hle(runtime(), "sceRtc", kGetCurrentTick, [this](kelprun::Runtime& r, AllegrexContext& ctx) {
    const u32 at = ctx.gpr(AllegrexContext::kA0);
    r.memory.store32(at, static_cast<u32>(tick_));
    r.memory.store32(at + 4, static_cast<u32>(tick_ >> 32));
    ctx.gpr(AllegrexContext::kV0) = 0;
  });
  kelprun::register_hle(runtime(), "SysMemUserForUser", kPrintf, [this](kelprun::Runtime& r, AllegrexContext& ctx) {
    lines_.push_back(r.memory.read_string(ctx.gpr(AllegrexContext::kA0), 256));
    ctx.gpr(AllegrexContext::kV0) = 0;
  });
  call(symbols::sym_save_setup, {});
}

std::vector<u8> SaveGuest::bytes(u32 address, u32 count) {
  std::vector<u8> out(count);
  runtime().memory.copy_out(address, out);
  return out;
}

void SaveGuest::put_bytes(u32 address, const std::vector<u8>& bytes) { runtime().memory.copy_in(address, bytes); }

u32 SaveGuest::data_buffer() { return call(symbols::sym_save_data_buffer, {}); }
u32 SaveGuest::stamp_buffer() { return call(symbols::sym_save_stamp_buffer, {}); }

}  // namespace save_test
