/*
 * Prepares player text for "|"-separated rows: listed_text strips one text, and fitted_row joins
 * columns after shortening the free ones.
 */
#include "service/listed_text.h"

#include "talvok/lobby_wire/lobby_message.h"
#include "talvok/lobby_wire/lobby_text.h"

namespace talvok {

std::string listed_text(std::string_view text, std::size_t limit) {
  std::string kept;
  kept.reserve(text.size());
  for (char c : text) {
    // Dropped before the cut, so separators do not use up the limit.
    if (c != '|') kept.push_back(c);
  }
  return clean_text(kept, limit);
}

std::string fitted_row(std::vector<std::string> columns, const std::vector<std::size_t>& free_columns) {
  std::size_t length = columns.empty() ? 0 : columns.size() - 1;
  for (const std::string& column : columns) length += column.size();
  while (length > LOBBY_VALUE_LIMIT) {
    std::string* longest = nullptr;
    for (std::size_t index : free_columns) {
      if (longest == nullptr || columns[index].size() > longest->size()) longest = &columns[index];
    }
    // With nothing left to cut the loop must stop, even if the fixed columns alone are too long.
    if (longest == nullptr || longest->empty()) break;
    const std::size_t before = longest->size();
    *longest = clean_text(*longest, before - 1);
    // clean_text may drop more than the one byte asked for, so the real difference is subtracted.
    length -= before - longest->size();
  }
  std::string row;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) row.push_back('|');
    row += columns[i];
  }
  return row;
}

}  // namespace talvok
