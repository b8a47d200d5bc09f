#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace talvok {

// A player's text as the server keeps and lists it: no control bytes and no "|" (which
// separates the columns of a row), cut to limit bytes on a character boundary.
std::string listed_text(std::string_view text, std::size_t limit);

// Columns joined by "|". The free texts (the columns named by free_columns) are cut, longest
// first, until the row fits in 96 bytes, so that a row always keeps every column.
std::string fitted_row(std::vector<std::string> columns, const std::vector<std::size_t>& free_columns);

}  // namespace talvok
