#include "talvok/overlay/install_overlay.h"

#include "talvok/menu_pictures/menu_picture_set.h"
#include "talvok/overlay/overlay_compositor.h"
#include "talvok/overlay/replay_player_overlay.h"

namespace talvok {

void install_overlay(kelprun::Runtime& runtime, WindowCalls& calls) {
  set_menu_pictures_source(runtime, menu_picture_set().background_name);
  // The timed message until the replay player brings the rest of its overlay.
  if (!host_feature_hooks().replay_player_overlay) host_feature_hooks().replay_player_overlay = replay_player_overlay;
  calls.compose_overlay = [&runtime] { return compose_overlay(runtime); };
  calls.blend_overlay = [](const OverlayLayer&, kelprun::u32* picture, int width, int height) {
    blend_overlay_layer(overlay_layer(), picture, width, height);
  };
}

}  // namespace talvok
