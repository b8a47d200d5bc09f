/*
 * Connects the game's font calls to their handlers and holds the settings that outlive a reset.
 * start_font_service replaces the shared FontState with a fresh one and then registers the
 * handlers, while the folder and hooks live in a separate static that it leaves alone. The
 * character calls pass their codes through map_button_symbol, which consults those hooks to show a
 * button's label in place of its symbol. The statistics text reads the same FontState the handlers
 * update.
 */
#include "talvok/font/font_service.h"

#include <cstdio>
#include <cstdlib>

#include "font_calls.h"
#include "font_state.h"
#include "kelprun/env.h"
#include "kelprun/hle.h"

namespace talvok {

namespace {

constexpr const char* kLibFont = "sceLibFont";

struct FontCall {
  u32 nid;
  void (*handler)(kelprun::Runtime&, kelprun::AllegrexContext&);
};

// install_font_calls registers each row under kLibFont, so a new call needs only a handler and a
// row here.
constexpr FontCall kCalls[] = {
    {0x67F17ED7, sce_font_new_lib},
    {0x574B6FBC, sce_font_done_lib},
    {0xA834319D, sce_font_open},
    {0x3AEA8CB6, sce_font_close},
    {0x0DA7535E, sce_font_get_font_info},
    {0xDCC80C2F, sce_font_get_char_info},
    {0xCA1E6945, sce_font_get_char_glyph_image_clip},
    {0xEE232411, sce_font_set_alt_character_code},
    {0xBC75D85B, sce_font_get_font_list},
    {0x27F6E642, sce_font_get_num_font_list},
};

// Wiring kept across resets: the folder main sets and the controls service's hooks.
struct FontSetup {
  std::filesystem::path folder;
  FontHooks hooks;
};

// Built on first use, so the folder and hooks can be set before start_font_service runs.
FontSetup& font_setup() {
  static FontSetup setup;
  return setup;
}

struct ButtonSymbol {
  u32 code;
  u32 button;
};

constexpr ButtonSymbol kButtonSymbols[] = {
    {0x25CB, 0x2000},  // circle
    {0x00D7, 0x4000},  // cross
    {0x25A1, 0x8000},  // square
    {0x25B3, 0x1000},  // triangle
};
constexpr u32 kCircle = 0x2000;
constexpr u32 kCross = 0x4000;

}  // namespace

void set_font_hooks(FontHooks hooks) { font_setup().hooks = std::move(hooks); }

// A non-empty TALVOK_FONT_DIR wins; otherwise a program folder of /app gives /app/flash0/font.
// Nothing here checks that the folder exists.
std::filesystem::path font_dir_for(const std::filesystem::path& program_folder) {
  if (const std::string_view value = kelprun::env_text("TALVOK_FONT_DIR"); !value.empty()) return value;
  return program_folder / "flash0" / "font";
}

void set_font_dir(std::filesystem::path folder) { font_setup().folder = std::move(folder); }

const std::filesystem::path& font_dir() { return font_setup().folder; }

void start_font_service(kelprun::Runtime& runtime) {
  // Drops libraries, open fonts, loaded fonts and counters together, so pointers from find_library
  // or find_open_font must not be kept across it.
  font_state() = FontState{};
  install_font_calls(runtime);
}

void install_font_calls(kelprun::Runtime& runtime) {
  for (const FontCall& call : kCalls) kelprun::register_hle(runtime, kLibFont, call.nid, call.handler);
}

// Returns the code unchanged unless it is one of the four symbols and the hooks supply a usable
// label. With western menus, circle 0x25CB becomes button 0x4000; if its label is "A", the result
// is 0x41.
u32 map_button_symbol(u32 code) {
  const ButtonSymbol* symbol = nullptr;
  for (const ButtonSymbol& s : kButtonSymbols) {
    if (s.code == code) symbol = &s;
  }
  if (symbol == nullptr) return code;
  const FontHooks& hooks = font_setup().hooks;
  if (!hooks.prompt_style || hooks.prompt_style() == 1) return code;
  u32 button = symbol->button;
  // An unset hook counts as western. Only circle and cross trade places; square and triangle keep
  // their buttons.
  if (!hooks.menu_buttons_western || hooks.menu_buttons_western()) {
    if (button == kCircle) {
      button = kCross;
    } else if (button == kCross) {
      button = kCircle;
    }
  }
  if (!hooks.button_prompt_label) return code;
  const std::string label = hooks.button_prompt_label(button);
  // Only a single printable, non-space ASCII character can stand in for the symbol; a label such
  // as "LB" leaves the original code.
  if (label.size() == 1 && label[0] >= 33 && label[0] <= 126) return static_cast<u8>(label[0]);
  return code;
}

std::string font_stats_text() {
  const FontState& s = font_state();
  u64 open = 0;
  // The map can hold entries whose open flag is false, so its size would not be the number of open
  // fonts.
  for (const auto& [handle, font] : s.open_fonts) open += font.open ? 1 : 0;
  return "Font: " + std::to_string(s.fonts.size()) + " internal fonts" +
         (s.loaded ? "" : " (not loaded yet)") + ", " + std::to_string(s.stats.libraries) +
         " libraries, " + std::to_string(s.stats.opens) + " opens, " +
         std::to_string(s.stats.closes) + " closes, " + std::to_string(open) + " open, " +
         std::to_string(s.stats.char_infos) + " char infos, " + std::to_string(s.stats.glyphs) +
         " glyphs drawn, " + std::to_string(s.stats.guest_calls) + " calls to the game's allocator\n";
}

void font_stats() { std::fputs(font_stats_text().c_str(), stdout); }

}  // namespace talvok
