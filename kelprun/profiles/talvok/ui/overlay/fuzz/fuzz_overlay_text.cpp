// Fuzzed bytes as the texts peers and users hand the overlay: players' names (the royale
// plates shorten them), the viewer caption and the spectated score, through the scaled text,
// the nameplates and the live banner, then the layer laid over a frame. The first byte chooses
// the layer's scale and the frame's size.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "../tests/marked_words.h"
#include "support/pgf_builder.h"
#include "talvok/overlay/hud_text.h"
#include "talvok/overlay/overlay_layer.h"
#include "talvok/overlay/overlay_panels.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace talvok;
  static const PgfFont font = [] {
    const std::string file = test_support::build_pgf(test_support::sample_pgf_spec());
    PgfFont f;
    if (!parse_pgf(f, {reinterpret_cast<const u8*>(file.data()), file.size()})) std::abort();
    return f;
  }();
  if (size < 1) return 0;
  use_hud_text_font(&font);
  const int scale = data[0] % 3 + 1;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  OverlayLayerState layer;
  layer.resize(480 * scale, 272 * scale);
  const OverlaySurface s = layer.surface();

  const int drawn = hud_text_drawn(s, data[0] - 128, 10, text, 0xFFFFFF, 7 + data[0] % 40, true, 0x08101C, data[0] % 3);
  if (drawn != hud_text_drawn(OverlaySurface{nullptr, s.width, s.height, nullptr}, 0, 0, text, 0, 7 + data[0] % 40,
                              true)) {
    std::abort();
  }
  NameplateInputs plates;
  plates.royale = true;
  for (int slot = 0; slot < 4; ++slot) {
    plates.has_slot_card[slot] = true;
    plates.slot_cards[slot] = {text, text, slot == data[0] % 4};
  }
  draw_online_nameplates(s, plates);
  plates.royale = false;
  plates.has_side_card = {true, true};
  plates.side_cards = {SideCard{text, text, data[0], -1}, SideCard{text, "", 1, 2}};
  draw_online_nameplates(s, plates);
  draw_viewer_caption(s, text);
  draw_watching_banner(s, SpectateStatus{data[0] - 128, text}, data[0]);
  draw_notice(s, text);
  // Every word drawn lies in the columns marked.
  if (words_outside_marks(layer) != 0) std::abort();
  const int frame_widths[4] = {191, 480, 480 * scale, 1000};
  const int fw = frame_widths[data[0] >> 6], fh = fw * 272 / 480;
  std::vector<u32> frame(static_cast<std::size_t>(fw) * static_cast<std::size_t>(fh), 0x404040);
  layer.has_content = true;
  blend_overlay_layer(layer, frame.data(), fw, fh);
  return 0;
}
