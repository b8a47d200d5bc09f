/*
 * Reports a match as text and counts the partner switches that go into it. Decision::tag stores
 * the pressing fighter and the frame for its side in s.match, and the watch then looks each frame
 * for that fighter leaving the field. The battle's end prints the sums and drops the brains. In
 * the per-side arrays index 0 is the player side and 1 the CPU side.
 */
#include <cstdio>
#include <sstream>

#include "brain/ai_tiers.h"
#include "brain/smart_ai_state.h"
#include "report/ai_report.h"
#include "routes/fighter_fields.h"

namespace talvok {

std::string ai_match_stats_text(const SmartAiState& s, const std::string& text) {
  const MatchStats& m = s.match;
  std::ostringstream out;
  out << "[smart-ai] " << text << " (" << ai_tier_entry(shown_tier(s)).name << "): player side took "
      << m.damage_taken[0] << " damage, CPU side took " << m.damage_taken[1] << "; frames guarding: player side "
      << m.guarding_frames[0] << ", CPU side " << m.guarding_frames[1] << "; tag presses " << m.tag_presses[0] << "/"
      << m.tag_presses[1] << ", switches seen " << m.switches_seen[0] << "/" << m.switches_seen[1] << "\n";
  for (const AiBrain& brain : s.brains) {
    const AiStats& a = brain.stats;
    // A brain that has observed no tick has nothing to report.
    if (a.ticks == 0) continue;
    out << "[smart-ai] slot " << brain.slot << ": " << a.ticks << " ticks, " << a.guards << " guards, " << a.sidesteps
        << " sidesteps (" << a.sidesteps_seen << " seen, " << a.evades << " evades, " << a.punished << " punished), "
        << a.punishes << " punishes, " << a.routes << " routes (" << a.confirmed << " confirmed, " << a.blocked
        << " blocked, " << a.whiffed << " whiffed, " << a.dropped << " dropped), " << a.special_enders
        << " special enders (" << a.special_enders_out << " came out), " << a.spirit_arts << " spirit arts ("
        << a.spirit_arts_out << " came out), " << a.strings << " strings, " << a.frame_traps << " frame traps, "
        << a.respects << " respects (plus " << a.plus << ", minus " << a.minus << "), " << a.anti_airs << " anti-airs, "
        << a.power_ups << " power ups, " << a.ruzi_bursts << " Ruzi Bursts (" << a.ruzi_bursts_seen << " seen), "
        << a.burst_cancels << " burst cancels (" << a.burst_cancels_seen << " seen), " << a.tag_presses
        << " tag presses, " << a.ghosts << " ghosts, " << a.charges << " charges; its hits: " << a.runs << " runs, "
        << a.hits << " hits, " << a.runs_of_3 << " of 3+ hits, longest " << a.longest << "; " << a.ticks_blocking
        << " ticks blocking, " << a.ticks_hit << " ticks hit; reach " << brain.own_reach << ", opponent's "
        << brain.opponent_reach << "\n";
  }
  return out.str();
}

void print_ai_match_stats(const SmartAiState& s, const std::string& text) {
  std::fputs(ai_match_stats_text(s, text).c_str(), stdout);
}

// battle_on lets one call print and later ones pass, while the brains are cleared either way. The
// print has to come first because its text reads s.brains.
void smart_ai_battle_over(SmartAiState& s) {
  if (s.battle_on) {
    s.battle_on = false;
    print_ai_match_stats(s, "battle over");
  }
  s.brains.clear();
}

// A watch lapses after 180 * scale frames or when the object can no longer be read; seeing the
// fighter off the field counts a switch and ends it too. At scale 2 a press in frame 1000 is
// watched through frame 1360.
void watch_partner_switches(SmartAiState& s, const kelprun::GuestMemory& memory, kelprun::u64 frame) {
  MatchStats& m = s.match;
  for (int side = 0; side < 2; ++side) {
    const kelprun::u32 fighter = m.tag_fighter[side];
    // 0 means that no press is waiting for its switch on this side.
    if (fighter == 0) continue;
    if (frame > m.last_tag_frame[side] + static_cast<kelprun::u64>(180 * ai_tick_scale()) ||
        !ai_fighter_readable(memory, fighter)) {
      m.tag_fighter[side] = 0;
    } else if (!fighter_in_play(memory, fighter)) {
      ++m.switches_seen[side];
      m.tag_fighter[side] = 0;
      if (s.trace)
        std::printf("[smart-ai] side %d switched partners (frame %llu)\n", side,
                    static_cast<unsigned long long>(frame));
    }
  }
}

}  // namespace talvok
