#pragma once
#include <string>

#include "glyphs.h"

namespace talvok::demo {

// The script's texts as the text manager reads them: for each row "label,TEXT" of the table,
// the label and a message (a 40-byte head, the text's byte length, its offset 48, then one
// 16-bit font code a character) in .word lines. Throws std::runtime_error naming the line
// of a row with a character the font lacks.
std::string message_source(const std::string& table_path, const GlyphTable& glyphs);

}  // namespace talvok::demo
