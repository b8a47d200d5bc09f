#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace talvok {

inline constexpr const char* kEllipsis = "\xE2\x80\xA6";  // "…"

// The lengths, in order, that the shortening steps leave of a text: a step removes the last
// byte, then trailing UTF-8 continuation bytes, then a lead byte that ends the copy; the
// last length is 0.
std::vector<std::size_t> shortening_steps(const std::string& text);

// The text when its width fits, else the first step's copy + "…" that fits, else "": each
// candidate measured whole.
std::string fit_by_steps(const std::string& text, int max_width,
                         const std::function<int(const std::string&)>& width);

}  // namespace talvok
