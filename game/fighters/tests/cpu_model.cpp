/*
 * Predicts the computer player's pad, flags and counters one frame at a time from the two
 * fighters' scene records. In step, the situation pass updates counters and queues plans from the
 * behaviour's candidates, commit may adopt one, and handshake turns that into a start or end
 * answer. The defence then either takes the pad or leaves it to the current plan. Every random
 * draw comes from one generator whose seed frame exports, so the number and order of draws are
 * part of the result.
 */
#include "cpu_model.h"

#include <algorithm>
#include <cmath>

namespace fighters_test {

namespace {

// The level tables, 16 bytes each by level / 16.
constexpr uint8_t kRollTable[16] = {144, 144, 148, 148, 152, 152, 155, 155, 160, 176, 192, 224, 255, 255, 255, 255};
constexpr uint8_t kRollMode5Table[16] = {4, 4, 8, 8, 20, 20, 32, 32, 40, 40, 56, 56, 68, 68, 128, 240};
// All rows are equal, so the row + 1 and row + 2 lookups both give 255 * 128 = 32640, while the
// plain lookup less 6 gives 31872.
constexpr uint8_t kAttackTable[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
constexpr uint8_t kThreatTable[16] = {2, 4, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 96, 104, 112};
// Table k is drawn against for flag k of kPermissionFlags, so the two arrays must keep the same
// order.
constexpr uint8_t kPermissionTables[3][16] = {
    {0, 0, 0, 0, 4, 5, 8, 16, 20, 22, 24, 26, 27, 28, 30, 31},
    {0, 0, 1, 2, 4, 6, 8, 10, 16, 18, 22, 26, 27, 28, 14, 31},
    {80, 84, 88, 91, 96, 102, 107, 112, 116, 120, 123, 128, 136, 144, 152, 160},
};
constexpr uint32_t kPermissionFlags[3] = {0x800000, 0x1000000, 0x2000000};
constexpr uint32_t kReleased = 0x40000000;

// Only the upper end is limited, which lets callers pass row() + 2 on the last rows. A negative
// row must not reach it.
int32_t at(const uint8_t (&table)[16], int32_t row) { return table[std::min(row, 15)]; }

// A character's reach in hundredths.
float reach(int32_t character) {
  if (character < 0 || character >= 92) return 0.0f;
  if (character == 1 || character == 13 || character == 39) return 225.0f;
  return character == 31 ? 250.0f : 200.0f;
}

// Keeps a threshold within 0 to 32767 after bonuses and penalties. At 0, roll's strict comparison
// fails even for a draw of 0.
int32_t clamp_roll(int32_t t) { return std::clamp(t, 0, 0x7FFF); }

bool own_free(const CpuSceneFighter& f) {
  return (f.s532 & 0x800000) != 0 || f.action == 51 || f.action == 52 || f.action == 53 || f.action == 98 ||
         f.action == 99;
}

float flat_distance(const float* a, const float* b) {
  const float dx = b[0] - a[0], dz = b[2] - a[2];
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

// Holds references only, so a Step must not outlive the two fighter records passed to step.
struct CpuStepModel::Step {
  const CpuSceneFighter& f;
  const CpuSceneFighter& o;
};

CpuStepModel::CpuStepModel(CpuBehaviourModel behaviour, int32_t level, int32_t seed)
    : behaviour_(std::move(behaviour)), level_(level), rand_{seed} {}

// Averages the percentages listed for the set bits among 0 to 5, taking the first entry found for
// each bit and skipping bits without one. Entries of 90 and 101 give 191 / 2 = 95. With nothing
// found the answer is the neutral 100.
int32_t CpuStepModel::lookup(uint32_t bits) const {
  int32_t sum = 0, found = 0;
  for (int32_t j = 0; j < 6; ++j) {
    if ((bits & (1u << j)) == 0) continue;
    for (const auto& entry : behaviour_.six) {
      if (entry[0] != j) continue;
      sum += entry[1], ++found;
      break;
    }
  }
  return found != 0 ? sum / found : 100;
}

// The threshold is the level's base plus a correction that is zero at 100 percent. Row 0 gives
// (144 - 6) * 128 = 17664; at 80 percent the correction is 2457 - 3072 = -615, leaving 17049.
bool CpuStepModel::roll(const CpuCandidateSpec& entry) {
  const int32_t r = rand_.next();
  int32_t t = (at(kRollTable, row()) - 6) * 128 + (lookup(entry.conditions) * 3072 / 100 - 3072);
  if ((entry.conditions & 0x1) != 0) {
    // Five is the neutral count: seven guards add 2048, three take 2048 away.
    if ((flags_ & 0x40) != 0) t += (guard_count_ - 5) * 1024;
    if ((flags_ & 0x8000) != 0) t += (hits_taken_ - 5) * 1024;
  }
  return r < clamp_roll(t);
}

// The opponent attacking and pressing or within reach; its pair's active fighter is itself in
// the scene and it has no companion, so they add nothing; no shot.
bool CpuStepModel::threatened(const Step& s) {
  const uint32_t o532 = s.o.s532;
  bool reaches = own_free(s.f) && (o532 & 0x2000) != 0;
  if (!reaches) {
    const bool window = (s.o.set_state & 0x3) != 0 || (s.o.s540 & 0x80000) != 0 || (s.o.set_option & 0x4) != 0;
    // situation_pass sets volume_distance_ to 0 before the candidates run, so within a step an
    // open window is enough here.
    reaches = window && (volume_distance_ <= 1.75f || flat_ <= 3.0f);
  }
  if ((o532 & 0x2000) == 0 || ((o532 & 0x1C000) == 0 && !reaches)) return false;
  // This answer and the earlier refusals use no draw; adding one would shift every later random
  // result.
  if (s.o.targets_other != 0) return true;
  return rand_.next() <= at(kThreatTable, row()) * 128;
}

bool CpuStepModel::decide_attack(const Step& s) {
  if ((s.f.s532 & 0x2F02000) != 0) {
    flags_ &= ~0x40u;
    return false;
  }
  if ((s.o.s532 & 0x22000) == 0x20000) return false;
  if (!threatened(s)) return false;
  if (current_.id == 2 || (s.f.s540 & 0x20000) != 0) return true;
  if ((flags_ & 0x40) != 0) return false;
  // Drawn before roll makes its own draw, and compared with t only further down. Swapping the two
  // would change both outcomes.
  const int32_t r = rand_.next();
  int32_t t = (at(kAttackTable, row()) - 6) * 128;
  if (flat_ < 0.01f * reach(s.o.character)) t = at(kAttackTable, row() + 1) * 128;
  if (own_free(s.f) || recovery_ > 0 || (s.o.s532 & 0x10000) != 0 || (flags_ & 0x1000) != 0) {
    t = at(kAttackTable, row() + 2) * 128;
  }
  if ((flags_ & 0x10000) != 0) {
    t = 0x7FFF;
  } else if ((flags_ & 0x8000) != 0) {
    t += (hits_taken_ - 5) * 1024;
  }
  // The correction comes after the 0x7FFF case, so that case is not always certain: at 90 percent
  // it ends at 32767 + 2764 - 3072 = 32459.
  t = clamp_roll(t + lookup(0x3) * 3072 / 100 - 3072);
  const bool ahead = s.f.life_ratio - s.o.life_ratio >= 0.8f;
  // The roll stands left of the test for a large life lead so that its draw is made either way.
  // The front entry exists because this runs only while a candidate is being tested.
  if (roll(behaviour_.candidates.front()) && !ahead) {
    flags_ |= 0x800;
    // The attack is refused but 0x800 stays set, which lets react_defend guard instead of
    // releasing the pad.
    if (t < r) return false;
    for (int i = 0; i < 3; ++i) {
      if (rand_.next() <= at(kPermissionTables[i], row()) * 128) {
        flags_ |= kPermissionFlags[i];
      } else {
        flags_ &= ~kPermissionFlags[i];
      }
    }
    return true;
  }
  if ((t < r && (flags_ & 0x10000) == 0) || ahead) {
    flags_ &= ~0x800u;
    return true;
  }
  return false;
}

// The full tests of control style 1, of the kinds a behaviour here lists.
bool CpuStepModel::candidate(const Step& s, const CpuCandidateSpec& entry) {
  switch (entry.kind) {
    case 2: return decide_attack(s);
    case 4: return (s.f.s532 & 0xE00000) != 0;
    case 7: return (s.f.s532 & 0x8) != 0 && (s.f.s532 & 0x100000) == 0;
    // The whole mask must match before roll is reached, so a mismatch costs no draw.
    case 14: return (s.o.s540 & entry.mask) == entry.mask && roll(entry);
    case 16: return (s.o.s532 & entry.mask) == entry.mask && roll(entry);
    default: unmodelled = true; return false;
  }
}

// Delays of 0 or 1 pass unchanged and without a draw. Longer ones shrink with level but stay at
// least 1: 30 frames at row 3 with a draw of 10 become 30 - 16 = 14.
int32_t CpuStepModel::plan_delay(int32_t frames) {
  if (frames <= 1) return frames;
  return std::max(1, frames - (row() * 2 + rand_.range(0, 16)));
}

// Returns the urgent state for the next candidate. An entry that is dropped, or whose id is
// already queued, passes it through unchanged and sets no delay.
bool CpuStepModel::push(const CpuCandidateSpec& entry, bool urgent) {
  if ((flags_ & 0x1) != 0 || queue_.size() >= 16) return urgent;
  const CpuPlanModel r{entry.plan_flags, entry.plan_priority, entry.plan_id};
  for (CpuPlanModel& q : queue_) {
    if (q.id != r.id) continue;
    if ((r.flags & 0x8) != 0) {
      q.flags |= 0x8;
    } else if ((r.flags & 0x10) != 0) {
      q.flags |= 0x10;
    } else {
      q.priority = std::max(q.priority, r.priority);
    }
    return urgent;
  }
  queue_.push_back(r);
  // An urgent plan cancels any pending delay, and the true it returns keeps later entries of the
  // same pass from starting a new one.
  if ((r.flags & 0x18) != 0) {
    plan_flags_ &= ~0x10u;
    delay_priority_ = delay_ = 0;
    return true;
  }
  if (urgent) return urgent;
  const int32_t d = plan_delay(entry.delay);
  if (d != 0) {
    plan_flags_ |= 0x10;
    // The delay of the highest priority wins; on equal priority the earlier one stays.
    if (delay_ == 0 || delay_priority_ < entry.priority) delay_priority_ = entry.priority, delay_ = d;
  }
  return urgent;
}

int32_t CpuStepModel::choose() const {
  const bool event = (plan_flags_ & 0x1) != 0, valid = (current_.flags & 0x1) != 0;
  const bool only_urgent = valid && (current_.flags & 0x100) != 0;
  // After an end event the current plan no longer sets the bar, so even priority 0 can win.
  int32_t bar = valid && !event ? current_.priority : -1, chosen = -1;
  for (size_t i = 0; i < queue_.size(); ++i) {
    const CpuPlanModel& q = queue_[i];
    const bool eligible = only_urgent ? (q.flags & 0x8) != 0 : (q.flags & 0x18) != 0 || q.priority > bar;
    // The strict comparison favours the earlier of equals: priorities 3, 5, 5 choose index 1. A
    // plan let in by 0x18 also resets the bar to its own priority, so it can lower it for those
    // behind it.
    if (eligible && (event || (q.id != current_.id && q.id != 255))) chosen = static_cast<int32_t>(i), bar = q.priority;
  }
  return chosen;
}

void CpuStepModel::adopt(int32_t index) {
  const CpuPlanModel q = queue_[static_cast<size_t>(index)];
  // A repeat of the current id changes nothing, so after an end event handshake still finds 0x2
  // set and ends the plan.
  if (q.id == current_.id) return;
  previous_ = current_;
  current_ = q;
  current_.flags |= 0x1;
  // Setting 0x1 with 0x2 cleared is what handshake reads as a start.
  plan_flags_ = (plan_flags_ & ~0x66u) | 0x5u;
  if ((q.flags & 0x4) != 0) {
    plan_flags_ |= 0x40;
  } else if ((q.flags & 0x2) != 0) {
    plan_flags_ |= 0x20;
  }
  register2_ = q.id;
}

void CpuStepModel::commit() {
  plan_flags_ &= ~0x8u;
  // The queue is kept, not cleared, while 0x20 is set; handshake removes that bit when the plan
  // ends.
  if ((plan_flags_ & 0x20) != 0) return;
  if ((plan_flags_ & 0x10) != 0) {
    if (delay_ != 0) {
      // A delay of 3 holds the queue for two frames and lets the third choose.
      if (--delay_ > 0) return;
    } else {
      plan_flags_ &= ~0x10u;
      delay_priority_ = 0;
    }
  }
  if (!queue_.empty()) {
    if ((plan_flags_ & 0x40) == 0) {
      const int32_t i = choose();
      if (i >= 0) adopt(i);
    }
    // Plans that were not chosen are discarded too, also when 0x40 forbids choosing.
    queue_.clear();
  }
  ++plan_idle_;
}

// Answers 1 when a plan starts, -1 when it ends and 0 otherwise. Bit 0x2 remembers that the start
// was answered, so the next 0x1 means the end.
int32_t CpuStepModel::handshake() {
  int32_t answer = 0;
  if ((plan_flags_ & 0x1) != 0) {
    if ((plan_flags_ & 0x2) != 0) {
      plan_flags_ = (plan_flags_ & ~0x66u) | 0x8u;
      previous_ = current_;
      current_ = CpuPlanModel{};
      answer = -1;
    } else {
      plan_flags_ |= 0x2;
      answer = 1;
    }
    plan_flags_ &= ~0x1u;
  }
  register21_ = answer;
  return answer;
}

void CpuStepModel::pad_reset() {
  buttons_ = kReleased;
  held_ = 0, held_frames_ = 0, wait_ = 0, sub_state_ = 0;
}

void CpuStepModel::situation_pass(const CpuSceneFighter& f, const CpuSceneFighter& o) {
  const Step s{f, o};
  if ((flags_ & 0x80000000u) == 0) flags_ = (flags_ | 0x80000000u) & ~0x182F03u;
  // The counters' ranges, the frame cycles.
  standing_ = std::clamp(standing_, 0, 500), crouching_ = std::clamp(crouching_, 0, 500);
  // The limits are applied before this frame's increments, so an exported counter can exceed its
  // range until the next pass.
  guards_and_attacks_ = std::clamp(guards_and_attacks_, 0, 1000);
  recovery_ = std::clamp(recovery_, 0, 9999), plan_idle_ = std::clamp(plan_idle_, 0, 9999);
  cycle_a_ = (cycle_a_ + 1) % 31, cycle_b_ = (cycle_b_ + 1) % 31, cycle_c_ = (cycle_c_ + 1) % 91;
  // The fighter itself.
  const int32_t n = 16 / (level_ / 16 + 1);
  if ((f.s540 & 0x200) != 0) {
    ++hits_taken_;
    guard_count_ = 0;
    flags_ &= ~0x60u;
    pad_reset();
    // Higher levels reach these marks sooner: at level 0 n is 16 and the first needs more than 80
    // hits, at level 128 n is 1 and it needs more than 5.
    if (hits_taken_ > 5 * n) flags_ |= 0x8000;
    if (hits_taken_ > 10 * n) flags_ |= 0x10000;
  }
  if ((f.s532 & 0x720000) == 0 && (o.s532 & 0x2000) == 0) guard_count_ = 0;
  // Counting down before the reset makes recovery_ read 15 while the fighter is free and 14 on the
  // first frame after.
  if (recovery_ > 0) --recovery_;
  if (own_free(f)) recovery_ = 15;
  if ((f.s532 & 0x2000000) == 0) flags_ &= ~0x20000000u;
  // The opponent's moves in their windows.
  if (cycle_b_ == 0) {
    if (moves_a_ < 3) flags_ &= ~0x40000u;
    moves_a_ = 0;
  }
  if (cycle_c_ == 0) {
    if (moves_b_ < 4) flags_ &= ~0x4000000u;
    moves_b_ = 0;
  }
  if ((o.s540 & 0x80000) != 0) {
    // 0x20000 latches the move, so one that lasts several frames is counted once.
    if ((flags_ & 0x20000) == 0) {
      flags_ |= 0x20000;
      moves_a_ += o.action == 144 || o.action == 147 ? 1 : 0;
      moves_b_ += o.action == 145 || o.action == 148 ? 1 : 0;
    }
  } else {
    flags_ &= ~0x20000u;
  }
  if (moves_a_ >= 3) flags_ |= 0x40000;
  if (moves_b_ >= 3) flags_ |= 0x4000000;
  // Its guards, attacks and hits.
  if ((o.s540 & 0x800) != 0) {
    ((o.s532 & 0x6) != 0 ? crouching_ : standing_) += 1;
    ++guards_and_attacks_, ++attack_count_;
    flags_ &= ~0x4040000u;
  }
  if (o.action != 55) flags_ &= ~0x200000u;
  if ((o.s532 & 0x20000) != 0 && o.action == 55 && (flags_ & 0x200000) == 0) {
    ++guards_and_attacks_, ++attack_count_;
    flags_ |= 0x200000;
  }
  if ((o.s540 & 0x200) != 0) {
    // Placed after the fighter's own hit handling, so when both are hit in one frame the counts
    // still end at zero.
    hits_taken_ = guard_count_ = attack_count_ = 0;
    flags_ &= ~0x405C000u;
  }
  if (attack_count_ >= 5) flags_ |= 0x4000;
  if ((o.s560 & 0x20) != 0) ++frames_0x20_;
  // The distances to it.
  flags_ &= ~0x180000u;
  const float d = flat_distance(f.position, o.position);
  // flat_ still holds the previous frame's distance here, so it must be stored after this test. An
  // unchanged distance counts as not closer.
  flags_ |= d >= flat_ ? 0x100000u : 0x80000u;
  flat_ = d;
  const float dx = o.position[0] - f.position[0], dy = o.position[1] - f.position[1], dz = o.position[2] - f.position[2];
  distance_ = std::sqrt(dx * dx + dy * dy + dz * dz);
  // No shot comes (so the nearest is not closer) and no attack volume is measured.
  flags_ = (flags_ & ~0x403000u) | 0x2000u;
  shot_distance_ = volume_distance_ = 0.0f;
  // Held buttons.
  if ((f.s532 & 0x100000) != 0) {
    buttons_ = 0, held_ = 0, held_frames_ = 0;
  } else if (held_frames_ > 0) {
    buttons_ |= held_;
    if (--held_frames_ == 0) buttons_ = 0, held_ = 0;
  }
  // The candidates.
  bool urgent = false;
  // Candidate order matters, both for the draws made and because urgent carries from one entry to
  // the next.
  for (const CpuCandidateSpec& entry : behaviour_.candidates) {
    if (candidate(s, entry)) urgent = push(entry, urgent);
  }
}

void CpuStepModel::guard_patience(const Step& s) {
  const int32_t scale = std::min(level_ / 16 + 1, 16);
  allowance_ = 10 * scale / 16;
  if ((s.f.s540 & 0x900) != 0x900) return;
  ++guard_count_;
  if (scale >= 13 || (flags_ & 0x10) == 0) return;
  if ((flags_ & 0x20) != 0) {
    // Level 64 has scale 5 and allowance 3. The fourth guard sets 0x20, and the fifth gives 108 *
    // (5 - 3) = 216 as the limit for the draw.
    const int32_t t = static_cast<int32_t>(64.0f * (2.0f - static_cast<float>(scale) / 16.0f)) * (guard_count_ - allowance_);
    impatience_ = std::clamp(t, 0, 255);
    if (rand_.range(0, 256) <= impatience_) flags_ &= ~0x800u;
  } else if (allowance_ < guard_count_) {
    flags_ |= 0x20;
  }
}

bool CpuStepModel::counter_a(const Step& s) {
  const uint32_t o532 = s.o.s532;
  const float delay = s.o.set_start_delay;
  if ((s.f.s532 & 0x20000) != 0 || level_ < 128 || (flags_ & 0x8000000) == 0 || guard_count_ == 0 ||
      (o532 & 0x2000) == 0 || (o532 & 0x1010000) != 0 || (s.o.s540 & 0x30000) != 0 || !(delay > 0.0f && delay < 3.0f) ||
      flat_ > 0.01f * (100.0f + reach(s.o.character)) || (s.f.s552 & 0x400000) != 0 || s.f.gauge < 0.6f) {
    return false;
  }
  buttons_ |= 0x80;
  // Either counter uses up both the 0x800000 and 0x1000000 permissions, so another needs
  // decide_attack to grant them again.
  flags_ &= ~0x9800000u;
  return true;
}

bool CpuStepModel::counter_b(const Step& s) {
  // Requires the 0x20000 state that counter_a refuses, so at most one of the two can apply in a
  // frame.
  if ((s.f.s532 & 0x20000) == 0 || level_ < 128 || (flags_ & 0x1000000) == 0 || s.f.gauge < 1.0f || flat_ > 2.5f) {
    return false;
  }
  buttons_ |= 0x68;
  flags_ &= ~0x9800000u;
  return true;
}

// Without a shot the guard is needed only against a pressing attack: while the fighter is free
// or recovering, or when the attack's window is open.
bool CpuStepModel::guard_needed(const Step& s) const {
  const bool pressing = (s.o.s532 & 0x10000) != 0;
  return pressing && (own_free(s.f) || recovery_ > 0 || (s.o.set_state & 0x2) != 0);
}

void CpuStepModel::guard_input(const Step& s) {
  // Runs ahead of the early return so that guards are counted even when nothing is pressed. If it
  // clears 0x800, that shows from the next frame, as react_defend has already tested the flag.
  guard_patience(s);
  const bool g = guard_needed(s);
  if ((s.o.s532 & 0x2000) == 0 && !g) return;
  const bool window = (s.o.set_state & 0x3) != 0 || ((s.o.set_state & 0x4) != 0 && s.o.set_ended_time <= 15.0f) ||
                      (s.o.s532 & 0x8000) != 0 || g;
  const float v = volume_distance_;
  const bool near = flat_ <= 0.01f * (100.0f + reach(s.o.character)) || (v > 0.0f && v <= 2.5f) || g;
  if (window && near) buttons_ |= 0x4;
}

// Answers 1 when the defence owns the pad, which keeps step from playing the plan, and 0 when the
// plan may add its buttons. The pad is emptied first, so nothing from earlier frames remains.
int32_t CpuStepModel::react_defend(const Step& s) {
  buttons_ = 0;
  const uint32_t o532 = s.o.s532, state = s.o.set_state, option = s.o.set_option;
  const bool g = guard_needed(s);
  if (!g) {
    bool guard = false;
    if (threatened(s)) {
      guard = true;
      if ((o532 & 0x2000) != 0 && (state & 0x4) != 0 && (flags_ & 0x400000) == 0 && (option & 0x1) == 0 &&
          s.f.guard_stun <= 0) {
        if ((option & 0x4) != 0) {
          unmodelled = true;  // the opponent's motion records decide
        } else if ((s.o.s540 & 0x80000) == 0) {
          guard = false;
        }
      }
      if ((s.o.s540 & 0x10000) != 0) guard = false;
    }
    if ((flags_ & 0x4040000) != 0 && flat_ >= 1.25f) guard = false;
    if (!guard) {
      // The answer is not needed: a counter's buttons stay on the pad and the plan still plays.
      if ((s.f.s532 & 0x20000) != 0) counter_b(s);
      if ((o532 & 0x2000) != 0 && ((state & 0x3) != 0 || (state & 0x4) == 0 || (option & 0x1) != 0)) flags_ &= ~0x2000000u;
      return 0;
    }
  }
  const bool attacking = (o532 & 0x22000) == 0x2000 || (option & 0x1) != 0 || g;
  const bool close = (o532 & 0x10000) == 0 || g || (flags_ & 0x400000) != 0 || flat_ < 2.0f;
  if (!attacking || !close) return 0;
  if ((flags_ & 0x800) == 0) {
    buttons_ = kReleased;
    return 1;
  }
  guard_input(s);
  if ((s.f.s532 & 0x20000) != 0) return counter_b(s) ? 0 : 1;
  return counter_a(s) ? 0 : 1;
}

// The wait counter is shared: a hold presses its buttons while it counts and ends on the
// held buttons; a wait's plan presses its buttons every frame.
void CpuStepModel::play_plan() {
  for (const CpuPlanInput& p : behaviour_.plans) {
    if (p.id != current_.id) continue;
    if (!p.hold) buttons_ |= p.buttons;
    // The extra one offsets the decrement below: 3 frames count 4, 3, 2, 1 and end on the fourth
    // call, while 0 frames end on the first.
    if (wait_ == 0) wait_ = p.frames + 1;
    --wait_;
    if (wait_ > 0) {
      if (p.hold) buttons_ |= p.buttons | held_;
      return;
    }
    wait_ = 0;
    if (p.hold) buttons_ = held_;
    // Read by the next frame's commit and handshake as the end event.
    plan_flags_ |= 0x1;
    return;
  }
}

void CpuStepModel::step(const CpuSceneFighter& f, const CpuSceneFighter& o) {
  situation_pass(f, o);
  commit();
  // Must follow commit, so that a plan adopted this frame is answered in the same frame.
  step_ = handshake();
  react_ = react_defend(Step{f, o});
  // While the defence reacts, the plan's wait does not advance.
  if (react_ == 0) play_plan();
}

CpuSceneFrame CpuStepModel::frame() const {
  CpuSceneFrame r{};
  r.buttons = buttons_, r.flags = flags_, r.plan_flags = plan_flags_;
  r.current = current_.word(), r.previous = previous_.word();
  r.seed = rand_.seed, r.level = level_, r.plan_idle = plan_idle_, r.wait = wait_;
  // Taken after commit, so it is above zero only while a delay or 0x20 holds the queue.
  r.queued = static_cast<int32_t>(queue_.size()), r.delay = delay_, r.delay_priority = delay_priority_;
  r.sub_state = sub_state_;
  r.guard_count = guard_count_, r.attack_count = attack_count_, r.hits_taken = hits_taken_;
  r.shot_distance = shot_distance_, r.volume_distance = volume_distance_, r.opponent_flat = flat_, r.opponent_distance = distance_;
  r.guards_standing = standing_, r.guards_crouching = crouching_, r.guards_and_attacks = guards_and_attacks_;
  r.frames_0x20 = frames_0x20_, r.moves_a = moves_a_, r.moves_b = moves_b_;
  r.recovery = recovery_, r.allowance = allowance_, r.impatience = impatience_;
  r.react = react_, r.step = step_, r.register2 = register2_, r.register21 = register21_;
  return r;
}

}  // namespace fighters_test
