/*
 * Moves settings between the live state and the records that menus edit. A menu takes a copy from
 * current_settings, changes it and hands it to apply_settings, which compares it with the live
 * values, stores it, calls the renderer's and jukebox's hooks and saves the file. Render scale and
 * texture filter take a separate, later path because the surfaces must be dealt with before those
 * values change.
 */
#include "talvok/settings/settings_apply.h"

#include <iostream>

#include "talvok/settings/settings_file.h"
#include "talvok/settings/settings_rules.h"

namespace talvok {
namespace {

// The values the comparison looks at besides render scale and filter, in its order.
bool others_differ(const Settings& live, const Settings& record, int renderer, int frame_rate) {
  // A setting that apply_all copies must also be compared here or in bindings_differ; otherwise a
  // change to it alone gives kUnchanged and is neither stored nor saved. The renderer and frame
  // rate arrive already normalised.
  return live.fullscreen != record.fullscreen || live.renderer != renderer || live.frame_rate != frame_rate ||
         live.skip_intro != record.skip_intro || live.frame_meter != record.frame_meter ||
         live.graphics != record.graphics || live.graphics_contrast != record.graphics_contrast ||
         live.graphics_saturation != record.graphics_saturation || live.graphics_warmth != record.graphics_warmth ||
         live.graphics_sharpen != record.graphics_sharpen || live.graphics_bloom != record.graphics_bloom ||
         live.graphics_occlusion != record.graphics_occlusion ||
         live.graphics_anisotropic != record.graphics_anisotropic || live.graphics_msaa != record.graphics_msaa ||
         live.rounds_to_win != record.rounds_to_win || live.offline_set_format != record.offline_set_format ||
         live.cpu_difficulty != record.cpu_difficulty || live.ghost_sparring != record.ghost_sparring ||
         live.bgm_pack != record.bgm_pack || live.bgm_battle != record.bgm_battle ||
         live.bgm_volume != record.bgm_volume || live.bgm_final_round != record.bgm_final_round ||
         live.input_display != record.input_display || live.texture_upscale != record.texture_upscale;
}

// Stores the whole group, changed or not. Render scale and texture filter are left out because
// apply_settings may set them only after the flush and the surface rebuild.
void apply_all(Settings& live, const Settings& record, int renderer, int frame_rate) {
  live.fullscreen = record.fullscreen;
  live.renderer = renderer;
  live.frame_rate = frame_rate;
  live.skip_intro = record.skip_intro;
  live.frame_meter = record.frame_meter;
  live.rounds_to_win = normal_rounds_to_win(record.rounds_to_win);
  // A length outside the fixed set turns the sets off: 4 is stored as 0, not as 3 or 5.
  live.offline_set_format = normal_offline_set_format(record.offline_set_format);
  live.cpu_difficulty = normal_cpu_difficulty(record.cpu_difficulty);
  live.ghost_sparring = record.ghost_sparring;
  live.bgm_pack = record.bgm_pack;
  live.bgm_battle = record.bgm_battle;
  live.bgm_volume = normal_bgm_volume(record.bgm_volume);
  live.bgm_final_round = record.bgm_final_round;
  live.input_display = record.input_display;
  live.button_icons = record.button_icons;
  live.bind_keys = record.bind_keys;
  live.bind_pad = record.bind_pad;
  live.macro_keys = record.macro_keys;
  live.macro_pad = record.macro_pad;
  live.graphics = record.graphics;
  live.graphics_contrast = record.graphics_contrast;
  live.graphics_saturation = record.graphics_saturation;
  live.graphics_warmth = record.graphics_warmth;
  live.graphics_sharpen = record.graphics_sharpen;
  live.graphics_bloom = record.graphics_bloom;
  live.graphics_occlusion = record.graphics_occlusion;
  live.graphics_anisotropic = record.graphics_anisotropic;
  live.graphics_msaa = record.graphics_msaa;
  live.texture_upscale = normal_texture_upscale(record.texture_upscale);
}

// One owner for the whole program, built on first use, so it can be set at any point of the
// start-up.
BgmSettingsOwner& bgm_owner() {
  static BgmSettingsOwner owner;
  return owner;
}

void flush(kelprun::Runtime& runtime, const SettingsState& state) {
  // An unset hook means that there are no draws to finish.
  if (state.flush_draws) state.flush_draws(runtime);
}

ApplyOutcome save(const SettingsState& state) {
  // With an empty path write_settings reports success, so the outcome is kSaved even without a
  // file.
  return write_settings(state) ? ApplyOutcome::kSaved : ApplyOutcome::kSaveFailed;
}

}  // namespace

void set_bgm_settings_owner(BgmSettingsOwner owner) { bgm_owner() = std::move(owner); }

Settings current_settings(const SettingsState& state) {
  // The jukebox writes its values into this copy; state.live keeps the values last applied.
  Settings record = state.live;
  if (bgm_owner().give) bgm_owner().give(record);
  return record;
}

bool bindings_differ(const SettingsState& state, const Settings& record) {
  const Settings& live = state.live;
  return live.button_icons != record.button_icons || live.bind_keys != record.bind_keys ||
         live.bind_pad != record.bind_pad || live.macro_keys != record.macro_keys ||
         live.macro_pad != record.macro_pad;
}

ApplyOutcome apply_settings(kelprun::Runtime& runtime, SettingsState& state, const Settings& record) {
  // The limit follows the renderer now running, not the one the record asks for: scale 6 together
  // with a switch to Vulkan is stored as 3 while vulkan_draws_3d is false.
  const int scale = drawable_render_scale(record.render_scale, state.vulkan_draws_3d);
  const int filter = normal_texture_filter(record.texture_filter);
  const int renderer = normal_renderer(record.renderer);
  const int frame_rate = normal_frame_rate(record.frame_rate);
  // Both comparisons are made before anything is stored; after apply_all the live values would
  // match the record and the change would be lost.
  const bool differs = others_differ(state.live, record, renderer, frame_rate) || bindings_differ(state, record);
  const bool surfaces_change = scale != state.live.render_scale || filter != state.live.texture_filter;

  if (differs) {
    const int upscale = normal_texture_upscale(record.texture_upscale);
    // Compares the normalised factor, so a record with 3 against a live 2 causes neither a flush
    // nor a new upscale.
    const bool upscale_changes = upscale != state.live.texture_upscale;
    // Draws already queued belong to the old factor and must be finished before the textures
    // change.
    if (upscale_changes) flush(runtime, state);
    apply_all(state.live, record, renderer, frame_rate);
    if (upscale_changes && state.upscale_textures) state.upscale_textures(upscale);
    // The jukebox receives the live values, already clamped, after any change in this group, not
    // only a change of music.
    if (bgm_owner().take) bgm_owner().take(state.live);
  }
  // When the surfaces change too, saving waits until the new scale and filter are live, so the
  // file is written once with everything in it.
  if (!surfaces_change) return differs ? save(state) : ApplyOutcome::kUnchanged;

  flush(runtime, state);
  // The surfaces go back to guest memory at the old scale before they are forgotten.
  if (scale != state.live.render_scale && state.rebuild_surfaces) state.rebuild_surfaces(runtime, scale);
  // Stored only after the rebuild, which still needs the old scale to write the surfaces back.
  state.live.render_scale = scale;
  state.live.texture_filter = filter;
  ++state.texture_filter_changes;
  const ApplyOutcome outcome = save(state);
  std::cout << "[gpu] settings changed: render scale " << scale << ", texture filter " << texture_filter_name(filter)
            << std::endl;
  return outcome;
}

}  // namespace talvok
