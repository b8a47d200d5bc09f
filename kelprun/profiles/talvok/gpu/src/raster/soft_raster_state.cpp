/*
 * Turns text such as 5 or 3:9 into a range of frame numbers, refusing it when either side is not
 * wholly a decimal number.
 */
#include "talvok/gpu/soft_raster_state.h"

#include <charconv>

namespace talvok {
namespace {

std::optional<kelprun::u64> whole_decimal(std::string_view text) {
  kelprun::u64 value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<RenderFrames> parse_render_frames(std::string_view text) {
  const std::size_t colon = text.find(':');
  const std::optional<kelprun::u64> first = whole_decimal(text.substr(0, colon));
  if (!first) return std::nullopt;
  std::optional<kelprun::u64> last = first;
  // Without a colon both ends are the one number; 7: is refused because its right side is empty.
  if (colon != std::string_view::npos) last = whole_decimal(text.substr(colon + 1));
  if (!last) return std::nullopt;
  return RenderFrames{true, *first, *last};
}

}  // namespace talvok
