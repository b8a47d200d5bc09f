#include "talvok/lobby_wire/lobby_text.h"

namespace talvok {

namespace {

bool is_continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }
bool is_lead(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0xC0; }

}  // namespace

std::string clean_text(std::string_view text, std::size_t limit) {
  std::string out;
  out.reserve(text.size() < limit ? text.size() : limit + 4);
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) continue;
    out.push_back(c);
  }
  if (out.size() <= limit) return out;
  out.resize(limit);
  while (!out.empty() && is_continuation(out.back())) out.pop_back();
  if (!out.empty() && is_lead(out.back())) out.pop_back();
  return out;
}

void utf8_pop_back(std::string& text) {
  while (!text.empty() && is_continuation(text.back())) text.pop_back();
  if (!text.empty()) text.pop_back();
}

}  // namespace talvok
