// The state file: a head line, then one player a line, its columns separated by tabs (a
// kept name never holds a control byte): uuid, token hash, tag, SP, rating, wins, losses, name.
#include <charconv>

#include "talvok/lobby_server/lobby_store.h"
#include "talvok/lobby_wire/hex_text.h"

namespace talvok {

namespace {

constexpr std::string_view HEAD = "TNL1-LOBBY-STATE";

// The whole column has to be a number that fits: "12x", an empty column and an overflow are all
// refused.
bool read_int(std::string_view text, int& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

std::optional<PlayerRecord> read_player(std::string_view line) {
  std::vector<std::string_view> columns;
  // Seven tabs close the first seven columns, and whatever is left of the line is the name.
  for (std::size_t i = 0; i < 7; ++i) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return std::nullopt;
    columns.push_back(line.substr(0, tab));
    line.remove_prefix(tab + 1);
  }
  PlayerRecord record;
  record.uuid = columns[0];
  record.token_hash = columns[1];
  record.tag = columns[2];
  record.name = line;
  // A uuid is 32 hexadecimal digits and a token hash 64, the length of a SHA-256.
  if (!is_hex_of_length(record.uuid, 32) || !is_hex_of_length(record.token_hash, 64)) return std::nullopt;
  PlayerStanding& s = record.standing;
  if (!read_int(columns[3], s.sp) || !read_int(columns[4], s.elo) || !read_int(columns[5], s.wins) ||
      !read_int(columns[6], s.losses)) {
    return std::nullopt;
  }
  return record;
}

}  // namespace

// The map is ordered by uuid, so the same players give the same text. The columns are in the order
// read_player expects.
std::string state_file_text(const std::map<std::string, PlayerRecord>& players) {
  std::string text(HEAD);
  text.push_back('\n');
  for (const auto& [uuid, p] : players) {
    const PlayerStanding& s = p.standing;
    text += p.uuid + "\t" + p.token_hash + "\t" + p.tag + "\t" + std::to_string(s.sp) + "\t" + std::to_string(s.elo) +
            "\t" + std::to_string(s.wins) + "\t" + std::to_string(s.losses) + "\t" + p.name + "\n";
  }
  return text;
}

// All or nothing: one bad line refuses the whole text, rather than dropping a player whom the next
// save would then erase.
std::optional<std::map<std::string, PlayerRecord>> read_state_file_text(const std::string& text) {
  std::string_view rest = text;
  // The size is checked before the character after the head is read; a longer first word fails the
  // newline test.
  if (!rest.starts_with(HEAD) || rest.size() <= HEAD.size() || rest[HEAD.size()] != '\n') return std::nullopt;
  rest.remove_prefix(HEAD.size() + 1);
  std::map<std::string, PlayerRecord> players;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    // Each line is written with a newline, so a last line without one means the text was cut
    // short.
    if (end == std::string_view::npos) return std::nullopt;
    auto record = read_player(rest.substr(0, end));
    if (!record) return std::nullopt;
    // Of two lines with the same uuid, the later one stays.
    players[record->uuid] = std::move(*record);
    rest.remove_prefix(end + 1);
  }
  return players;
}

}  // namespace talvok
