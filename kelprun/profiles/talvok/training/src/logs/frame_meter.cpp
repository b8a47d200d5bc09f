/*
 * Classifies both sides' fighters on each update and builds from that a timeline of cells, attack
 * phase counts and the frame advantage. An exchange opens when either side leaves neutral and
 * closes on the first update with both neutral, when the advantage is worked out and a log line
 * written. Counts are in updates, with a rate of 2 per frame at sixty_hz and 1 otherwise. The
 * meter, status and log file are process-wide.
 */
#include "talvok/training/frame_meter.h"

#include <algorithm>

#include "kelprun/guest_memory.h"
#include "talvok/game_state/battle_queries.h"
#include "talvok/game_state/game_state.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u64;

constexpr u32 kAttackFlags = 3268;
constexpr u32 kAttackWord = 3340;
constexpr u32 kActionFlags = 532;
constexpr u32 kStunBits = 0x8100000;
constexpr u32 kGuardBit = 0x20000;
constexpr int kFreshTimelineAfter = 15;  // idle frames (times the rate) that start a new timeline

std::FILE*& meter_log() {
  static std::FILE* file = nullptr;
  return file;
}

MeterState state_of(const kelprun::GuestMemory& memory, u32 fighter) {
  // The attack phase is tested before the action flags, so an attacking fighter counts as
  // attacking even with stun or guard bits set.
  switch (memory.load32(fighter + kAttackFlags)) {
    case 2: return kStartup;
    case 1: return kActive;
    case 4: return kRecovery;
    default: break;
  }
  const u32 flags = memory.load32(fighter + kActionFlags);
  if ((flags & kStunBits) != 0) return kHitStun;
  if ((flags & kGuardBit) != 0) return kGuard;
  return kNeutral;
}

void follow_side(MeterSide& side, MeterState s, u32 attack_word, u64 frame) {
  if (s >= kStartup && s <= kRecovery) {
    // Startup begins a new count after neutral, on another attack word, or once active or recovery
    // updates have been counted, so a repeat of the same attack starts from zero too.
    if (s == kStartup && (!side.was_busy || attack_word != side.attack_word || side.phases[1] != 0 || side.phases[2] != 0)) {
      side.phases = {};
    }
    // The index relies on the attack states being numbered from 1 in the order startup, active,
    // recovery.
    side.phases[s - 1] += 1;
    side.attack_word = attack_word;
    side.attacked = true;
  } else if (s == kHitStun || s == kGuard) {
    side.hit = true;
  }
  if (side.was_busy && s == kNeutral) side.neutral_at = frame;
  side.was_busy = s != kNeutral;
}

void push_cell(FrameMeter& m) {
  if (m.cell_count == kMeterCells) {
    // A full timeline drops its oldest cell on both sides together, so the two rows stay aligned.
    for (MeterSide* side : {&m.player, &m.opponent}) std::rotate(side->cells.begin(), side->cells.begin() + 1, side->cells.end());
    m.cell_count = kMeterCells - 1;
  }
  m.player.cells[m.cell_count] = m.player.cell;
  m.opponent.cells[m.cell_count] = m.opponent.cell;
  m.cell_count += 1;
  m.cell_frames = 0;
}

void log_exchange(const FrameMeter& m, u64 frame) {
  std::FILE* file = meter_log();
  if (file == nullptr) return;
  // Whole division drops a half frame: 7 updates at rate 2 are logged as 3.
  const auto n = [&](int count) { return count / m.rate; };
  const MeterSide& p = m.player;
  const MeterSide& o = m.opponent;
  std::fprintf(file, "%llu,%d,%d,%d,%X,%d,%d,%d,%X,%d,%d,%d,%d,%d\n", static_cast<unsigned long long>(frame),
               n(p.phases[0]), n(p.phases[1]), n(p.phases[2]), p.attack_word, n(o.phases[0]), n(o.phases[1]),
               n(o.phases[2]), o.attack_word, p.hit ? 1 : 0, o.hit ? 1 : 0, m.has_advantage ? 1 : 0, n(m.advantage),
               (p.attacked ? 1 : 0) + (o.attacked ? 2 : 0));
  std::fflush(file);
}

}  // namespace

FrameMeter& frame_meter() {
  static FrameMeter meter;
  return meter;
}

TrainingStatus& training_status() {
  static TrainingStatus status;
  return status;
}

void clear_frame_meter(int rate) {
  FrameMeter& m = frame_meter();
  const bool on = m.on;
  m = FrameMeter{};
  m.on = on;
  m.rate = rate;
}

void reset_training_status() { training_status() = TrainingStatus{}; }

void set_meter_log(std::FILE* file) { meter_log() = file; }

void update_frame_meter(const kelprun::GuestMemory& memory, u64 frame, bool sixty_hz) {
  if (game_paused(memory)) return;
  FrameMeter& m = frame_meter();
  const int rate = sixty_hz ? 2 : 1;
  // Counts taken at different rates cannot be mixed, so a change wipes the meter, timeline
  // included.
  if (rate != m.rate) clear_frame_meter(rate);
  MeterState s[2];
  u32 words[2];
  for (u32 i = 0; i < 2; ++i) {
    const std::optional<u32> fighter = side_fighter_object(memory, i);
    if (!fighter) return;
    s[i] = state_of(memory, *fighter);
    words[i] = memory.load32(*fighter + kAttackWord);
  }
  const bool busy = s[0] != kNeutral || s[1] != kNeutral;
  bool exchange = busy && m.in_exchange;
  if (busy && !m.in_exchange) {
    // A pause of 15 updates at rate 1, or 30 at rate 2, clears the row before the new exchange is
    // drawn.
    if (m.idle >= kFreshTimelineAfter * m.rate) {
      m.player.cells = {};
      m.opponent.cells = {};
      m.cell_count = 0;
    }
    m.in_exchange = true;
    // The phase counts are not cleared here, so the attacked flags tell whether they belong to
    // this exchange.
    m.player.hit = m.opponent.hit = m.player.attacked = m.opponent.attacked = false;
    m.has_advantage = false;
    exchange = true;
  }
  follow_side(m.player, s[0], words[0], frame);
  follow_side(m.opponent, s[1], words[1], frame);
  if (exchange || (m.in_exchange && m.idle < m.rate)) {
    // Within a cell of two updates a busy state replaces neutral, so an action lasting one update
    // still shows.
    if (m.cell_frames == 0 || s[0] != kNeutral) m.player.cell = s[0];
    if (m.cell_frames == 0 || s[1] != kNeutral) m.opponent.cell = s[1];
    m.cell_frames += 1;
    if (m.cell_frames >= m.rate) push_cell(m);
    if (exchange) {
      m.idle = 0;
      return;
    }
  } else if (m.cell_frames != 0) {
    // At rate 2 an exchange can end with a half-filled cell; it is pushed on the next idle update.
    push_cell(m);
  }
  m.idle += 1;
  if (!m.in_exchange) return;
  m.in_exchange = false;
  if (m.player.hit || m.opponent.hit) {
    // Positive means the player was free first: neutral at 100 against the opponent's 104 gives
    // +4.
    m.advantage = static_cast<int>(static_cast<kelprun::i64>(m.opponent.neutral_at) - static_cast<kelprun::i64>(m.player.neutral_at));
    m.has_advantage = true;
  }
  log_exchange(m, frame);
}

}  // namespace talvok
