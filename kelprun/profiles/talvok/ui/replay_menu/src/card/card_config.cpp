/*
 * Turns the card file's text into a CardConfig that can be used whatever the text holds. Each line
 * is cut into key and value and applied over the struct's defaults, so a later line wins over an
 * earlier one, while entry lines add up. The look's shown texts and the default entries are
 * settled only after the last line.
 */
#include "talvok/replay_menu/card_config.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "talvok/merge/translation.h"

namespace talvok {
namespace {

// An empty value keeps both defaults. A name alone sets the hue to 0, not to the default -40, so
// the picture keeps its own colours.
void set_background(CardLook& look, const std::string& value) {
  std::istringstream fields(value);
  std::string name;
  if (!(fields >> name)) return;
  double hue = 0.0;
  if (!(fields >> hue)) hue = 0.0;
  look.background = name;
  look.background_hue = hue;
}

// All seven fields or none: they are read into locals first, so a short or misspelt line leaves
// the default art whole. Ranges are not checked here; place_crop clamps them to the picture.
void set_art(CardLook& look, const std::string& value) {
  std::istringstream fields(value);
  std::string pack, table, picture;
  kelprun::i32 x = 0, y = 0, width = 0, height = 0;
  if (!(fields >> pack >> table >> picture >> x >> y >> width >> height)) return;
  look.art_pack = pack;
  look.art_table = table;
  look.art_picture = picture;
  look.art_x = x;
  look.art_y = y;
  look.art_width = width;
  look.art_height = height;
}

// "video A|B" gives name "video", title "A", english "B" and an empty description. Text after a
// third bar is dropped.
CardEntry parse_entry(const std::string& value) {
  CardEntry entry;
  const std::size_t space = value.find(' ');
  entry.name = value.substr(0, space);
  if (space == std::string::npos) return entry;
  std::string* parts[] = {&entry.title, &entry.english, &entry.description};
  std::size_t start = space + 1;
  for (std::string* part : parts) {
    const std::size_t bar = value.find('|', start);
    *part = value.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return entry;
}

void apply_line(CardConfig& config, const std::string& key, const std::string& value) {
  if (key == "title") config.title = value;
  else if (key == "english") config.english = value;
  else if (key == "description") config.description = value;
  else if (key == "translated_title") config.translated_title = value;
  else if (key == "translated_description") config.translated_description = value;
  else if (key == "picture") config.picture = value;
  else if (key == "card_background") set_background(config.look, value);
  else if (key == "card_art") set_art(config.look, value);
  else if (key == "entry") config.entries.push_back(parse_entry(value));
}

}  // namespace

CardConfig parse_card_config(std::string_view text, bool translation) {
  CardConfig config;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    // For a last line without a newline this passes the text's size, which ends the loop.
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    const std::size_t space = line.find(' ');
    // A key alone counts as an empty value: "title" by itself clears the title.
    if (space == std::string::npos) {
      apply_line(config, line, "");
    } else {
      apply_line(config, line.substr(0, space), line.substr(space + 1));
    }
  }
  // Decided after the loop, so the order of the title and translation lines does not matter.
  const bool title_translated = translation && !config.translated_title.empty();
  const bool description_translated = translation && !config.translated_description.empty();
  config.look.shown_title = title_translated ? config.translated_title : config.title;
  config.look.english = config.english;
  config.look.shown_description = description_translated ? config.translated_description : config.description;
  if (config.entries.empty()) {
    config.entries = {{"replay_data", "リプレイデータ", "Replay Data", "保存したリプレイを観る・ビデオに書き出す"},
                      {"video", "ビデオ", "Video", "書き出したビデオを観る"}};
  }
  return config;
}

CardConfig read_card_config(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::string text;
  // An unreadable file leaves the text empty, which parses to the defaults.
  if (file) text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return parse_card_config(text, translation_on());
}

}  // namespace talvok
