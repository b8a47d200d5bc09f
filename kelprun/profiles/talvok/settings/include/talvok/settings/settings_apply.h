#pragma once
#include <functional>

#include "talvok/settings/settings_state.h"

namespace talvok {

// The music jukebox owns the four bgm_* values while it runs: applying a record hands them
// to it (take) and a record filled from the live values reads them back (give).
struct BgmSettingsOwner {
  std::function<void(const Settings&)> take;
  std::function<void(Settings&)> give;
};
void set_bgm_settings_owner(BgmSettingsOwner owner);

// A record filled from the live values.
Settings current_settings(const SettingsState& state);

// True when the record's button icons, key or pad bindings or macros differ from the live ones.
bool bindings_differ(const SettingsState& state, const Settings& record);

enum class ApplyOutcome {
  kUnchanged,   // nothing differed; nothing was saved
  kSaved,       // the changes are live and the file was written (or there is none)
  kSaveFailed,  // the changes are live but the file could not be written
};

// Applies a record that a menu edited: clamps what it must, makes every value live when any
// differs, and saves the file when something changed. A changed texture upscale, render scale
// or filter first flushes the frame's draws; a changed render scale rebuilds the renderer's
// surfaces before the new scale is live; a change of either is counted and printed. The
// record's alt_art, online_nameplates and stage_atmosphere are not applied.
ApplyOutcome apply_settings(kelprun::Runtime& runtime, SettingsState& state, const Settings& record);

}  // namespace talvok
