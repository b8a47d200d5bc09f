// The script fuzzer's structured inputs: the bytes choose command forms of seq_forms.csv and
// their operands (mostly the fixture pool's registers 2-18, some immediates and displaced
// words; inline words and immediates small numbers half the time, and always bounded where
// they set how many objects a spawn tries to make), and seq_asm assembles them into a
// one-thread program.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "talvok/seq_asm/seq_asm.h"

namespace seq_fuzz {

// The forms a structured program draws from: every form but those that jump, start threads
// or tasks, or take code offsets (a program of straight code ends within its frames).
std::vector<talvok::seq_asm::CommandForm> fuzzable_forms(const std::string& forms_text);
// Of those, the forms of the 2D layout groups (40-49, 51 and 57): what a menu script does to
// its layout, text table, texture slots, shared words and text boxes.
std::vector<talvok::seq_asm::CommandForm> layout_forms(const std::string& forms_text);

// Of those, the menus' groups (model parts, part kinds, script starts and tasks, 2D programs,
// the 2D flush, practice settings), whose runs must give back every task, pool item and block
// they make: all but the pair that makes and frees a bare block at the script's word.
std::vector<talvok::seq_asm::CommandForm> menus_forms(const std::string& forms_text);

// Of those, the record-keeping groups (battle set-up, rewards, paths, progress, the save menus,
// options, system flags, the wireless and ranking bridges): what the menu scripts do to the save
// and options records, the battle's tables and the network sessions.
std::vector<talvok::seq_asm::CommandForm> records_forms(const std::string& forms_text);

// Of those, the fighter groups (70-76): what the battle and fighter scripts do to the fighters.
std::vector<talvok::seq_asm::CommandForm> fighter_forms(const std::string& forms_text);
// Of those, the battle flow groups (the flow, its roster and packs; side states; goals): what
// the battle scripts do around a battle.
std::vector<talvok::seq_asm::CommandForm> battle_flow_forms(const std::string& forms_text);
// Of those, the battle groups (100, 110-116, 88): the computer players' behaviour, hair,
// cloth and look-at control, and the shot records.
std::vector<talvok::seq_asm::CommandForm> battle_forms(const std::string& forms_text);

// The program's source for the bytes; nothing when they choose no instruction. Without
// `model_part`, the model part's register is never an operand; the forms that free their
// operand (or the resource entry it holds) are never handed the motion player's register.
std::optional<std::string> structured_source(std::span<const uint8_t> bytes,
                                             const std::vector<talvok::seq_asm::CommandForm>& forms, bool model_part);

}  // namespace seq_fuzz
