// Fuzzed script programs through the recompiled machine: a program, SeqInit and 16 frames end
// in a normal run or a stop of the module (a fatal script error, a guest fault), never a host
// fault. A program may write anywhere in guest RAM, so the RAM the machine's set-up left is
// put back before each input.
//
// An input whose first byte is odd is structured: the rest chooses command forms of the
// families and their operands, assembled into a program that runs with the fixture pool in
// registers 2-18; a main-heap ring it leaves broken is a finding. With bit 1 set too, the
// forms are the 2D layout groups' only, and a main heap that does not end with the blocks it
// had before the 2D bindings were made is a finding as well. An even first byte gives the
// program's bytes as they stand.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <span>
#include <vector>

#include "game_script_calls_program.h"
#include "kelprun/ram_snapshot.h"
#include "structured_program.h"
#include "support/guest_call.h"

namespace symbols = recompiled_game_script_calls::symbols;
using kelprun::u32;
using kelprun::u8;
namespace asm_ = talvok::seq_asm;

namespace {

constexpr int32_t kHeapBroken = -2, kBlocksKept = -3;

std::string forms_text() {
  std::ifstream in(SEQ_FORMS_CSV);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The program's bytes for a structured input; empty when it gives no program.
std::vector<u8> structured_program(std::span<const u8> choices, bool layouts_only) {
  static const std::string text = forms_text();
  static const std::vector<asm_::CommandForm> all = asm_::parse_forms(text);
  static const std::vector<asm_::CommandForm> fuzzable = seq_fuzz::fuzzable_forms(text);
  static const std::vector<asm_::CommandForm> layouts = seq_fuzz::layout_forms(text);
  const auto source = seq_fuzz::structured_source(choices, layouts_only ? layouts : fuzzable);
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
    u32 none = 0;
    guest.call(symbols::sym_fuzz_seq_start, {}, none);
    return kelprun::RamSnapshot(guest.runtime().memory);
  }();
  if (size < 16 || size > GuestCall::kInputBytes) return 0;
  const bool structured = (data[0] & 1) != 0;
  const bool layouts_only = structured && (data[0] & 2) != 0;
  std::vector<u8> program;
  if (structured) {
    program = structured_program(std::span<const u8>(data + 1, size - 1), layouts_only);
    if (program.empty() || program.size() > GuestCall::kInputBytes) return 0;
  } else {
    program.assign(data, data + size);
  }
  start.restore();
  const u32 input = guest.put(0, std::span<const u8>(program));
  u32 live = 0;
  const u32 entry = layouts_only ? symbols::sym_fuzz_seq_run_layouts
                    : structured ? symbols::sym_fuzz_seq_run_pooled
                                 : symbols::sym_fuzz_seq_run;
  const bool returned = guest.call(entry, {input, static_cast<u32>(program.size())}, live);
  // A run that returned with the heap's ring broken, or blocks kept, is a finding.
  const auto answer = static_cast<int32_t>(live);
  if (returned && (answer == kHeapBroken || answer == kBlocksKept)) __builtin_trap();
  return 0;
}
