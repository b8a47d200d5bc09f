#pragma once
// The demo's screens as a TalvokNative child logs them: the title's script stores which screen
// is up in the game state record's first word as each opens, and the host's watch of that word
// (TALVOK_DEV_WATCH) logs every change with its frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "demo_child.h"
#include "talvok_guest_addresses.h"

namespace demo_screens {

// The screens' words.
constexpr unsigned kTitle = 1, kModeMenu = 2, kCharacterSelect = 3, kStageSelect = 4, kReady = 5, kResult = 64;
// A round's words: its number added to these.
constexpr unsigned kRoundFought = 16, kKnockedOut = 32, kTimedOut = 48;
constexpr unsigned round_fought(unsigned round) { return kRoundFought + round; }
constexpr unsigned knocked_out(unsigned round) { return kKnockedOut + round; }
constexpr unsigned timed_out(unsigned round) { return kTimedOut + round; }

// The TALVOK_DEV_WATCH value that watches the word.
inline std::string watched_word() {
  char watched[16];
  std::snprintf(watched, sizeof watched, "%X", TALVOK_GUEST_GAME_STATE);
  return watched;
}

struct Change {
  unsigned from, to;
  long frame;
};

// The watch's lines for the game state record's first word, in the order logged.
inline std::vector<Change> screen_changes(const std::string& out) {
  const std::string prefix = "[watch] " + watched_word() + ": ";
  std::vector<Change> changes;
  for (const std::string& line : demo_child::lines_of(out)) {
    if (!line.starts_with(prefix)) continue;
    Change change{};
    const std::size_t frame = line.rfind(", frame ");
    if (std::sscanf(line.c_str() + prefix.size(), "%X -> %X", &change.from, &change.to) != 2 ||
        frame == std::string::npos) {
      ADD_FAILURE() << "not a watch line: " << line;
      continue;
    }
    change.frame = std::stol(line.substr(frame + 8));
    changes.push_back(change);
  }
  return changes;
}

// The frame a screen first opened in, or -1.
inline int opened(const std::vector<Change>& changes, unsigned screen) {
  for (const Change& change : changes)
    if (change.to == screen) return static_cast<int>(change.frame);
  return -1;
}

}  // namespace demo_screens
