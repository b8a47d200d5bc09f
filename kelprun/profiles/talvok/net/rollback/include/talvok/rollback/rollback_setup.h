#pragma once
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "talvok/rollback/netplay_state.h"

namespace kelprun {
class Runtime;
}

// The developer's offline rollback switches, the program's hooks and the summaries at exit.
namespace talvok {

// A switch's text, or none when it is not set.
using SwitchText = std::function<std::optional<std::string>(const char* name)>;

// TALVOK_DEV_ROLLBACK_NETSIM ("delay:mask"), else TALVOK_DEV_ROLLBACK_TEST
// ("tick:depth[:every]", with TALVOK_DEV_ROLLBACK_DIFF for the byte comparison), the first set
// and not empty; developer switches count only when TALVOK_DEV is "1".
void read_rollback_switches(NetplayState& state, const SwitchText& text);
// The program's hooks into the display call, the replay module's input hooks, the
// controller, the sound and the frame end.
void install_rollback_hooks();
void rollback_exit_summary(const NetplayState& state, std::ostream& out);

}  // namespace talvok
