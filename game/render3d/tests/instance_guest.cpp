/*
 * Runs the game module's instance entries on the host and gives tests access to its memory. The
 * constructor resets the shared kernel and graphics state and registers the host services, then
 * reset() sets up the guest's world and may open a pack. Packs, strings, test data and the display
 * list have separate areas of guest memory. Drawing tests call list_begin(), then the drawing
 * entries, then run_list().
 */
#include "instance_guest.h"

#include <stdexcept>

#include "kelprun/hle.h"
#include "support/clock_at_zero.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "talvok/gpu/ge.h"
#include "talvok/gpu/ge_state.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/kernel/kernel_state.h"

namespace instance_test {

namespace {

constexpr u32 kPrintf = 0x13A5ABEF;

}  // namespace

// The host state is shared by the process, so it is cleared for each new object. The setup call
// comes last because it runs guest code, which may need the services registered before it.
InstanceGuest::InstanceGuest() : guest_(game_instance_calls_program()) {
  talvok::reset_kernel();
  talvok::reset_ge_state();
  talvok::reset_gpu_state();
  talvok::install_ge(guest_.runtime());
  test_support::register_clock_at_zero(guest_.runtime());
  // The module's debug prints: their formats are kept for the tests to read.
  kelprun::register_hle(guest_.runtime(), "SysMemUserForUser", kPrintf,
                        [this](kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx) {
                          u32 at = ctx.gpr(kelprun::AllegrexContext::kA0);
                          // Stops after 256 characters in case no terminator turns up. Formats are
                          // appended unexpanded, one after another with no separator.
                          for (int i = 0; i < 256; ++i) {
                            const u8 c = runtime.memory.load8(at++);
                            if (c == 0) break;
                            printed_ += static_cast<char>(c);
                          }
                          ctx.gpr(kelprun::AllegrexContext::kV0) = 0;
                        });
  reset();
}

void InstanceGuest::reset(const std::vector<std::pair<std::string, std::vector<u8>>>& files, u32 heap_bytes,
                          bool keep_tables) {
  call(symbols::sym_instance_setup, {0, 0, heap_bytes, keep_tables ? 1u : 0u});
  if (!files.empty()) open(files);
}

void InstanceGuest::open(const std::vector<std::pair<std::string, std::vector<u8>>>& files) {
  std::vector<talvok::disc_writer::FpkMember> members;
  for (const auto& [path, bytes] : files) members.push_back({path, std::string(bytes.begin(), bytes.end()), false});
  const std::string pack = talvok::disc_writer::write_fpk(members);
  // The pack has 0x300000 bytes before the string area; a larger one would run into the strings.
  if (pack.size() > kStrings - GuestCall::kInput) throw std::runtime_error("the test pack is too large");
  const u32 at = guest_.put(0, {reinterpret_cast<const u8*>(pack.data()), pack.size()});
  // Zero counts as failure along with the negative results.
  if (static_cast<i32>(call(symbols::sym_instance_open, {at, static_cast<u32>(pack.size())})) <= 0) {
    throw std::runtime_error("the test pack did not open");
  }
}

bool InstanceGuest::try_call(u32 function, std::initializer_list<u32> args, u32& result) {
  return guest_.call(function, args, result);
}

// For calls that must return: a stop throws with the guest's error and the text printed so far.
// Tests that expect a stop use try_call.
u32 InstanceGuest::call(u32 function, std::initializer_list<u32> args) {
  u32 result = 0;
  if (!guest_.call(function, args, result)) {
    throw std::runtime_error("the guest stopped: " + guest_.runtime().error_text() + " after printing: " + printed_);
  }
  return result;
}

// Slots are 0x100 bytes apart, so text over 255 characters runs into the next slot. Reusing a slot
// replaces its string, so two strings needed at once take two slots.
u32 InstanceGuest::string(const std::string& text, u32 slot) {
  const std::string bytes = text + std::string(1, '\0');
  return guest_.put(kStrings - GuestCall::kInput + slot * 0x100, {reinterpret_cast<const u8*>(bytes.data()), bytes.size()});
}

std::vector<float> InstanceGuest::floats(u32 address, u32 count) {
  std::vector<float> out(count);
  for (u32 i = 0; i < count; ++i) out[i] = real(address + 4 * i);
  return out;
}

std::vector<u32> InstanceGuest::words(u32 address, u32 count) {
  std::vector<u32> out(count);
  for (u32 i = 0; i < count; ++i) out[i] = word(address + 4 * i);
  return out;
}

// Returns the address so the call can stand directly as a guest argument.
u32 InstanceGuest::put_floats(u32 address, const std::vector<float>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) set_real(address + 4 * static_cast<u32>(i), values[i]);
  return address;
}

u32 InstanceGuest::put_words(u32 address, const std::vector<u32>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) set_word(address + 4 * static_cast<u32>(i), values[i]);
  return address;
}

GeRun InstanceGuest::run_list() {
  const i32 size = static_cast<i32>(call(symbols::sym_instance_list_size, {}));
  // A negative size reports an overflow, and a cut-off list must not be run.
  if (size < 0) throw std::runtime_error("the list overflowed");
  return gmo_draw_test::run_ge_list(runtime(), kList, static_cast<u32>(size));
}

}  // namespace instance_test
