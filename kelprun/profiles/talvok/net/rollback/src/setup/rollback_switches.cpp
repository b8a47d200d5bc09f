/*
 * Turns the developer switches into rollback state and prints the closing summaries. The switches
 * are read through a lookup function passed in, and a refused value is logged and leaves its mode
 * off. The network simulation is looked at before the rollback test, so one call turns on one of
 * them at most.
 */
#include <cinttypes>
#include <cstdio>

#include "talvok/rollback/rollback_play.h"
#include "talvok/rollback/rollback_setup.h"
#include "talvok/rollback/rollback_test.h"

namespace talvok {
namespace {

using kelprun::i64;

constexpr i64 kNetsimDelayLimit = 11;  // delays below this
constexpr i64 kTestDepthLimit = 600;
// A byte comparison keeps one RAM copy a frame: 60 frames are about 2 GiB.
constexpr i64 kDiffDepthLimit = 60;

// An empty value counts as unset, so an empty netsim switch still lets the test switch be read.
std::optional<std::string> set_text(const SwitchText& text, const char* name) {
  std::optional<std::string> value = text(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

void read_netsim(NetplayState& state, const std::string& value) {
  long long delay = 0;
  unsigned mask = 0;
  // Both numbers must parse: 3:2 makes slot 1 remote with a delay of 3 ticks. The mask is hex and
  // has four bits, 1 to f.
  if (std::sscanf(value.c_str(), "%lld:%x", &delay, &mask) == 2 && delay >= 0 && delay < kNetsimDelayLimit &&
      mask >= 1 && mask <= 15) {
    state.rollback_on = true;
    state.netsim_delay = static_cast<kelprun::u64>(delay);
    state.remote_mask = mask;
    char line[160];
    std::snprintf(line, sizeof line, "[rollback] netsim: slots %x remote, their inputs %lld ticks late; a snapshot every frame\n",
                  mask, delay);
    *state.log << line;
    return;
  }
  *state.log << "[rollback] TALVOK_DEV_ROLLBACK_NETSIM is <delay ticks>:<slot mask, hex>, delay below "
             << kNetsimDelayLimit << "\n";
}

void read_test(NetplayState& state, const std::string& value, bool diff) {
  long long tick = 0, depth = 0, every = 0;
  const int read = std::sscanf(value.c_str(), "%lld:%lld:%lld", &tick, &depth, &every);
  // The third number is optional: 500:8:100 saves at tick 500, puts the snapshot back 8 frames
  // later and starts again 100 ticks after a run ends.
  if (read < 2 || depth < 0 || depth > kTestDepthLimit) {
    *state.log << "[rollback] TALVOK_DEV_ROLLBACK_TEST is <tick>:<depth>[:<every>]\n";
    return;
  }
  if (diff && depth > kDiffDepthLimit) {
    *state.log << "[rollback] TALVOK_DEV_ROLLBACK_DIFF keeps a RAM copy a frame: a depth over " << kDiffDepthLimit
               << " is refused; the test is off\n";
    return;
  }
  RollbackTestState& t = state.test;
  t.on = true;
  t.diff = diff;
  t.next_tick = tick;
  t.depth = static_cast<kelprun::u64>(depth);
  // Zero or less gives a single run.
  t.every = read >= 3 ? every : 0;
  *state.log << "[rollback] test: a snapshot at replay tick " << tick << ", put back " << depth << " frames later";
  if (t.every >= 1) *state.log << ", every " << t.every << " ticks";
  *state.log << "\n";
}

}  // namespace

void read_rollback_switches(NetplayState& state, const SwitchText& text) {
  if (text("TALVOK_DEV").value_or("") != "1") return;
  if (const std::optional<std::string> netsim = set_text(text, "TALVOK_DEV_ROLLBACK_NETSIM")) {
    read_netsim(state, *netsim);
  } else if (const std::optional<std::string> test = set_text(text, "TALVOK_DEV_ROLLBACK_TEST")) {
    // The diff switch counts as on when it is set at all, even to an empty text.
    read_test(state, *test, text("TALVOK_DEV_ROLLBACK_DIFF").has_value());
  }
}

void rollback_exit_summary(const NetplayState& state, std::ostream& out) {
  if (state.rollback_on) print_rollback_summary(state, out);
  if (state.online && state.exchange_summary) state.exchange_summary(out);
  print_rollback_test_summary(state, out);
}

}  // namespace talvok
