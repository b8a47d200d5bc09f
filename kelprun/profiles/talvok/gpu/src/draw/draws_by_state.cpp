/*
 * Groups a frame's draws by a text describing their state and reports which states cover the most
 * screen area. Each draw's text is the table key, so draws that differ only in something the text
 * leaves out share one entry. Areas are estimated from the assembled records and the scissor,
 * without looking at pixels, so overdraw counts every time and hidden pixels count as well.
 */
#include "talvok/gpu/draws_by_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "shared/ge_commands.h"

namespace talvok {

std::string draw_state_text(const DrawState& s, const std::array<u32, 256>& r) {
  const bool textured = s.flags.textured != 0;
  // The register holds powers of two: a field of 9 is 512 texels. Untextured draws show 0x0, so
  // leftover size registers do not split their entries.
  const int width = textured ? 1 << (r[GE_CMD_TEXTURE_SIZE0] & 15) : 0;
  const int height = textured ? 1 << ((r[GE_CMD_TEXTURE_SIZE0] >> 8) & 15) : 0;
  const u32 function = r[GE_CMD_TEXTURE_FUNCTION];
  char text[256];
  std::snprintf(text, sizeof text,
                "%s %s tex %dx%d func %u%s %s | alpha test %s f%u ref %d | depth %s%s | blend %s %u/%u/%u | %s",
                s.flags.perspective != 0 ? "3D" : "2D", s.flags.clear != 0 ? "clear" : "draw", width, height,
                function & 7, (function & 0x100) != 0 ? "+a" : "", s.texture.bilinear != 0 ? "bilinear" : "nearest",
                s.flags.alpha_test != 0 ? "on" : "off", static_cast<u32>(s.tests.alpha_function), s.tests.alpha_reference,
                s.flags.depth_test != 0 ? "test" : "off", s.flags.depth_write != 0 ? "+write" : "",
                s.flags.blend != 0 ? "on" : "off", static_cast<u32>(s.tests.blend_equation),
                static_cast<u32>(s.tests.blend_source), static_cast<u32>(s.tests.blend_destination),
                s.flags.flat != 0 ? "flat" : "gouraud");
  return text;
}

// An upper estimate in target pixels: the bounding box cut to the scissor, and for a triangle
// never more than its own full area.
double record_area(const DrawRecord& record, const DrawScissor& scissor) {
  // A rectangle record is given by two opposite corners.
  const int corners = record.rectangle != 0 ? 2 : 3;
  double left = record.vertices[0].x, right = left, top = record.vertices[0].y, bottom = top;
  for (int i = 1; i < corners; ++i) {
    left = std::min<double>(left, record.vertices[i].x);
    right = std::max<double>(right, record.vertices[i].x);
    top = std::min<double>(top, record.vertices[i].y);
    bottom = std::max<double>(bottom, record.vertices[i].y);
  }
  left = std::max<double>(left, scissor.scissor_left);
  top = std::max<double>(top, scissor.scissor_top);
  // The scissor edge is an inclusive pixel, so its far side lies one further: 479 ends at 480.
  right = std::min<double>(right, scissor.scissor_right + 1.0);
  bottom = std::min<double>(bottom, scissor.scissor_bottom + 1.0);
  // Written as a negation so that a NaN edge also gives 0.
  if (!(right > left && bottom > top)) return 0;
  const double box = (right - left) * (bottom - top);
  if (record.rectangle != 0) return box;
  const DrawVertex& a = record.vertices[0];
  const DrawVertex& b = record.vertices[1];
  const DrawVertex& c = record.vertices[2];
  // Twice the signed area; the sign depends on the winding and is dropped below.
  const double cross = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                       (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
  // A triangle (0,0), (100,0), (0,100) has area 5000, but under a 10 x 10 scissor the box limits
  // it to 100.
  return std::min(box, std::fabs(cross) / 2);
}

// The records from `first` to the end of the list belong to this draw, so call it after assembling
// them and before the list is flushed. A draw that left no records still counts as one draw.
void note_draws_by_state(DrawsByState& table, const DrawState& state, const std::array<u32, 256>& registers,
                         const DrawList& draws, std::size_t first) {
  StateDraws& entry = table[draw_state_text(state, registers)];
  entry.draws += 1;
  for (std::size_t i = first; i < draws.size(); ++i) {
    entry.primitives += 1;
    entry.area += record_area(draws[i], state.scissor);
  }
}

std::string draws_by_state_report(const DrawsByState& table, kelprun::u64 frame, int render_scale) {
  // Pointers into the table avoid copying the texts; the table must not change while they are in
  // use.
  std::vector<const DrawsByState::value_type*> entries;
  for (const auto& entry : table) entries.push_back(&entry);
  // Largest area first; equal areas keep the table's (text) order.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto* a, const auto* b) { return a->second.area > b->second.area; });
  // Area is in scaled pixels, so dividing by the scaled screen keeps reports comparable: at scale
  // 2 one screen is 960 x 544.
  const double screen = 480.0 * render_scale * 272.0 * render_scale;
  std::string out = "[gpu] frame " + std::to_string(frame) + " draws by state, largest area first:\n";
  for (const auto* entry : entries) {
    char line[512];
    std::snprintf(line, sizeof line, "[gpu]   %7.2f screens  %5llu draws %6llu primitives  %s\n",
                  entry->second.area / screen, static_cast<unsigned long long>(entry->second.draws),
                  static_cast<unsigned long long>(entry->second.primitives), entry->first.c_str());
    out += line;
  }
  return out;
}

}  // namespace talvok
