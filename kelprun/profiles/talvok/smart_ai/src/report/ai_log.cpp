/*
 * Writes the AI's ticks as comma-separated lines and prints a trace line when a slot's fighter
 * object changes. The log line reads both fighters from guest memory when it is called, so it
 * shows their current state and not the delayed sample the brain decided on.
 */
#include <cstdio>

#include "brain/ai_brain.h"
#include "brain/smart_ai_state.h"
#include "report/ai_report.h"
#include "routes/fighter_fields.h"
#include "talvok/game_state/game_state.h"

namespace talvok {

using namespace fighter_field;

void write_ai_log_header(std::FILE* file) {
  // The columns follow the argument order in write_ai_log_line; change both together.
  std::fputs("frame,slot,buttons,phase,flags,opponent_phase,spirit,action,opponent_action,why,spirit_max\n", file);
}

void write_ai_log_line(std::FILE* file, const kelprun::GuestMemory& memory, kelprun::u64 frame, const AiBrain& brain,
                       kelprun::u32 word, kelprun::u32 opponent) {
  const kelprun::u32 f = brain.fighter;
  // The reason is written without quotes, so a comma in it would shift the last column.
  std::fprintf(file, "%llu,%u,%08X,%08X,%08X,%08X,%.2f,%X,%X,%s,%.2f\n", static_cast<unsigned long long>(frame),
               brain.slot, word, fighter_word(memory, f, kPhase), fighter_word(memory, f, kActionFlags),
               fighter_word(memory, opponent, kPhase), static_cast<double>(fighter_float(memory, f, kSpirit)),
               fighter_word(memory, f, kAction), fighter_word(memory, opponent, kAction), brain.why.c_str(),
               static_cast<double>(fighter_float(memory, f, kSpiritMax)));
}

void trace_fighter(SmartAiState& s, const kelprun::GuestMemory& memory, kelprun::u32 slot, kelprun::u32 fighter,
                   kelprun::i32 cpu_flag, bool in_play) {
  if (!s.trace || s.traced_fighter[slot] == fighter) return;
  s.traced_fighter[slot] = fighter;
  std::printf("[smart-ai] fighter slot %u object %x: human/CPU flag %d, in play %d, mode %u\n", slot, fighter, cpu_flag,
              in_play ? 1 : 0, game_mode_word(memory));
}

}  // namespace talvok
