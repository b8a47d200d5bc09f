#pragma once
#include <functional>
#include <span>
#include <string>

#include "kelprun/allegrex_context.h"
#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// One row of the answer table: the call is answered with `result` whatever it is given.
struct NetCallEntry {
  const char* module;
  kelprun::u32 nid;
  const char* name;
  kelprun::u32 result;  // 0 = success
};

// The 92 rows, grouped by module.
std::span<const NetCallEntry> net_call_table();

inline constexpr kelprun::u64 kNetNever = ~kelprun::u64{0};
inline constexpr kelprun::u64 kNetQuietFrames = 600;
inline constexpr kelprun::i32 kNetNoticeFrames = 120;

struct NetAnswerState {
  kelprun::u64 calls_answered = 0;
  kelprun::u64 last_call_frame = kNetNever;  // GPU frame of the previous network call
  kelprun::u64 net_init_time = kNetNever;    // virtual µs of the last sceNetInit
};

// What the answers need of the graphics service and the overlay; those fill it in at
// start-up. Unset, the frame number reads 0 and no notice is shown. `answer`, when set, is
// asked first for every row: it returns true when it answered the call itself (v0 and
// whatever it writes), and the table's answer, its notice and sceNetInit's time are skipped;
// unset, every call takes the table's answer.
struct NetAnswerHooks {
  std::function<kelprun::u64()> frame_number;
  std::function<void(const std::string& text, kelprun::i32 frames)> show_notice;
  std::function<bool(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, const NetCallEntry& row)> answer;
};

// The process-wide answer state and hooks, and their reset for tests.
NetAnswerState& net_answer_state();
void set_net_answer_hooks(NetAnswerHooks hooks);
// The hooks in place, so that a service can put its answer in front of another's.
const NetAnswerHooks& net_answer_hooks();
void reset_net_answers();

// Registers answer_net_call once per row under the row's module and NID.
void install_net(kelprun::Runtime& runtime);
void answer_net_call(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx,
                     const NetCallEntry& row);

kelprun::u64 net_init_time();
std::string network_statistics_text();
void print_network_statistics();

}  // namespace talvok
