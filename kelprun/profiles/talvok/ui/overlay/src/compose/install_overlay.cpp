#include "talvok/overlay/install_overlay.h"

#include "talvok/menu_pictures/menu_picture_set.h"
#include "talvok/overlay/overlay_compositor.h"

namespace talvok {

void install_overlay(kelprun::Runtime& runtime, WindowCalls& calls) {
  set_menu_pictures_source(runtime, menu_picture_set().background_name);
  calls.compose_overlay = [&runtime] { return compose_overlay(runtime); };
  calls.blend_overlay = [](const OverlayLayer&, kelprun::u32* picture, int width, int height) {
    blend_overlay_layer(overlay_layer(), picture, width, height);
  };
}

}  // namespace talvok
