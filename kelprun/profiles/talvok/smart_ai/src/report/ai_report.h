#pragma once
#include <cstdio>
#include <string>

#include "kelprun/types.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

struct AiBrain;
struct SmartAiState;

// The statistics paragraph: the sides' line, then one line per brain with ticks.
std::string ai_match_stats_text(const SmartAiState& s, const std::string& text);
void print_ai_match_stats(const SmartAiState& s, const std::string& text);

// The battle ended: the paragraph when armed, then every brain forgotten.
void smart_ai_battle_over(SmartAiState& s);

// Each frame: whether a side's tag press was followed by its fighter leaving the field.
void watch_partner_switches(SmartAiState& s, const kelprun::GuestMemory& memory, kelprun::u64 frame);

// The AI log's header and one stored word's line.
void write_ai_log_header(std::FILE* file);
void write_ai_log_line(std::FILE* file, const kelprun::GuestMemory& memory, kelprun::u64 frame, const AiBrain& brain,
                       kelprun::u32 word, kelprun::u32 opponent);

// The trace line of a slot's newly seen object.
void trace_fighter(SmartAiState& s, const kelprun::GuestMemory& memory, kelprun::u32 slot, kelprun::u32 fighter,
                   kelprun::i32 cpu_flag, bool in_play);

}  // namespace talvok
