/*
 * Decides whether a spectated battle and the online nameplates show, from the host's hooks, the
 * live switches and the slots in use. A hook that is not set counts as a no. The nameplates also
 * depend on a remembered frame, the last one on which the pad routine was seen running.
 */
#include "talvok/game_state/online_view.h"

#include <functional>
#include <optional>

#include "talvok/game_state/game_state.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/live_switches/live_switches.h"

namespace talvok {
namespace {

constexpr int kHudPreviewOnline = 1;
constexpr kelprun::u64 kNameplateFrames = 90;

bool ask(const std::function<bool()>& hook) { return hook && hook(); }

std::optional<kelprun::u64>& pad_routine_seen() {
  static std::optional<kelprun::u64> frame;
  return frame;
}

}  // namespace

bool spectated_battle_showing(const kelprun::GuestMemory& memory) {
  const HostFeatureHooks& hooks = host_feature_hooks();
  return ask(hooks.spectate_watching) && !ask(hooks.rollback_resimulating) && battle_in_progress(memory);
}

bool online_nameplates_visible(const kelprun::GuestMemory& memory, const NameplateInputs& inputs) {
  if (live_switches().hud_preview == kHudPreviewOnline) return battle_in_progress(memory);
  const HostFeatureHooks& hooks = host_feature_hooks();
  const bool online = ask(hooks.online_versus_active) || ask(hooks.spectate_watching);
  std::optional<kelprun::u64>& seen = pad_routine_seen();
  if (!online) {
    // Forgets the frame, so the next session must see the pad routine run before nameplates
    // appear.
    seen.reset();
    return false;
  }
  // Returns before the remembered frame can change, so resimulated frames do not prolong the
  // display.
  if (!inputs.setting_on || ask(hooks.rollback_resimulating)) return false;
  if (!battle_in_progress(memory)) return false;
  if (inputs.pad_routine_running) seen = inputs.frame;
  // If last seen at frame 1000, the nameplates stay through 1090 and go at 1091.
  return seen && inputs.frame - *seen <= kNameplateFrames;
}

void reset_online_view() { pad_routine_seen().reset(); }

}  // namespace talvok
