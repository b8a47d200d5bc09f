/*
 * Replays a recorded match by the rules and gives the words each frame should hold. model_match
 * turns the records' held buttons and knock-out marks into edges and feeds Match one frame at a
 * time; Match goes from fighting to a wait and back, or to over, and hands out a copy of its
 * running state. A fighting frame runs pause, clock, round end, scoring and decision in that
 * order, since the later steps read flags and counts the earlier ones have written.
 */
#include "battle_match_model.h"

#include <bit>

namespace battle_match {

namespace {

constexpr unsigned kRoundActing = 0x1, kMergePads = 0x2, kPauseAllowed = 0x10;
constexpr unsigned kSideWon = 0x1000, kDraw = 0x10000, kTimeOut = 0x20000, kUntouched = 0x40000;
constexpr unsigned kSpecialFinish = 0x800, kRoundMark = 0x10000000;
// Both masks drop bits 0x800 to 0x100000, where the round's result marks lie; the round's mask
// also drops 0x4, 0x800000 and 0x2000000. kRoundActing and kMergePads pass through both.
constexpr unsigned kMatchKept = 0x3FE007FF, kRoundKept = 0x3D6007FB;
constexpr unsigned kWonMark = 0x200, kLostMark = 0x100;
constexpr unsigned kKnockedOut = 0x1000, kTimeOutBlockers = 0x3008000, kStart = 0x8;
constexpr int kRoundsToWin = 2, kTimeOutRounds = 2;
constexpr int kPaused = 15, kResumeDelay = -4;
constexpr unsigned kFlagsCleared = 0x4 | 0x10 | 0x40, kFlagReady = 0x40, kTimersHeld = 0x1;

bool knocked_out(const BattleMatchFighter& f) { return (f.state_flags & kKnockedOut) != 0; }

// The life left in percent as the time-out sums it: truncated, 0 from the maximum on.
int time_out_percent(const BattleMatchFighter& f) {
  if (f.max_life <= 0 || f.damage >= f.max_life) return 0;
  // Truncation can turn a small lead into a tie: 199 and 198 of 200 both give 99, and side 0 then
  // wins.
  return static_cast<int>(static_cast<float>(f.max_life - f.damage) / static_cast<float>(f.max_life) * 100.0f);
}

// The life fraction the winner's record sums, in percent.
int life_percent(const BattleMatchFighter& f) {
  float ratio = 1.0f;
  // An undamaged fighter counts as 100 even with a maximum of 0, where time_out_percent gives 0.
  if (f.damage != 0) {
    ratio = f.max_life <= 0 || f.damage >= f.max_life
                ? 0.0f
                : static_cast<float>(f.max_life - f.damage) / static_cast<float>(f.max_life);
  }
  return static_cast<int>(ratio * 100.0f);
}

// The pause as the battle's pause logic keeps it on fighter 0's pad: START pauses (the
// target 15), START again resumes through four calls of the resume delay.
struct Pause {
  int target = 0;
  int step(bool start) {
    // START is ignored while the count climbs from -4; the step that reaches 0 still answers
    // paused, so the clock moves again on the one after.
    if (target < 0) {
      ++target;
      return kPaused;
    }
    if (target != 0) {
      if (start) target = kResumeDelay;
      return kPaused;
    }
    if (start) target = kPaused;
    return target;
  }
};

class Match {
 public:
  explicit Match(const MatchRules& rules) : rules_(rules) {
    m_.battle_flags = kPauseAllowed;
    m_.rounds_to_win = kRoundsToWin;
    for (ScoreRecord& s : m_.scores) s.words[2] = static_cast<int>(std::bit_cast<unsigned>(1.0f));
    start_round();
  }

  // `knocked_out`: a fighter was beaten in the frame's passes, which holds both sides' timers.
  ModelFrame frame(const BattleMatchFrame& now, bool start_pressed, bool knocked_out) {
    // The mark is set before the phase is looked at, and neither ready_side nor clear_side removes
    // it, so it lasts for the rest of the match.
    if (knocked_out) {
      for (SideResult& side : m_.sides) side.flags |= kTimersHeld;
    }
    // The answers start over each frame, so a paused frame leaves all of them but pause as not
    // asked.
    m_.pause = m_.tick = m_.scored = m_.decided = m_.outcome = kBattleMatchNotAsked;
    m_.round_started = 0;
    switch (phase_) {
      case Phase::kFighting:
        fight(now, start_pressed);
        break;
      case Phase::kBetween:
        // The frame that ends the round sets waited_ to 0, so with 20 the next round starts 20
        // frames later. That frame does not tick, and shows round_ticks 0.
        if (++waited_ < rules_.between_rounds) break;
        start_round();
        m_.round_started = 1;
        break;
      case Phase::kOver:
        break;
    }
    return m_;
  }

 private:
  enum class Phase { kFighting, kBetween, kOver };

  void start_round() {
    m_.round_flags = (m_.round_flags & kRoundKept) | kRoundActing | kMergePads;
    m_.round_ticks = 0;
    m_.battle_flags &= ~kRoundMark;
    m_.time_left = rules_.round_time;
    phase_ = Phase::kFighting;
  }

  // The clock: a tick on every record, the time left down to 0, then the time-out once
  // nothing holds it.
  void tick(const BattleMatchFrame& now) {
    for (ScoreRecord& s : m_.scores) ++s.time;
    // A negative time means no limit and never times out. At 0 the clock stays there while a
    // hit-stop or blocking state holds it, and each later tick tries again.
    if (m_.time_left >= 0) {
      m_.time_left = m_.time_left > 0 ? m_.time_left - 1 : 0;
      bool held = false;
      for (const BattleMatchFighter& f : now.fighters) held = held || f.hit_stop != 0 || (f.s532 & kTimeOutBlockers) != 0;
      if (m_.time_left < 1 && !held) m_.round_flags |= kTimeOut;
    }
    ++m_.round_ticks;
  }

  // The round's end: the time-out's winner by life left (ties to side 0), else the side
  // still standing, a draw when neither is.
  bool round_ended(const BattleMatchFrame& now) {
    // The time-out is tested before the knock-outs: if both fall on one frame, life left decides.
    if ((m_.round_flags & kTimeOut) != 0) {
      const int sums[2] = {time_out_percent(now.fighters[0]), time_out_percent(now.fighters[1])};
      m_.round_flags |= kSideWon << (sums[1] > sums[0] ? 1 : 0);
      return true;
    }
    const bool out[2] = {knocked_out(now.fighters[0]), knocked_out(now.fighters[1])};
    if (!out[0] && !out[1]) return false;
    m_.round_flags |= out[0] && out[1] ? kDraw : kSideWon << (out[0] ? 1 : 0);
    const int side = out[0] && !out[1] ? 1 : 0;
    if (!out[side] && now.fighters[side].damage == 0) m_.round_flags |= kUntouched;
    return true;
  }

  void score(const BattleMatchFrame& now) {
    // Bits 12 to 15 read as 1 for side 0 and 2 for side 1: 0x2000 >> 12 is 2. A draw leaves them 0
    // and scores nothing.
    const unsigned winners = (m_.round_flags >> 12) & 0xF;
    if (winners != 1 && winners != 2) return;
    const int s = winners == 1 ? 0 : 1;
    SideResult& won = m_.sides[s];
    won.life_percent_sum += life_percent(now.fighters[s]);
    for (SideResult& side : m_.sides) side.round_ticks_total += m_.round_ticks;
    if ((m_.round_flags & kUntouched) != 0) ++m_.sides[0].untouched_wins[s];
    const bool time_out = (m_.round_flags & kTimeOut) != 0;
    if ((m_.round_flags & kSpecialFinish) != 0) {
      ++won.special_wins;
    } else if (!time_out) {
      ++won.wins_in_time;
    }
    ++won.rounds_won;
    // A time-out sets the count to 2 at once, enough to decide the match, while the side record
    // above gains one round.
    m_.rounds_won[s] = time_out ? kTimeOutRounds : m_.rounds_won[s] + 1;
  }

  int decide() {
    unsigned sides = 0;
    for (int s = 0; s < 2; ++s) {
      if (m_.rounds_won[s] >= m_.rounds_to_win) sides |= kSideWon << s;
    }
    if (sides == 0) {
      ++m_.unfinished_rounds;
      return 0;
    }
    // The time-out bit is saved first because kMatchKept clears it.
    const unsigned time_out = m_.round_flags & kTimeOut;
    m_.round_flags &= kMatchKept;
    m_.round_flags |= sides == (kSideWon | kSideWon << 1) ? kDraw : sides | time_out;
    return 1;
  }

  void ready_side(int s) {
    SideResult& r = m_.sides[s];
    r.state = 1;
    r.score_copies[0] = 0;
    m_.scores[s].score = 0;
    r.timer = 0;
    r.variant = 0;
    r.flags &= ~kFlagReady;
  }

  // The score's words[2] keeps its 1.0 bits, and the rounds in m_.rounds_won survive, unlike those
  // in the side record.
  void clear_side(int s) {
    SideResult& r = m_.sides[s];
    r.state = 0;
    r.timer = 0;
    r.character = -1;
    r.result_word = -1;
    r.variant = 0;
    r.score_copies[0] = r.score_copies[1] = r.score_copies[2] = 0;
    r.life_percent_sum = r.round_ticks_total = 0;
    r.untouched_wins[0] = r.untouched_wins[1] = 0;
    r.rounds_won = 0;
    ScoreRecord& score = m_.scores[s];
    score.score = score.time = score.wins = score.words[0] = 0;
    r.flags &= ~kFlagsCleared;
  }

  // The winner's mark and the versus battle's code: 2 with both sides ready again for side
  // 0's win, 3 with both cleared for side 1's.
  int outcome() {
    m_.round_flags &= ~kRoundActing;
    const bool side0 = (m_.round_flags & kSideWon) != 0, side1 = (m_.round_flags & (kSideWon << 1)) != 0;
    if (side0) m_.battle_flags |= kWonMark;
    if (side1) m_.battle_flags |= kLostMark;
    if (side0) {
      for (int s = 0; s < 2; ++s) ready_side(s);
      return 2;
    }
    if (side1) {
      for (int s = 0; s < 2; ++s) clear_side(s);
      return 3;
    }
    return 0;
  }

  void fight(const BattleMatchFrame& now, bool start_pressed) {
    m_.pause = pause_.step(start_pressed);
    if (m_.pause != 0) return;
    tick(now);
    m_.tick = round_ended(now) ? 1 : 0;
    if (m_.tick == 0) return;
    score(now);
    m_.scored = 0;
    m_.decided = decide();
    if (m_.decided != 0) {
      m_.outcome = outcome();
      phase_ = Phase::kOver;
      return;
    }
    m_.round_flags &= ~kRoundActing;
    phase_ = Phase::kBetween;
    waited_ = 0;
  }

  MatchRules rules_;
  ModelFrame m_;
  Pause pause_;
  Phase phase_ = Phase::kFighting;
  int waited_ = 0;
};

}  // namespace

std::vector<ModelFrame> model_match(const std::vector<BattleMatchFrame>& run, const MatchRules& rules) {
  Match match(rules);
  std::vector<ModelFrame> out;
  unsigned held_before = 0;
  bool out_before[2] = {};
  for (const BattleMatchFrame& now : run) {
    const unsigned held = now.fighters[0].pad_buttons;
    bool beaten = false;
    for (int i = 0; i < 2; ++i) {
      // out_before follows each fighter down and up again, so a knock-out in a later round counts
      // as new.
      const bool out_now = knocked_out(now.fighters[i]);
      beaten = beaten || (out_now && !out_before[i]);
      out_before[i] = out_now;
    }
    // A button held over several frames gives one press, on its first frame.
    out.push_back(match.frame(now, (held & ~held_before & kStart) != 0, beaten));
    held_before = held;
  }
  return out;
}

}  // namespace battle_match
