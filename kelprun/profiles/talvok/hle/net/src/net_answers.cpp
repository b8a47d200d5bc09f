/*
 * Answers the guest's network calls from a fixed table unless a hook takes them. install_net binds
 * a handler to each row; answer_net_call then counts the call, offers it to the hook, and
 * otherwise puts the row's result in v0, at times with a notice to the player. One process-wide
 * service holds the counters and hooks, so the frame of the latest call, served by the hook or
 * not, decides when the next notice may appear.
 */
#include "talvok/net/net_answers.h"

#include <cstdio>
#include <string_view>
#include <utility>

#include "kelprun/hle.h"
#include "kelprun/runtime.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok {

using kelprun::AllegrexContext;
using kelprun::Runtime;
using kelprun::u64;

namespace {

struct NetAnswerService {
  NetAnswerState state;
  NetAnswerHooks hooks;
};

NetAnswerService& service() {
  static NetAnswerService instance;
  return instance;
}

u64 frame_now() {
  const auto& frame_number = service().hooks.frame_number;
  return frame_number ? frame_number() : 0;
}

// The unset mark is tested first because adding 600 to it would wrap round to 599. After a call at
// frame 1100 the spell is not over at 1700, but it is at 1701.
bool quiet_spell_over(const NetAnswerState& state, u64 now) {
  return state.last_call_frame == kNetNever || now > state.last_call_frame + kNetQuietFrames;
}

void tell_not_available(const NetCallEntry& row) {
  std::printf("[net] %s: network play is not available\n", row.name);
  const auto& show_notice = service().hooks.show_notice;
  if (show_notice) show_notice("Network play is not available in this version", kNetNoticeFrames);
}

}  // namespace

NetAnswerState& net_answer_state() { return service().state; }

void set_net_answer_hooks(NetAnswerHooks hooks) { service().hooks = std::move(hooks); }

const NetAnswerHooks& net_answer_hooks() { return service().hooks; }

void reset_net_answers() { service() = NetAnswerService{}; }

void install_net(Runtime& runtime) {
  for (const NetCallEntry& row : net_call_table()) {
    // The handler keeps a reference to the row, which works because the table has static storage.
    kelprun::register_hle(runtime, row.module, row.nid, [&row](Runtime& r, AllegrexContext& ctx) {
      answer_net_call(r, ctx, row);
    });
  }
}

void answer_net_call(Runtime& runtime, AllegrexContext& ctx, const NetCallEntry& row) {
  NetAnswerState& state = service().state;
  state.calls_answered += 1;
  const u64 now = frame_now();
  const bool net_init = std::string_view(row.name) == "sceNetInit";
  const auto& answer = service().hooks.answer;
  if (answer && answer(runtime, ctx, row)) {
    state.last_call_frame = now;
    return;
  }
  // Only the refused start is timed: a served one opens no dialog about the missing network.
  if (net_init) state.net_init_time = virtual_time();
  // Judged before last_call_frame moves to now; after that the spell could not be over.
  if (!net_init && row.result != 0 && quiet_spell_over(state, now)) tell_not_available(row);
  state.last_call_frame = now;
  ctx.v0() = row.result;
}

u64 net_init_time() { return service().state.net_init_time; }

std::string network_statistics_text() {
  return "Network: " + std::to_string(service().state.calls_answered) +
         " calls answered (no network play)\n";
}

void print_network_statistics() { std::fputs(network_statistics_text().c_str(), stdout); }

}  // namespace talvok
