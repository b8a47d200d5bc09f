#pragma once
#include <functional>

namespace kelprun {
class Runtime;
}

namespace talvok {

// The settings the training tools follow, read afresh every frame (the menus change them).
struct TrainingSettings {
  int rounds_to_win = 0;
  int offline_set_format = 0;
  bool online_nameplates = true;
};

// Reads the developer switches of the reset and the rounds (TALVOK_DEV_RESET_HOLD 1 to 300,
// TALVOK_DEV_ROUNDS 0 to 5, in developer mode) and installs the training tools' frame steps
// and their answers to the overlay's feature hooks.
void install_training_tools(kelprun::Runtime& runtime, std::function<TrainingSettings()> settings);

}  // namespace talvok
