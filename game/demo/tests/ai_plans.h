#pragma once
// The route plans of an AI log rebuilt from the brain's own generator and route builder: the
// brain's seed comes from its slot and fighter object (the trace's line), and each plan the log
// pressed must be what the builder makes from a state of that generator's stream, taken in order
// (one plan's draws after the last one's), behind the roll that starts a plan of its name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "ai_log.h"
#include "brain/ai_brain.h"
#include "brain/ai_tiers.h"
#include "routes/route_plan.h"

namespace demo_child {

// A plan as the log shows it: its name, the rows of its first and last presses and its words.
struct LoggedPlan {
  std::string name;
  std::size_t first_row = 0;
  std::vector<uint32_t> words;
  std::size_t last_row = 0;
};

inline bool is_route_name(const std::string& why) {
  return why == "string" || why == "punish" || why == "frame trap" || why == "plus: press" || why == "hit confirm";
}

// A route's special ender (0x50, 0x48 or 0x42) comes after its steps (at most two, string
// steps or the low opener) once the last one hit, and may wait out its recovery: pressed while
// free, it carries on the plan before it while that plan has only such steps. 0x42 also opens
// plans, so it carries on only when the hit shows: the gauge rose from the plan's last press
// (a share of the damage dealt) or is full.
inline bool carries_on(const LoggedPlan& plan, const std::vector<AiLogRow>& rows, std::size_t i) {
  const uint32_t word = rows[i].buttons;
  if (word != 0x50 && word != 0x48 && word != 0x42) return false;
  if (plan.words.empty() || plan.words.size() > 2) return false;
  if (!std::all_of(plan.words.begin(), plan.words.end(), [](uint32_t w) { return w == 0x80 || w == 0x42; })) return false;
  return word != 0x42 || rows[i].spirit > rows[plan.last_row].spirit || rows[i].spirit >= 2.99f;
}

// The plans the log's routes pressed: a press row is one whose reason is a route's name. A
// route presses on while its last press is out or recovering; a new one starts only with the
// fighter free (phase 0, an action below 48), so such a press begins a plan unless it is the
// open plan's ender, as does a press after a row that gives another reason.
inline std::vector<LoggedPlan> logged_press_runs(const std::vector<AiLogRow>& rows) {
  std::vector<LoggedPlan> runs;
  bool open = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const AiLogRow& row = rows[i];
    if (row.why.empty()) continue;
    if (!is_route_name(row.why)) {
      open = false;
      continue;
    }
    const bool free = row.phase == 0 && std::stoul(row.action, nullptr, 16) < 48;
    if (!open || runs.back().name != row.why || (free && !carries_on(runs.back(), rows, i))) {
      runs.push_back({row.why, i, {}, i});
    }
    open = true;
    runs.back().words.push_back(row.buttons);
    runs.back().last_row = i;
  }
  return runs;
}

// The object the trace names for a slot's CPU fighter in play; nothing without such a line.
inline std::optional<uint32_t> traced_cpu_fighter(const std::string& out, int slot) {
  const std::regex line("\\[smart-ai\\] fighter slot " + std::to_string(slot) +
                        " object ([0-9a-f]+): human/CPU flag ([-0-9]+), in play 1,");
  for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it) {
    if (std::stoi((*it)[2]) != 0) return static_cast<uint32_t>(std::stoul((*it)[1], nullptr, 16));
  }
  return std::nullopt;
}

// The plan a brain in this generator state builds for a route of that name at `tier`, after the
// roll that starts it (and the low-opener roll): its words, and the state its draws leave.
struct BuiltPlan {
  std::vector<uint32_t> words;  // the steps, then the ender when it has one
  uint32_t ender = 0;
  uint32_t state_after = 0;
};

inline std::optional<BuiltPlan> plan_from_state(uint32_t state, const std::string& name, int tier, float spirit) {
  talvok::AiBrain brain;
  brain.rng = state;
  const talvok::AiTierRow& row = talvok::ai_tier_row(tier);
  talvok::RouteRequest request{row.string_length, tier >= 2, false, "", false};
  if (name == "string") {
    if (!talvok::ai_chance(brain, row.string_percent)) return std::nullopt;
    request.low_opener = tier >= 3 && talvok::ai_percent_draw(brain) < 20;
  } else if (name == "punish") {
    if (!talvok::ai_chance(brain, row.punish_percent)) return std::nullopt;
    request.spirit_art_allowed = true;
  } else if (name == "frame trap") {
    if (!talvok::ai_chance(brain, row.frame_trap_percent)) return std::nullopt;
    request.steps = 3;
    request.low_opener = tier >= 4 && talvok::ai_percent_draw(brain) < 30;
  } else if (name == "plus: press") {
    if (!talvok::ai_chance(brain, row.frame_trap_percent)) return std::nullopt;
  } else {  // "hit confirm"
    if (!talvok::ai_chance(brain, row.confirm_percent)) return std::nullopt;
    request.confirm = false;
  }
  talvok::start_ai_route(brain, row, spirit, request);
  BuiltPlan plan{brain.route.steps, brain.route.ender, brain.rng};
  if (brain.route.ender != 0) plan.words.push_back(brain.route.ender);
  return plan;
}

// The log's plans matched to the brain's stream, in order: each plan is built from the first
// state after the last plan's draws that builds its pressed words, or words its route pressed
// before it ended. A press run longer than its plan is that plan and the next of the same name
// begun at once. A failure is reported for a run no state explains.
struct RebuiltPlan {
  LoggedPlan logged;
  BuiltPlan built;
  uint64_t draw = 0;  // the stream position the plan was built from
};

inline std::vector<RebuiltPlan> rebuild_plans(const std::vector<AiLogRow>& rows, uint32_t slot, uint32_t fighter,
                                              int tier) {
  constexpr uint64_t kSearch = 100000;  // draws tried for one plan
  std::vector<RebuiltPlan> plans;
  uint32_t state = talvok::init_ai_brain(slot, fighter).rng;
  uint64_t position = 0;  // draws taken from the stream so far
  const auto step = [&] {
    talvok::AiBrain brain;
    brain.rng = state;
    talvok::ai_draw(brain);
    state = brain.rng;
    ++position;
  };
  for (const LoggedPlan& run : logged_press_runs(rows)) {
    std::size_t from = 0;
    while (from < run.words.size()) {
      std::optional<BuiltPlan> match;
      std::size_t n = 0;
      for (uint64_t tried = 0; tried < kSearch && !match; ++tried) {
        const auto built = plan_from_state(state, run.name, tier, rows[run.first_row].spirit);
        n = 0;
        while (built && n < built->words.size() && from + n < run.words.size() &&
               built->words[n] == run.words[from + n]) {
          ++n;
        }
        if (n > 0 && (n == built->words.size() || from + n == run.words.size())) {
          match = built;
        } else {
          step();
        }
      }
      if (!match) {
        ADD_FAILURE() << "no state of the brain's stream builds the " << run.name << " pressed from log row "
                      << run.first_row + 1 << ": " << ::testing::PrintToString(run.words);
        return plans;
      }
      plans.push_back({{run.name, run.first_row, {run.words.begin() + from, run.words.begin() + from + n}},
                       *match, position});
      from += n;
      while (state != match->state_after) step();
    }
  }
  return plans;
}

}  // namespace demo_child
