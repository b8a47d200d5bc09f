#pragma once
#include <array>
#include <string>

#include "kelprun/types.h"

// The model viewer's actor battle over the replay machinery: a battle set-up file with the
// chosen characters, colours and stage written into it is armed like a replay; when the game
// starts that battle it becomes the viewer's, whose fighters take the viewer's button words,
// and the viewer leaves it through the replay's leave sequence. Main thread only.
namespace talvok {

// Arms a tag battle of two teams: the actor with its partner against the opponent with its
// partner (character codes; an empty partner is its teammate again, an empty opponent the
// actor). False with `error` set, and nothing armed, when the file cannot be read or the
// actor or opponent is not in the roster.
bool viewer_battle_setup(const std::string& path, const std::string& actor, const std::string& partner,
                         const std::string& opponent, const std::string& opponent_partner, kelprun::i32 stage,
                         std::string& error);
// Arms a battle of four actors, one a player entry.
bool viewer_battle_setup_four(const std::string& path, const std::array<std::string, 4>& codes, kelprun::i32 stage,
                              std::string& error);

// The actors' colour choices for the next set-up; -1 keeps the set-up file's colour.
void set_viewer_colours(const std::array<kelprun::i32, 4>& colours);
// The button word of team 2's fighters in the two-actor battle.
void set_viewer_actor_input(kelprun::u32 word);
// The button word of slot 0-3 in the four-actor battle; other slots are ignored.
void set_viewer_slot_input(unsigned slot, kelprun::u32 word);

// The viewer's battle runs (the model viewer's own viewer_battle_active asks this through its links).
bool replay_viewer_battle_active();
// The battle runs and its script has reached the fighting point (the intros are over).
bool viewer_battle_fighting();
// The leave sequence gave up and the battle is no longer the viewer's.
bool viewer_leave_gave_up();
// Starts leaving the running viewer battle; false, changing nothing, when none runs.
bool viewer_leave_battle();

}  // namespace talvok
