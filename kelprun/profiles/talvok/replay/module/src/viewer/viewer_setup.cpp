/*
 * Builds a viewer battle from a set-up file by overwriting its fighters, colours and stage, then
 * arms the result as the replay to play. Both entry points read the file and look up the names on
 * a local copy, and arm_viewer_battle changes the shared state last, so a set-up that fails leaves
 * an armed one as it was. The edits go into raw memory lines found by guest address, with the same
 * choices kept in the replay's own fields. Arming does not start the battle.
 */
#include <algorithm>
#include <iostream>

#include "guest_words.h"
#include "kelprun/runtime.h"
#include "replay_state.h"
#include "talvok/game_state/fighter_setup.h"
#include "talvok/replay/viewer_battle.h"
#include "talvok/replay_format/replay_file.h"
#include "viewer/viewer_colours.h"

namespace talvok {
namespace {

namespace w = replay_words;

// The length a line must have to hold all four entries; asking for it once keeps the later word
// writes in bounds.
constexpr std::size_t kEntriesBytes = 4 * w::kPlayerEntryBytes;
constexpr u32 kCharacterOffset = 8;
constexpr u32 kColourOffset = 12;

// The set-up file read into a fresh replay; false with the error text when it cannot be.
bool read_setup(const std::string& path, ReplayData& setup, std::string& error) {
  // Filled in before the tests so that each failing return names the file; success clears it.
  error = "the setup file " + path + " ";
  // put_colour later reads the runtime's memory without a test of its own, so a set-up without a
  // runtime has to stop here.
  if (replay_state().runtime == nullptr) return false;
  std::string read_error;
  if (!read_replay_path(path, setup, read_error, false)) {
    error += read_error;
    return false;
  }
  error.clear();
  return true;
}

// Takes the first line that starts exactly at the address and is long enough; one that starts
// lower and runs across it is not found. The pointer leads into setup.memory, so that list must
// not change while it is used.
MemoryLine* line_at(ReplayData& setup, u32 address, std::size_t at_least) {
  for (MemoryLine& line : setup.memory) {
    if (line.address == address && line.bytes.size() >= at_least) return &line;
  }
  return nullptr;
}

// Stores the low byte first, so 0x0000012C becomes 2C 01 00 00. There is no bounds test here; the
// length asked of line_at has to cover the offset.
void put_word(MemoryLine& line, std::size_t offset, u32 word) {
  for (std::size_t i = 0; i < 4; ++i) line.bytes[offset + i] = static_cast<char>((word >> (8 * i)) & 0xFF);
}

// The choice, no higher than the character's last colour; a choice below 0 keeps the file's.
void put_colour(MemoryLine& entries, u32 entry, u32 character, i32 choice) {
  if (choice < 0) return;
  const std::optional<u32> count = character_colour_count(replay_state().runtime->memory, static_cast<i32>(character));
  // With six colours a choice of 9 becomes 5. An unknown or zero count gives colour 0, and testing
  // for it first keeps the unsigned subtraction from wrapping.
  const u32 highest = count.value_or(0) == 0 ? 0 : *count - 1;
  put_word(entries, entry * w::kPlayerEntryBytes + kColourOffset, std::min(static_cast<u32>(choice), highest));
}

// Writes each entry's character and colour choice into the player-entry line and the stage
// into its line; false when the set-up has no player-entry line.
bool write_entries(ReplayData& setup, const std::array<u32, 4>& characters, const std::array<i32, 4>& colours,
                   i32 stage) {
  MemoryLine* entries = line_at(setup, w::kPlayerEntries, kEntriesBytes);
  if (entries != nullptr) {
    for (u32 n = 0; n < 4; ++n) {
      put_word(*entries, n * w::kPlayerEntryBytes + kCharacterOffset, characters[n]);
      put_colour(*entries, n, characters[n], colours[n]);
    }
    setup.characters = characters;
  }
  // A file without a stage line is accepted, and the stage is then kept in setup.stage alone.
  if (MemoryLine* stage_line = line_at(setup, w::kStageWord, 4)) put_word(*stage_line, 0, static_cast<u32>(stage));
  setup.stage = static_cast<u32>(stage);
  return entries != nullptr;
}

// Takes over the set-up by move, so the caller's copy must not be used afterwards. The input words
// are cleared because those of an earlier battle would otherwise carry over.
void arm_viewer_battle(ReplayData&& setup, const std::string& path, bool four) {
  ReplayModuleState& s = replay_state();
  s.played = std::move(setup);
  s.played_path = path;
  s.player_state = PlayerState::Armed;
  s.viewer_armed = true;
  s.viewer_in_battle = false;
  s.viewer_actor_input = 0;
  s.viewer_per_slot = four;
  s.viewer_slot_inputs = {};
  s.returned_from_replay = false;
}

}  // namespace

// Empty names fall back step by step: the partner to the actor, the opponent to the actor, and the
// opponent's partner to its own side's first fighter. With just an actor named, all four entries
// get that character.
bool viewer_battle_setup(const std::string& path, const std::string& actor, const std::string& partner,
                         const std::string& opponent, const std::string& opponent_partner, i32 stage,
                         std::string& error) {
  ReplayData setup;
  if (!read_setup(path, setup, error)) return false;
  const u32 first = character_index_by_name(actor);
  const u32 first_partner = partner.empty() ? first : character_index_by_name(partner);
  const u32 second = opponent.empty() ? first : character_index_by_name(opponent);
  u32 second_partner = opponent.empty() ? first_partner
                                        : (opponent_partner.empty() ? second : character_index_by_name(opponent_partner));
  // Index 0 means the name was not found. The actor is tested first because an empty opponent
  // copies its index, and the error would otherwise name the wrong one.
  if (first == 0) {
    error = "no character " + actor + " in the roster";
    return false;
  }
  if (second == 0) {
    error = "no character " + opponent + " in the roster";
    return false;
  }
  // An unknown partner is no error: its side's first fighter takes the place, here and in the list
  // below.
  if (second_partner == 0) second_partner = second;
  const std::array<i32, 4>& choices = viewer_colours();
  // The entries alternate between the sides, 0 and 2 for the actor's and 1 and 3 for the
  // opponent's. Partners therefore share their side's colour choice, 0 or 1.
  write_entries(setup, {first, second, first_partner == 0 ? first : first_partner, second_partner},
                {choices[0], choices[1], choices[0], choices[1]}, stage);
  arm_viewer_battle(std::move(setup), path, false);
  std::cout << "[viewer] " << actor << " (" << first << ")";
  if (first_partner != first) std::cout << " and " << partner << " (" << first_partner << ")";
  std::cout << " against " << (opponent.empty() ? actor : opponent) << " (" << second << ") on stage " << stage
            << " armed\n";
  return true;
}

// Takes the four codes in entry order, each with its own colour choice. An empty or unknown code
// has no fallback; one that gives index 0 ends the set-up.
bool viewer_battle_setup_four(const std::string& path, const std::array<std::string, 4>& codes, i32 stage,
                              std::string& error) {
  ReplayData setup;
  if (!read_setup(path, setup, error)) return false;
  std::array<u32, 4> characters{};
  for (std::size_t n = 0; n < 4; ++n) {
    characters[n] = character_index_by_name(codes[n]);
    if (characters[n] == 0) {
      error = "no character " + codes[n] + " in the roster";
      return false;
    }
  }
  // Without the player-entry line the chosen characters have nowhere to go, so nothing is armed.
  if (!write_entries(setup, characters, viewer_colours(), stage)) {
    error = "the setup file " + path + " has no fighters' setup";
    return false;
  }
  arm_viewer_battle(std::move(setup), path, true);
  std::cout << "[viewer] four actors: " << codes[0] << ", " << codes[1] << ", " << codes[2] << ", " << codes[3]
            << " on stage " << stage << " armed\n";
  return true;
}

}  // namespace talvok
