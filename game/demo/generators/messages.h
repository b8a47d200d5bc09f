#pragma once
#include <map>
#include <string>

#include "glyphs.h"

namespace talvok::demo {

// The characters' names by their codes, from the game's characters table (its second and
// third columns).
using CharacterNames = std::map<std::string, std::string>;
CharacterNames read_character_names(const std::string& path);

// The script's texts as the text manager reads them: for each row "label,TEXT" of the table,
// the label and a message (a 40-byte head, the text's byte length, its offset 48, then one
// 16-bit font code a character) in .word lines; a TEXT "@code" is that character's name.
// Throws std::runtime_error naming the line of a row with a character the font lacks or a
// code that names no character.
std::string message_source(const std::string& table_path, const GlyphTable& glyphs, const CharacterNames& names);

}  // namespace talvok::demo
