/*
 * Produces the texts of the PC Graphics and Visual Enhancements pages from the edited settings and
 * the host's facts, and carries out the changes of the effect rows. Labels, values, notes and the
 * toggle's cases are tied together by row number alone, so a row added or moved must change in all
 * of them. The pages only read the state; toggle_visual_enhancement is the one function here that
 * writes settings.
 */
#include <algorithm>

#include "settings_page_parts.h"

namespace talvok {
namespace {

// One note for each row of the page, Back included, picked by the current row.
constexpr const char* kGraphicsNotes[] = {
    "Fullscreen is borderless, the picture kept at 480:272. F11 switches it at any time.",
    "The 3D drawn at a multiple of the PSP's 480x272, 2D pixels enlarged. Above 3x with the Vulkan renderer only.",
    "60 FPS draws a picture between every two of the game's 30 frames; the game's speed is unchanged. Vulkan "
    "renderer only.",
    "Nearest keeps the PSP's crisp texture pixels; Linear smooths them.",
    "xBRZ smooths the textures' edges (HUD, text, portraits, models), once as each is loaded. 4x takes four times "
    "the video memory of 2x. Vulkan renderer only.",
    "Vulkan draws on the graphics card; Software is the reference renderer. Changes at the next start.",
    "Post-processing, bloom, ambient occlusion, sharpening, anisotropic filtering and anti-aliasing.",
    "Back to the game's Settings menu.",
};

// The last note belongs to the Back row and speaks of the six effects together.
constexpr const char* kEnhancementNotes[] = {
    "Post-Processing: the game's own colours, richer and deeper (cool shadows, warm highlights).",
    "Bloom: a soft glow round true highlights (energy, sparks), not round whole bright stages.",
    "Ambient Occlusion: soft shadows where surfaces meet. Experimental.",
    "Edge Sharpening: crisps the edges a larger resolution scale leaves soft.",
    "Anisotropic Filtering: the 3D textures sharp at a slant (Vulkan renderer).",
    "Anti-Aliasing: smooths the 3D's edges (2x MSAA, Vulkan renderer); it costs frames on modest GPUs.",
    "Each is on or off at the port's calibrated strength.",
};

// Scale 3 gives "3x (1440x816)".
std::string scale_text(int s) {
  return std::to_string(s) + "x (" + std::to_string(480 * s) + "x" + std::to_string(272 * s) + ")";
}

// A game already running at 60 of its own overrides the setting in the text; the setting itself is
// not touched.
std::string frame_rate_text(const SettingsScreenState& state) {
  if (state.facts.sixty_hz_active) return "60 FPS (native)";
  return state.settings.frame_rate == 60 ? "60 FPS" : "30 FPS";
}

// Any value other than 1 or 2 reads as "Nearest".
const char* filter_text(int filter) {
  if (filter == 1) return "Linear";
  if (filter == 2) return "Game's own";
  return "Nearest";
}

// Values between the offered steps round down: 3 reads "2x", and anything from 4 up reads "4x".
const char* upscale_text(int factor) {
  if (factor < 2) return "Off";
  return factor >= 4 ? "4x" : "2x";
}

std::string graphics_status(const SettingsScreenState& state) {
  // The setting is compared with the renderer that is running, so this line stays until the two
  // agree again.
  if (state.settings.renderer != state.facts.active_renderer) return "The renderer changes the next time the game is started.";
  return state.facts.vulkan_available ? "Applied at once and saved."
                                      : "Vulkan is not in this build: the software renderer is used.";
}

// Contrast, saturation and warmth form one effect: a single value other than 0 makes the
// Post-Processing row read as on.
bool grade_on(const Settings& s) {
  return s.graphics_contrast != 0 || s.graphics_saturation != 0 || s.graphics_warmth != 0;
}

}  // namespace

PageTexts pc_graphics_texts(const SettingsScreenState& state) {
  const Settings& s = state.settings;
  PageTexts t;
  t.title = "PC Graphics";
  t.labels = {"Display Mode",      "Resolution Scale", "Frame Rate",             "Texture Filtering",
              "Texture Upscale",   "Renderer",         "Visual Enhancements...", "Back"};
  t.values = {s.fullscreen ? "Fullscreen" : "Windowed",
              scale_text(s.render_scale),
              frame_rate_text(state),
              filter_text(s.texture_filter),
              upscale_text(s.texture_upscale),
              s.renderer == 1 ? "Vulkan" : "Software",
              "",
              ""};
  // Goes with the "60 FPS (native)" value of the same row: the usual note on in-between pictures
  // would not apply then.
  if (state.row == 2 && state.facts.sixty_hz_active) {
    t.notes = {"The game runs at 60 frames a second of its own: no in-between pictures are needed or drawn."};
  } else {
    t.notes = {note_at(kGraphicsNotes, state.row)};
  }
  t.status_line = graphics_status(state);
  t.subtitle = state.facts.active_renderer == 1 ? "Vulkan renderer" : "Software renderer";
  return t;
}

PageTexts visual_enhancements_texts(const SettingsScreenState& state) {
  const Settings& s = state.settings;
  // In row order, the same as the labels below and the cases of toggle_visual_enhancement.
  const bool effects_on[6] = {grade_on(s),           s.graphics_bloom != 0,  s.graphics_occlusion,
                              s.graphics_sharpen != 0, s.graphics_anisotropic, s.graphics_msaa != 0};
  PageTexts t;
  t.title = "Visual Enhancements";
  t.labels = {"Post-Processing",       "Bloom",         "Ambient Occlusion", "Edge Sharpening",
              "Anisotropic Filtering", "Anti-Aliasing", "Back"};
  // The master switch gates all six: with s.graphics off each row reads off, whatever strengths
  // are still stored.
  for (bool on : effects_on) t.values.push_back(on_off_text(s.graphics && on));
  t.values.push_back("");
  t.notes = {note_at(kEnhancementNotes, state.row)};
  t.status_line = "Shown at once, and saved.";
  t.subtitle = state.facts.active_renderer == 1 ? "Vulkan renderer"
                                                : "Software renderer: no anisotropic filtering or anti-aliasing";
  return t;
}

void toggle_visual_enhancement(int row, Settings& edited, const Settings& calibrated) {
  // With the master switch off all rows read off, yet old strengths may still be stored. They are
  // cleared before the switch goes on, so that only the chosen effect appears. With a bloom
  // strength stored, choosing Edge Sharpening would otherwise bring the bloom back too, and
  // choosing Bloom would set it to 0.
  if (!edited.graphics) {
    edited.graphics = true;
    edited.graphics_contrast = edited.graphics_saturation = edited.graphics_warmth = 0;
    edited.graphics_sharpen = edited.graphics_bloom = 0;
    edited.graphics_occlusion = edited.graphics_anisotropic = false;
    edited.graphics_msaa = 0;
  }
  switch (row) {
    case 0: {
      // Read once before the three writes, since they change what grade_on sees. If only the
      // saturation is set, the effect counts as on and all three go to 0.
      const bool off = !grade_on(edited);
      edited.graphics_contrast = off ? calibrated.graphics_contrast : 0;
      edited.graphics_saturation = off ? calibrated.graphics_saturation : 0;
      edited.graphics_warmth = off ? calibrated.graphics_warmth : 0;
      break;
    }
    // Turning an effect off forgets its strength: a value that differed from the calibrated one
    // comes back as the calibrated one.
    case 1: edited.graphics_bloom = edited.graphics_bloom == 0 ? calibrated.graphics_bloom : 0; break;
    case 2: edited.graphics_occlusion = !edited.graphics_occlusion; break;
    case 3: edited.graphics_sharpen = edited.graphics_sharpen == 0 ? calibrated.graphics_sharpen : 0; break;
    case 4: edited.graphics_anisotropic = !edited.graphics_anisotropic; break;
    // On means 2 samples, a fixed number and not the calibrated record's.
    case 5: edited.graphics_msaa = edited.graphics_msaa == 0 ? 2 : 0; break;
    default: break;
  }
}

}  // namespace talvok
