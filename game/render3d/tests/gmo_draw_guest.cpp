/*
 * Lets host tests call the recompiled drawing entries and run the command lists they write.
 * Arguments and results cross as 32-bit words, with floats passed as bit patterns through guest
 * memory. begin() opens a list at kList, the guest's writers advance the cursor, and run_written()
 * hands the words up to that cursor to run_ge_list(). That function closes the list, queues it on
 * the host's GE and copies out registers and matrices. The kernel, GE and GPU states are shared by
 * the whole process, so the constructor resets them.
 */
#include "gmo_draw_guest.h"

#include <bit>
#include <stdexcept>

#include "support/hle_call.h"
#include "talvok/gpu/ge.h"
#include "talvok/gpu/ge_state.h"
#include "talvok/kernel/kernel_state.h"

namespace gmo_draw_test {

namespace {

constexpr u32 kListEnQueue = 0xAB49E76A;
constexpr u32 kFinish = 0x0F000000, kEnd = 0x0C000000;
// The writer's state: its cursor is its third word.
constexpr u32 kCursorOffset = 8;

}  // namespace

u32 bits(float value) { return std::bit_cast<u32>(value); }
float from_bits(u32 value) { return std::bit_cast<float>(value); }

// The host's states are reset and the GE installed before reset(), which already runs guest code.
GmoDrawGuest::GmoDrawGuest() : guest_(game_gmo_draw_calls_program()) {
  talvok::reset_kernel();
  talvok::reset_ge_state();
  talvok::reset_gpu_state();
  talvok::install_ge(guest_.runtime());
  reset();
}

bool GmoDrawGuest::try_call(u32 function, std::initializer_list<u32> args, u32& result) {
  return guest_.call(function, args, result);
}

u32 GmoDrawGuest::call(u32 function, std::initializer_list<u32> args) {
  u32 result = 0;
  // A fatal stop throws, so that it cannot pass for a result of 0.
  if (!guest_.call(function, args, result)) {
    throw std::runtime_error("the guest stopped: " + guest_.runtime().error_text());
  }
  return result;
}

u32 GmoDrawGuest::put_floats(u32 address, const std::vector<float>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) set_word(address + 4 * static_cast<u32>(i), bits(values[i]));
  return address;
}

u32 GmoDrawGuest::put_words(u32 address, const std::vector<u32>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) set_word(address + 4 * static_cast<u32>(i), values[i]);
  return address;
}

std::vector<u32> GmoDrawGuest::words(u32 address, u32 count) {
  std::vector<u32> out(count);
  for (u32 i = 0; i < count; ++i) out[i] = word(address + 4 * i);
  return out;
}

std::vector<float> GmoDrawGuest::floats(u32 address, u32 count) {
  std::vector<float> out(count);
  for (u32 i = 0; i < count; ++i) out[i] = real(address + 4 * i);
  return out;
}

u32 GmoDrawGuest::load(const std::vector<u8>& file, u32 offset) {
  const u32 at = guest_.put(offset, file);
  return call(symbols::sym_draw_load, {at, static_cast<u32>(file.size())});
}

// A negative size passes a null size holder, which leaves the list without a limit.
void GmoDrawGuest::begin(i32 bytes, u32 mode) {
  set_word(kHolder, kList);
  set_word(kSize, static_cast<u32>(bytes));
  call(symbols::sym_GmoListBegin, {kHolder, bytes < 0 ? 0u : kSize, mode});
}

int GmoDrawGuest::end() { return static_cast<int>(call(symbols::sym_GmoListEnd, {})); }

u32 GmoDrawGuest::cursor() { return word(call(symbols::sym_draw_state_address, {}) + kCursorOffset); }

GeRun GmoDrawGuest::run_ge(u32 list, u32 words, bool fresh) { return run_ge_list(guest_.runtime(), list, words, fresh); }

GeRun run_ge_list(kelprun::Runtime& rt, u32 list, u32 words, bool fresh) {
  // These two words land just past the list, so the caller must leave room there and must not need
  // what they overwrite.
  rt.memory.store32(list + 4 * words, kFinish);
  rt.memory.store32(list + 4 * words + 4, kEnd);
  if (fresh) {
    talvok::reset_ge_state();
    talvok::reset_gpu_state();
  }
  // Clears an earlier stop, so the error read below belongs to this run.
  rt.clear_stop();
  GeRun out;
  if (!test_support::call_handler(rt, "sceGe_user", kListEnQueue, {list, 0, 0xFFFFFFFF, 0})) {
    out.error = "no GE handler";
    return out;
  }
  out.error = rt.error_text();
  const talvok::GpuState& g = talvok::gpu_state();
  out.registers = g.registers.ge_registers;
  out.matrices = g.matrices;
  return out;
}

GeRun GmoDrawGuest::run_written() { return run_ge(kList, (cursor() - kList) / 4); }

}  // namespace gmo_draw_test
