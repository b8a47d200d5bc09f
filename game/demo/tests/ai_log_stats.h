#pragma once
// The smart AI's statistics line of a brain as its AI log and trace tell it: the counters the
// log shows (ticks, the plans and their enders, the single presses, the watches, the guard and
// hit-stun ticks) are written out; the ones the log cannot show (the guard decisions, the
// route outcomes a continuing decision overwrote, the exchanges, the hit runs and the learned
// reaches) are read from the printed line and must agree with the log where it bounds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "ai_log.h"
#include "ai_plans.h"
#include "routes/route_plan.h"

namespace demo_child {

struct LogCounts {
  uint64_t ticks = 0, punishes = 0, routes = 0, confirmed = 0, special_enders = 0, spirit_arts = 0, strings = 0,
           frame_traps = 0, anti_airs = 0, power_ups = 0, ruzi_bursts = 0, ruzi_bursts_seen = 0, burst_cancels = 0,
           burst_cancels_seen = 0, tag_presses = 0, ghosts = 0, charges = 0, sidesteps = 0, sidesteps_seen = 0,
           ticks_blocking = 0, ticks_hit = 0;
  // Rows that name an outcome (a later decision in the same tick may hide one).
  uint64_t blocked_rows = 0, whiffed_rows = 0, dropped_rows = 0, guard_rows = 0;
};

// How often a text stands in the program's output.
inline uint64_t count_of(const std::string& out, const std::string& text) {
  uint64_t count = 0;
  for (std::size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++count;
  return count;
}

inline int logged_action(const AiLogRow& row) { return static_cast<int>(std::stoul(row.action, nullptr, 16)); }

// Whether the fighter's action became one of `actions` in the `ticks` rows after row i.
inline bool came_within(const std::vector<AiLogRow>& rows, std::size_t i, std::size_t ticks,
                        std::initializer_list<int> actions) {
  for (std::size_t j = i + 1; j < rows.size() && j <= i + ticks; ++j) {
    if (std::find(actions.begin(), actions.end(), logged_action(rows[j])) != actions.end()) return true;
  }
  return false;
}

// The counts of a log at 30 logic frames a second (the watches' ticks unscaled); the ghosts
// are the trace's.
inline LogCounts count_log(const std::vector<AiLogRow>& rows, const std::vector<RebuiltPlan>& plans, int tier,
                           uint64_t ghosts) {
  constexpr std::size_t scale = 1;
  LogCounts c;
  c.ticks = rows.size();
  for (const RebuiltPlan& plan : plans) {
    const std::string& name = plan.logged.name;
    ++c.routes;
    if (name == "punish") ++c.punishes;
    if (name == "string") ++c.strings;
    if (name == "frame trap" || name == "plus: press") ++c.frame_traps;
    if (tier >= 2 && name != "hit confirm" && plan.logged.words.size() >= 2) ++c.confirmed;
    const uint32_t ender = plan.built.ender;
    if (ender != 0 && plan.logged.words.size() == plan.built.words.size()) {
      ++(talvok::is_spirit_art(ender) ? c.spirit_arts : c.special_enders);
    }
  }
  bool power_up = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const AiLogRow& row = rows[i];
    const int action = logged_action(row);
    power_up = power_up || (action >= 386 && action <= 389);
    if ((row.flags & 0x20000) != 0) ++c.ticks_blocking;
    if ((row.flags & 0x08100000) != 0) ++c.ticks_hit;
    const std::string& why = row.why;
    if (why == "anti-air") ++c.anti_airs;
    if (why == "charge") ++c.charges;
    if (why.rfind("tag ", 0) == 0) ++c.tag_presses;
    if (why == "route blocked") ++c.blocked_rows;
    if (why == "route whiffed") ++c.whiffed_rows;
    if (why == "press lost" || why == "route dropped") ++c.dropped_rows;
    if (why == "guard") ++c.guard_rows;
    if (why == "sidestep" || why == "sidestep the rush") {
      ++c.sidesteps;
      if (came_within(rows, i, 8 * scale, {6, 7, 16, 17})) ++c.sidesteps_seen;
    }
    if (why == "ruzi burst") {
      ++c.ruzi_bursts;
      if (came_within(rows, i, 10 * scale, {54})) ++c.ruzi_bursts_seen;
    }
    if (why == "burst cancel") {
      ++c.burst_cancels;
      if (came_within(rows, i, 10 * scale, {54})) ++c.burst_cancels_seen;
    }
  }
  c.power_ups = power_up ? 1 : 0;
  c.ghosts = ghosts;
  return c;
}

// The printed figures the log cannot give, read from the line.
struct UnloggedCounts {
  uint64_t guards = 0, evades = 0, punished = 0, blocked = 0, whiffed = 0, dropped = 0, respects = 0, plus = 0,
           minus = 0, runs = 0, hits = 0, runs_of_3 = 0, longest = 0;
  float own_reach = 0, opponent_reach = 0;
};

// The slot's line in the program's output, matched against the log's counts; the figures the
// log does not give are returned, nothing when the line is not there as the log says.
inline std::optional<UnloggedCounts> match_stats_line(const std::string& out, int slot, const LogCounts& c) {
  const std::string n = "([0-9]+)", f = "([0-9.e+-]+)";
  const auto d = [](uint64_t v) { return std::to_string(v); };
  const std::string line =
      "\\[smart-ai\\] slot " + std::to_string(slot) + ": " + d(c.ticks) + " ticks, " + n + " guards, " + d(c.sidesteps) +
      " sidesteps \\(" + d(c.sidesteps_seen) + " seen, " + n + " evades, " + n + " punished\\), " + d(c.punishes) +
      " punishes, " + d(c.routes) + " routes \\(" + d(c.confirmed) + " confirmed, " + n + " blocked, " + n +
      " whiffed, " + n + " dropped\\), " + d(c.special_enders) + " special enders \\(" + n + " came out\\), " +
      d(c.spirit_arts) + " spirit arts \\(" + n + " came out\\), " + d(c.strings) + " strings, " + d(c.frame_traps) +
      " frame traps, " + n + " respects \\(plus " + n + ", minus " + n + "\\), " + d(c.anti_airs) + " anti-airs, " +
      d(c.power_ups) + " power ups, " + d(c.ruzi_bursts) + " Ruzi Bursts \\(" + d(c.ruzi_bursts_seen) + " seen\\), " +
      d(c.burst_cancels) + " burst cancels \\(" + d(c.burst_cancels_seen) + " seen\\), " + d(c.tag_presses) +
      " tag presses, " + d(c.ghosts) + " ghosts, " + d(c.charges) + " charges; its hits: " + n + " runs, " + n +
      " hits, " + n + " of 3\\+ hits, longest " + n + "; " + d(c.ticks_blocking) + " ticks blocking, " +
      d(c.ticks_hit) + " ticks hit; reach " + f + ", opponent's " + f + "\n";
  std::smatch m;
  if (!std::regex_search(out, m, std::regex(line))) {
    ADD_FAILURE() << "expected the line\n" << line << "\nin\n" << out;
    return std::nullopt;
  }
  const auto u = [&](int i) { return static_cast<uint64_t>(std::stoull(m[i])); };
  UnloggedCounts x{u(1), u(2), u(3), u(4), u(5), u(6), u(9), u(10), u(11), u(12), u(13), u(14), u(15),
                   std::stof(m[16]), std::stof(m[17])};
  // The enders that came out are at most those pressed.
  EXPECT_LE(u(7), c.special_enders);
  EXPECT_LE(u(8), c.spirit_arts);
  return x;
}

// The paragraph's first line: the sides' tag presses are the log's (the player side has no
// brain here) and the switches the trace's; the damage and guard figures are the frame step's.
inline bool has_sides_line(const std::string& out, const std::string& text, const std::string& tier,
                           const LogCounts& c) {
  const auto seen = [&](int side) {
    return std::to_string(count_of(out, "[smart-ai] side " + std::to_string(side) + " switched partners"));
  };
  const std::regex line("\\[smart-ai\\] " + text + " \\(" + tier +
                        "\\): player side took [0-9]+ damage, CPU side took [0-9]+; frames guarding: player side "
                        "[0-9]+, CPU side [0-9]+; tag presses 0/" +
                        std::to_string(c.tag_presses) + ", switches seen " + seen(0) + "/" + seen(1) + "\n");
  return std::regex_search(out, line);
}

// The unlogged figures agree with the log where it bounds them.
inline void expect_bounded_by_log(const UnloggedCounts& x, const LogCounts& c) {
  EXPECT_TRUE(c.guard_rows == 0 || x.guards > 0) << "guard rows without a guard decision";
  EXPECT_GE(x.blocked, c.blocked_rows);
  EXPECT_GE(x.whiffed, c.whiffed_rows);
  EXPECT_GE(x.dropped, c.dropped_rows);
  EXPECT_LE(x.blocked + x.whiffed + x.dropped, c.routes) << "one outcome a route";
  EXPECT_LE(x.evades, c.sidesteps);
  EXPECT_LE(x.punished, std::min(x.evades, c.punishes));
  EXPECT_LE(x.runs_of_3, x.runs);
  EXPECT_LE(x.runs, x.hits);
  EXPECT_LE(x.longest, x.hits);
  EXPECT_EQ(x.longest >= 3, x.runs_of_3 > 0);
  for (const float reach : {x.own_reach, x.opponent_reach}) {
    EXPECT_GE(reach, 0.5f);
    EXPECT_LE(reach, 3.5f);
  }
}

}  // namespace demo_child
