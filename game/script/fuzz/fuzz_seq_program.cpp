// Fuzzed script programs through the recompiled machine: a program, SeqInit and 16 frames end
// in a normal run or a stop of the module (a fatal script error, a guest fault), never a host
// fault. A program may write anywhere in guest RAM, so the RAM the machine's set-up left is
// put back before each input.
//
// An input whose first byte is odd is structured: the rest chooses command forms of the families
// and their operands, assembled into a program that runs with the fixture pool in registers 2-18
// (the pool's motion player plays a small bank written here); a main-heap ring it leaves broken is
// a finding. With bit 0x2 of the first byte too, the forms are one family's only, and a task, 2D
// instance or block the run leaves behind is a finding as well: the menus' groups (which alone are
// handed the pool's model part), with bit 0x4 the 2D layout groups, or with bit 0x8 (and not 0x4)
// the record-keeping groups (the save menus', wireless and ranking bridges among them, what the
// save menus hold between frames given back before the check). With bits 0x2 and 0x40 the forms are
// the battle groups' (the computer players' behaviour, secondary motion, the shot records), run on
// two fighters, one a computer player, a chain owner and a shot, the heap's ring checked. With bits
// 0x2 and 0x20 (and not 0x40) the forms are the battle flow groups' (flow and roster, side states,
// goals). With bits 0x2 and 0x10 (and neither 0x20 nor 0x40) the forms are the fighter groups', run
// on two fighters: there only a broken heap ring is a finding (the fighter tables' set-up, run
// twice, keeps blocks by design). An even first byte gives the program's bytes as they stand.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <span>
#include <vector>

#include "game_script_calls_program.h"
#include "kelprun/ram_snapshot.h"
#include "structured_program.h"
#include "talvok/asset_writer/motion_writer.h"
#include "talvok/net/net_answers.h"
#include "support/clock_at_zero.h"
#include "support/guest_call.h"

namespace symbols = recompiled_game_script_calls::symbols;
using kelprun::u32;
using kelprun::u8;
namespace asm_ = talvok::seq_asm;

namespace {

constexpr int32_t kHeapBroken = -2;
constexpr int32_t kNotBack = -3;

std::string forms_text() {
  std::ifstream in(SEQ_FORMS_CSV);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The pool's motion bank: motion 0 moves, turns and scales node 0 (with an unbound track and
// one of a node the model lacks), motion 1 holds 40-byte keys, motion 2 is missing.
std::vector<u8> pool_motion_bank() {
  namespace aw = talvok::asset_writer;
  constexpr u32 kLinear = 0x2000000, kWide = 0x4000000;
  const std::vector<float> times = {0.0f, 0.25f, 0.5f};
  aw::MotMotionSpec moving{true, 0.1f, 0.5f, {}};
  moving.tracks.push_back({0x1 | kLinear, 0, times, {{0, 0, 0, 0}, {1, 2, 3, 0}, {0, 4, 0, 0}}});
  moving.tracks.push_back({0x1C | kLinear, 0, times, {{0, 1, 0, 0}, {0, 1, 0, 90}, {1, 0, 0, -45}}});
  moving.tracks.push_back({0x2 | kLinear, 0, times, {{1, 1, 1, 0}, {2, 1, 0.5f, 0}, {1, 1, 1, 0}}});
  moving.tracks.push_back({0x1 | kLinear, -1, {0.0f, 0.125f}, {{0, 0, 0, 0}, {0, 0, 0, 0}}});
  moving.tracks.push_back({0x1C | kLinear, 5, times, {{1, 0, 0, 0}, {1, 0, 0, 30}, {1, 0, 0, 60}}});
  aw::MotMotionSpec wide{true, 0.0f, 1.0f, {}};
  wide.tracks.push_back({0x1 | kWide, 0, {0.0f, 0.5f}, {{1, 0, 0, 0}, {0, 1, 0, 0}}});
  const aw::MotMotionSpec missing{false};
  return aw::write_mot({0, 0, {moving, wide, missing}});
}

// The forms a structured input draws from.
enum class Family { kAll, kMenus, kLayouts, kRecords, kFighters, kBattleFlow, kBattle };

std::vector<u8> structured_program(std::span<const u8> choices, Family family) {
  static const std::string text = forms_text();
  static const std::vector<asm_::CommandForm> all = asm_::parse_forms(text);
  static const std::vector<asm_::CommandForm> fuzzable = seq_fuzz::fuzzable_forms(text);
  static const std::vector<asm_::CommandForm> menus_only = seq_fuzz::menus_forms(text);
  static const std::vector<asm_::CommandForm> layouts_only = seq_fuzz::layout_forms(text);
  static const std::vector<asm_::CommandForm> records_only = seq_fuzz::records_forms(text);
  static const std::vector<asm_::CommandForm> fighters_only = seq_fuzz::fighter_forms(text);
  static const std::vector<asm_::CommandForm> battle_flow_only = seq_fuzz::battle_flow_forms(text);
  static const std::vector<asm_::CommandForm> battle_only = seq_fuzz::battle_forms(text);
  const std::vector<asm_::CommandForm>& forms = family == Family::kMenus        ? menus_only
                                                : family == Family::kLayouts    ? layouts_only
                                                : family == Family::kRecords    ? records_only
                                                : family == Family::kFighters   ? fighters_only
                                                : family == Family::kBattleFlow ? battle_flow_only
                                                : family == Family::kBattle     ? battle_only
                                                                                : fuzzable;
  const auto source = seq_fuzz::structured_source(choices, forms, family == Family::kMenus);
  if (!source) return {};
  try {
    return asm_::assemble(*source, all).bytes;
  } catch (const asm_::AsmError&) {
    return {};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
  static GuestCall guest(game_script_calls_program());
  static kelprun::RamSnapshot start = [] {
    // The maths tables' seed: a clock at 0. A set-up that does not return would leave every
    // input to stop at its first step, which finds nothing.
    test_support::register_clock_at_zero(guest.runtime());
    // The wireless, ranking and HTTP calls answered as on a host without a network: refused.
    // No other system call is served, so a row that reaches one stops the run there.
    talvok::install_net(guest.runtime());
    const std::vector<u8> bank = pool_motion_bank();
    const u32 bank_address = guest.put(0, bank);
    u32 made = 0;
    if (!guest.call(symbols::sym_fuzz_seq_start, {bank_address, static_cast<u32>(bank.size())}, made) || made != 1) {
      __builtin_trap();
    }
    return kelprun::RamSnapshot(guest.runtime().memory);
  }();
  if (size < 16 || size > GuestCall::kInputBytes) return 0;
  const bool structured = (data[0] & 1) != 0;
  const bool one_family = structured && (data[0] & 2) != 0;
  const Family family = !one_family              ? Family::kAll
                        : (data[0] & 0x40) != 0 ? Family::kBattle
                        : (data[0] & 0x20) != 0 ? Family::kBattleFlow
                        : (data[0] & 0x10) != 0 ? Family::kFighters
                        : (data[0] & 4) != 0    ? Family::kLayouts
                        : (data[0] & 8) != 0    ? Family::kRecords
                                                : Family::kMenus;
  std::vector<u8> program;
  if (structured) {
    program = structured_program(std::span<const u8>(data + 1, size - 1), family);
    if (program.empty() || program.size() > GuestCall::kInputBytes) return 0;
  } else {
    program.assign(data, data + size);
  }
  start.restore();
  const u32 input = guest.put(0, std::span<const u8>(program));
  u32 live = 0;
  const u32 entry = !structured                   ? symbols::sym_fuzz_seq_run
                    : family == Family::kFighters ? symbols::sym_fuzz_seq_run_fighters
                    : family == Family::kBattle   ? symbols::sym_fuzz_seq_run_battle
                                                  : symbols::sym_fuzz_seq_run_pooled;
  const bool returned = guest.call(entry, {input, static_cast<u32>(program.size())}, live);
  // A run that returned with the heap's ring broken is a finding; in one family's runs (but the
  // fighter and battle groups', whose fighter tables and computer players keep what they make),
  // so is anything they made and kept.
  if (returned && static_cast<int32_t>(live) == kHeapBroken) __builtin_trap();
  if (returned && one_family && family != Family::kFighters && static_cast<int32_t>(live) == kNotBack) __builtin_trap();
  return 0;
}
