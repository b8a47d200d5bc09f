#pragma once
#include <functional>
#include <string>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

// The system utilities the game calls through sceUtility: the savedata and message dialogs,
// which answer themselves on virtual time, and the loading of utility modules.
namespace talvok {

// What the utilities need of the window, the online hub and ATRAC; those fill it in at
// start-up. Unset: no window, a message is never routed to the hub, ATRAC is not told.
struct UtilityHooks {
  std::function<bool()> host_window_open;
  std::function<void()> request_online_hub;
  std::function<bool()> online_hub_requested;
  std::function<void(kelprun::u32 address)> atrac_set_context_memory;
  // The game-data install's result word (tests); unset: -1, nothing is installed.
  std::function<kelprun::u32(kelprun::Runtime& runtime, kelprun::u32 request)> gamedata_install_result;
  // The button a message dialog answers with (tests: 1-3), given its options word; unset: 2
  // (No) when the options ask for Yes and No, else 1 (OK).
  std::function<kelprun::u32(kelprun::u32 options)> msg_dialog_button;
};

void set_utility_hooks(UtilityHooks hooks);
const UtilityHooks& utility_hooks();

// Empties the dialogs and the loaded modules, then registers the thirteen sceUtility handlers
// and the network dialogs' twelve, which refuse (0x80110001).
void install_utility(kelprun::Runtime& runtime);
// Empties the state and drops the hooks (for tests).
void reset_utility();

// The statistics lines printed at exit: "Utility: ..." and "Savedata dialog: ...".
std::string utility_stats();
void print_utility_statistics();

}  // namespace talvok
