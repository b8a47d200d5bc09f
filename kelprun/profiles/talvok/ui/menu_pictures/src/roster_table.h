#pragma once
#include <array>
#include <cstddef>

// The game's roster as the host shows it, written from the game's data tables.
namespace talvok {

inline constexpr std::size_t kCharacterCodes = 92;
inline constexpr std::size_t kRosterTableRows = 81;

struct RosterRow {
  const char* code;
  const char* name;
  const char* other_form;  // empty: no other form
  bool extra;              // a name the roster itself lacks (an alternate form, a support character)
};

// The three-letter code of every character number (0 is the common code).
extern const std::array<const char*, kCharacterCodes> kCharacterCodeTable;
extern const std::array<RosterRow, kRosterTableRows> kRosterTable;

}  // namespace talvok
