/*
 * Turns the server's live list into LiveMatch records and writes a record back as a row. Each row
 * is a run of fields separated by bars, and reader and writer depend on the same field order.
 */
#include "kelprun/saturating_numbers.h"
#include "talvok/live_view/live_match.h"
#include "talvok/live_view/live_view_wire.h"

namespace talvok {

namespace {

constexpr std::size_t ROW_FIELDS = 12;

LiveMatch match_of_row(const std::vector<std::string>& f, kelprun::u64 our_fingerprint) {
  LiveMatch match;
  match.id = f[0];
  match.mode = f[1];
  for (int side = 0; side < 2; ++side) {
    // Each side takes three fields after the id and mode: 2 to 4 for the first, 5 to 7 for the
    // second.
    match.name[side] = f[2 + 3 * side];
    match.rank_label[side] = f[3 + 3 * side];
    match.character[side] = f[4 + 3 * side];
  }
  match.stage = kelprun::read_decimal(f[8]);
  match.set = f[9];
  match.watching = kelprun::read_decimal(f[10]);
  match.extra = kelprun::read_decimal(f[11]);
  // The fingerprint is an optional thirteenth field. A row without one, or with an empty one,
  // counts as compatible.
  match.compatible = f.size() <= ROW_FIELDS || f[ROW_FIELDS].empty() || f[ROW_FIELDS] == hex16(our_fingerprint);
  return match;
}

}  // namespace

std::vector<LiveMatch> read_live_rows(const LobbyMessage& message, kelprun::u64 our_fingerprint) {
  std::vector<LiveMatch> rows;
  for (std::size_t i = 0;; ++i) {
    const std::string row = get_field(message, "r" + std::to_string(i));
    // The first missing or empty row ends the list, so r0, r1 and r3 give two matches.
    if (row.empty()) return rows;
    const std::vector<std::string> fields = split_fields(row, '|');
    // A row that is too short is skipped, and the reading goes on with the next number.
    if (fields.size() < ROW_FIELDS) continue;
    rows.push_back(match_of_row(fields, our_fingerprint));
  }
}

std::string live_row_text(const LiveMatch& match, std::string_view fingerprint) {
  std::string row = match.id + "|" + match.mode;
  for (int side = 0; side < 2; ++side) {
    row += "|" + match.name[side] + "|" + match.rank_label[side] + "|" + match.character[side];
  }
  row += "|" + std::to_string(match.stage) + "|" + match.set + "|" + std::to_string(match.watching) + "|" +
         std::to_string(match.extra) + "|";
  row.append(fingerprint);
  return row;
}

}  // namespace talvok
