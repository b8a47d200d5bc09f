// talvok_profile.ini: one key=value a line, read with the card's limits, written in a fixed order.
#include <algorithm>
#include <utility>

#include "kelprun/saturating_numbers.h"
#include "talvok/lobby/player_profile.h"
#include "talvok/lobby_wire/lobby_text.h"

namespace talvok {

namespace {

// Turns profile lines into PlayerProfile fields and the fields back into text. Two tables tie each
// key to a member pointer and its limits, and apply_profile_line walks them for one line at a
// time; private and input_delay are handled after the tables. profile_file_text writes the same
// keys by hand, so a new setting needs a place in both directions. Text limits are passed to
// clean_text, and numbers are clamped instead of refused.
struct TextKey {
  std::string_view key;
  std::string PlayerProfile::*field;
  std::size_t limit;
  bool keeps_on_empty;  // an empty value leaves the field as it was
};

// Both ends of the range are included, and a number outside it becomes the nearer end.
struct NumberKey {
  std::string_view key;
  int PlayerProfile::*field;
  int low;
  int high;
};

// Written as a subtraction because 2147483648 does not fit in an int, so the lowest value cannot
// be written as one negated int literal.
constexpr int NO_LIMIT_LOW = -2147483647 - 1;
constexpr int NO_LIMIT_HIGH = 2147483647;

// The name, icon and rank label keep their old value when the new one is empty; the other texts
// can be cleared by an empty value.
const TextKey TEXT_KEYS[] = {
    {"name", &PlayerProfile::name, 20, true},
    {"icon", &PlayerProfile::icon, 8, true},
    {"custom_title", &PlayerProfile::custom_title, 24, false},
    {"comment", &PlayerProfile::comment, 56, false},
    {"rank_label", &PlayerProfile::rank_label, 16, true},
    {"player_uuid", &PlayerProfile::player_uuid, 32, false},
    {"player_secret", &PlayerProfile::player_secret, 64, false},
    {"player_tag", &PlayerProfile::player_tag, 4, false},
    {"lobby_server", &PlayerProfile::lobby_server, 96, false},
    {"room_name", &PlayerProfile::room_name, 24, false},
};

// The port stays within 1024 to 65535. The ranked numbers get the full int range, so clamping
// leaves them as read.
const NumberKey NUMBER_KEYS[] = {
    {"title", &PlayerProfile::title, 0, 8},
    {"format", &PlayerProfile::format, 0, 4},
    {"rounds", &PlayerProfile::rounds, 0, 5},
    {"room_mode", &PlayerProfile::room_mode, 0, 2},
    {"port", &PlayerProfile::port, 1024, 65535},
    {"ranked_sp", &PlayerProfile::ranked_sp, NO_LIMIT_LOW, NO_LIMIT_HIGH},
    {"ranked_elo", &PlayerProfile::ranked_elo, NO_LIMIT_LOW, NO_LIMIT_HIGH},
    {"ranked_wins", &PlayerProfile::ranked_wins, NO_LIMIT_LOW, NO_LIMIT_HIGH},
    {"ranked_losses", &PlayerProfile::ranked_losses, NO_LIMIT_LOW, NO_LIMIT_HIGH},
};

}  // namespace

std::string title_text(const PlayerProfile& profile) {
  // A title number past the end of the fixed titles selects the player's own text.
  if (profile.title >= 0 && profile.title < static_cast<int>(FIXED_TITLES.size())) {
    return std::string(FIXED_TITLES[static_cast<std::size_t>(profile.title)]);
  }
  return profile.custom_title;
}

// Changes at most one field. Blank lines, lines starting with #, lines without an equals sign and
// unknown keys are skipped. Keys must match exactly, so a space before the equals sign makes a key
// unknown. When a key comes twice, the later line wins, unless it is an empty value for a field
// that keeps its old one.
void apply_profile_line(PlayerProfile& profile, std::string_view line) {
  if (line.empty() || line[0] == '#') return;
  // Split at the first equals sign, so the value may hold more of them.
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return;
  const std::string_view key = line.substr(0, equals);
  const std::string_view value = line.substr(equals + 1);
  for (const TextKey& text : TEXT_KEYS) {
    if (key != text.key) continue;
    // Judged after cleaning, so that a value of control bytes or of a cut-off character
    // cannot leave the card without a name or a face.
    std::string cleaned = clean_text(value, text.limit);
    if (cleaned.empty() && text.keeps_on_empty) return;
    profile.*text.field = std::move(cleaned);
    return;
  }
  for (const NumberKey& number : NUMBER_KEYS) {
    if (key == number.key) {
      // With these limits, port=80 becomes 1024 and format=9 becomes 4.
      profile.*number.field = std::clamp(kelprun::read_decimal(value), number.low, number.high);
      return;
    }
  }
  // Exactly 1 means private; any other value, an empty one included, turns it off.
  if (key == "private") profile.is_private = value == "1";
  if (key == "input_delay") profile.input_delay = std::clamp(kelprun::read_decimal(value), 0, 5);
}

std::string profile_file_text(const PlayerProfile& p) {
  auto line = [](std::string_view key, const std::string& value) { return std::string(key) + "=" + value + "\n"; };
  // The heading lines start with #, which apply_profile_line skips when the file is read back.
  std::string text = "# The online lobby's Fighter Card and choices (TalvokNative writes this file).\n";
  text += line("name", p.name) + line("icon", p.icon) + line("title", std::to_string(p.title)) +
          line("custom_title", p.custom_title) + line("comment", p.comment) + line("rank_label", p.rank_label) +
          line("lobby_server", p.lobby_server) + line("room_name", p.room_name) + line("format", std::to_string(p.format)) +
          line("rounds", std::to_string(p.rounds)) + line("private", p.is_private ? "1" : "0") +
          line("room_mode", std::to_string(p.room_mode)) + line("port", std::to_string(p.port)) +
          line("input_delay", std::to_string(p.input_delay));
  text += "# Your player identity: keep player_secret private (it is never sent; copying this file copies the identity).\n";
  text += line("player_uuid", p.player_uuid) + line("player_secret", p.player_secret) + line("player_tag", p.player_tag);
  text += "# The lobby server's standing for this player, as it last said it (the server's copy is the one that counts).\n";
  text += line("ranked_sp", std::to_string(p.ranked_sp)) + line("ranked_elo", std::to_string(p.ranked_elo)) +
          line("ranked_wins", std::to_string(p.ranked_wins)) + line("ranked_losses", std::to_string(p.ranked_losses));
  return text;
}

}  // namespace talvok
