/*
 * Shortens text to a width by trying ever shorter beginnings with an ellipsis, longest first,
 * under a width function the caller supplies.
 */
#include "talvok/canvas/text_fitting.h"

namespace talvok {

namespace {
bool continuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }
}  // namespace

// Lengths strictly fall and end at 0, so the last candidate for non-empty text is the ellipsis
// alone. Empty text gives no steps.
std::vector<std::size_t> shortening_steps(const std::string& text) {
  std::vector<std::size_t> steps;
  std::size_t length = text.size();
  while (length > 0) {
    --length;
    while (length > 0 && continuation(static_cast<unsigned char>(text[length - 1]))) --length;
    if (length > 0 && static_cast<unsigned char>(text[length - 1]) >= 0xC0) --length;
    steps.push_back(length);
  }
  return steps;
}

std::string fit_by_steps(const std::string& text, int max_width,
                         const std::function<int(const std::string&)>& width) {
  if (width(text) <= max_width) return text;
  // Each candidate is measured whole, so this holds even where widths are not sums of advances.
  for (const std::size_t length : shortening_steps(text)) {
    std::string candidate = text.substr(0, length) + kEllipsis;
    if (width(candidate) <= max_width) return candidate;
  }
  // The text was empty and too wide: one step leaves it empty, and then only "…" is tried.
  if (text.empty() && width(kEllipsis) <= max_width) return kEllipsis;
  return "";
}

}  // namespace talvok
