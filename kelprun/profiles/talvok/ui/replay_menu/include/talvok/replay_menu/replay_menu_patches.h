#pragma once
#include <string>
#include <vector>

#include "talvok/merge/merge_patches.h"

namespace talvok {

// The words by which the data merge gives the title's script its Replays card: rows
// "pack,entry,offset,expected,value" (numbers in hex or decimal; '#' starts a comment, a row
// beginning "pack," is the header). A word expected 0 at or past the entry's end extends it.
// Throws std::invalid_argument naming the line of a row that is not five fields, has a number
// that does not read or an offset that is not a word's.
std::vector<BuiltInWord> parse_script_patches(const std::string& text);

// The built-in table (the project's replay_menu_patches.csv), read once on first use.
const std::vector<BuiltInWord>& replay_menu_patches();

}  // namespace talvok
