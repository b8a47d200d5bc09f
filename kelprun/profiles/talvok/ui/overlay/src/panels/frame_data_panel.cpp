/*
 * Draws two stacked four-row boxes of fight figures at the lower left and a frame-rate line at the
 * right edge. The rows are first turned into label, text and colour, so the box drawing knows
 * nothing of which figures are valid. A figure without a value becomes grey dashes, which keeps
 * the row positions fixed. Figures counted in ticks are halved when tick_unit is 2.
 */
#include <cstdio>

#include "panels/overlay_units.h"
#include "talvok/overlay/overlay_panels.h"
#include "talvok/overlay/overlay_primitives.h"

namespace talvok {
namespace {

using namespace overlay_units;

constexpr u32 kLabel = 0xA9B4C2;
constexpr u32 kValid = 0xF1F4F8;
constexpr u32 kAbsent = 0x687482;
constexpr u32 kAhead = 0x38BDF8;
constexpr u32 kBehind = 0xF87171;
constexpr u32 kBoxFill = 0xD80D1826;

struct Row {
  const char* label;
  std::string value;
  u32 colour;
};

Row dashes(const char* label) { return {label, "--", kAbsent}; }

struct BoxSizes {
  int e, f, g, b, c, m, bw, bh;
};

void draw_box(const OverlaySurface& s, const BoxSizes& z, int y, const std::array<Row, 4>& rows) {
  overlay_framed_panel(s, z.m, y, z.bw, z.bh, z.c, kBoxFill, 1);
  for (int i = 0; i < 4; ++i) {
    // Each row is f high and the text e high, so the text is centred in its row below a top
    // padding of g.
    const int ry = (z.f - z.e) / 2 + i * z.f + z.g + y;
    hud_text_drawn(s, z.g + z.b + z.m, ry, rows[i].label, kLabel, z.e, false);
    // The value is measured first because it is right-aligned: its end stays at z.m + z.bw - z.c /
    // 2 - z.g whatever its length.
    const int w = text_width(s, rows[i].value, z.e, true);
    hud_text_drawn(s, z.bw - z.c / 2 - z.g - w + z.m, ry, rows[i].value, rows[i].colour, z.e, true);
  }
}

std::array<Row, 4> damage_rows(const FrameDataReadout& r) {
  // A maximum of 0 blanks the whole box, even when the damage is flagged valid.
  if (!r.damage_valid || r.max_combo_damage == 0) {
    return {dashes("Total Damage"), dashes("Max Combo Damage"), dashes("Hit Property"), dashes("Damage")};
  }
  return {Row{"Total Damage", std::to_string(r.total_damage), kValid},
          Row{"Max Combo Damage", std::to_string(r.max_combo_damage), kValid}, dashes("Hit Property"),
          Row{"Damage", std::to_string(r.damage), kValid}};
}

Row advantage_row(const FrameDataReadout& r) {
  if (!r.advantage_valid) return dashes("Frame Advantage");
  // The division truncates toward zero, so with tick_unit 2 an advantage of 1 or -1 shows as a
  // plain 0, and -3 as -1.
  const int v = r.tick_unit == 2 ? r.advantage / 2 : r.advantage;
  if (v > 0) return {"Frame Advantage", "+" + std::to_string(v), kAhead};
  if (v == 0) return {"Frame Advantage", "0", kValid};
  // Widened before negating, since the lowest int has no positive counterpart.
  return {"Frame Advantage", "-" + std::to_string(-static_cast<long long>(v)), kBehind};
}

std::array<Row, 4> timing_rows(const FrameDataReadout& r) {
  const int startup = r.tick_unit == 2 ? r.startup_frames / 2 : r.startup_frames;
  char distance[32];
  std::snprintf(distance, sizeof distance, "%.2f", static_cast<double>(r.distance));
  // Startup is tested after halving, so 1 tick at tick_unit 2 also gives dashes. A negative
  // distance means there is none.
  return {startup != 0 ? Row{"Startup Frames", std::to_string(startup) + "F", kValid} : dashes("Startup Frames"),
          advantage_row(r), r.status.empty() ? dashes("Status") : Row{"Status", r.status, kValid},
          r.distance >= 0 ? Row{"Distance", distance, kValid} : dashes("Distance")};
}

}  // namespace

void draw_frame_data_panel(const OverlaySurface& s, const FrameDataReadout& readout) {
  const double d = unit_d(s);
  BoxSizes z{sized(7, d, 10), sized(8.5, d, 12), sized(4, d, 3), sized(1.5, d, 2),
             sized(9, d, 6),  sized(6, d, 4),    sized(126, d, 160), 0};
  // Four rows plus padding above and below: at width 480, f is 12 and g is 4, so the box is 56
  // high.
  z.bh = (2 * z.f + z.g) * 2;
  // Worked up from the bottom: two boxes, the gap g between them and the margin m. At 480 x 272
  // the boxes start at 150 and 210, and the second ends at 266.
  const int y1 = s.height - 2 * z.bh - z.m - z.g;
  draw_box(s, z, y1, damage_rows(readout));
  draw_box(s, z, y1 + z.bh + z.g, timing_rows(readout));
}

void draw_fps_readout(const OverlaySurface& s, double presented_fps, int tick_unit) {
  char text[64];
  std::snprintf(text, sizeof text, "%.0f fps shown, game %d", presented_fps, tick_unit == 2 ? 60 : 30);
  const double d = unit_d(s) * 0.62;
  const int e = sized(3, d, 2), f = sized(13, d, 11), g = text_width(s, text, f, true);
  const int top = s.height * 56 / 272;
  // The panel ends 2e short of the right edge, and the text begins e inside it.
  overlay_gold_panel(s, s.width - g - 4 * e, top, g + 2 * e, f + 2 * e, overlay_border(s.width), 0, false, 0xD80D1826);
  hud_text_drawn(s, s.width - 3 * e - g, top + e, text, 0x70E0A0, f, true);
}

}  // namespace talvok
