#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

// One row of the replay menu's first page; "replay_data" and "video" have actions.
struct CardEntry {
  std::string name;
  std::string title;  // Japanese
  std::string english;
  std::string description;
};

// What the Replays card's pictures are made from.
struct CardLook {
  std::string shown_title;  // derived after the file: the translated title or the title
  std::string english;
  std::string shown_description;
  std::string background = "menu_bg_09";
  double background_hue = -40.0;  // degrees
  std::string art_pack = "fpack/2d/chrsel/0000.fpk";
  std::string art_table = "2d/chrsel/0000.ttd";
  std::string art_picture = "cha01";
  kelprun::i32 art_x = 170;
  kelprun::i32 art_y = 240;
  kelprun::i32 art_width = 170;
  kelprun::i32 art_height = 240;
};

// The values of talvok-card.cfg, all texts UTF-8.
struct CardConfig {
  std::string title = "リプレイ";
  std::string english = "REPLAYS";
  std::string description = "保存したバトルのリプレイを観ることができます";
  std::string translated_title;
  std::string translated_description;
  std::string picture = "menu_bg_08";  // the replay menu's background in the title set
  std::vector<CardEntry> entries;
  CardLook look;
};

// The file's lines: "key value", the value exactly as written after the first space; '#'
// in the first byte comments a line out, unknown keys are ignored. With no entry line the
// two default entries are added; `translation` picks the translated texts for the card.
CardConfig parse_card_config(std::string_view text, bool translation);
// The file at `path` parsed with the translation's state; a file that cannot be read gives
// the defaults.
CardConfig read_card_config(const std::filesystem::path& path);

}  // namespace talvok
