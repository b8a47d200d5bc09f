/*
 * Runs the training menu: a main page of settings rows and three sub-pages for graphics, music and
 * training tools. The screen loop calls draw() and act() through the steps set up in run(). One
 * pass of act() moves the row, lets the current page's handler edit a working copy of the settings
 * or the live training switches, then compares with copies taken before to decide what to apply
 * and whether to redraw. The chosen track and recording outlive the menu in function statics,
 * while the training switches live in the host state.
 */
#include <algorithm>
#include <ostream>

#include "kelprun/runtime.h"
#include "screens/menu_rows.h"
#include "screens/screen_frame.h"
#include "talvok/bgm/bgm_jukebox.h"
#include "talvok/bgm/online_music.h"
#include "talvok/host/host_state.h"
#include "talvok/host/menu_text_raster.h"
#include "talvok/host/training_tools.h"
#include "talvok/host/window_switches.h"
#include "talvok/input/host_controller.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/keyboard.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/menu_pages/training_menu_pages.h"
#include "talvok/settings/settings_apply.h"
#include "talvok/settings/settings_rules.h"

namespace talvok {
namespace {

// Function keys are counted on from F1, so kF1 + 10 is F11.
const std::vector<int> kMenuKeys = {'W',        'S',       'A',       'D',         vk::kUp,     vk::kDown,
                                    vk::kLeft,  vk::kRight, vk::kOem1, vk::kOem7,   vk::kReturn, vk::kF1,
                                    vk::kEscape, vk::kF1 + 10};
constexpr int kMsaaSteps[3] = {0, 2, 4};

// The menu's own selected track and recording, kept between openings.
int& menu_track() {
  static int track = 0;
  return track;
}
int& menu_recording() {
  static int recording = 0;
  return recording;
}

// Gives the index from which a step of c starts. A value outside the list, say 8, starts at index
// 2 going forwards, so that the step wraps round to index 0.
int msaa_position(int msaa, int c) {
  for (int k = 0; k < 3; ++k) {
    if (kMsaaSteps[k] == msaa) return k;
  }
  return c > 0 ? 2 : 0;  // anything else goes to 0, or to 4 backwards
}

class TrainingMenu {
 public:
  // The settings are copied first because read_packs() looks up the tracks of the pack named in
  // that copy. host_settings() is dereferenced here without a test, so it must exist before the
  // menu opens.
  explicit TrainingMenu(const ScreenOpening& o) : o_(o), hooks_(host_feature_hooks()) {
    st_.settings = current_settings(*host_settings());
    rescan_bgm_packs();
    read_packs();
    read_recordings();
    st_.rows = training_menu_rows(host_state().training.tools_active);
    st_.track = menu_track();
    st_.recording = menu_recording();
    XInputGamepad pad;
    // Takes the starting state of the controller, so the first act() does not see a change and
    // redraw for nothing.
    controller_connected_ = read_host_controller(pad);
  }

  void run() {
    ScreenContext context{o_.runtime, o_.pixels, o_.width, o_.height, o_.clock, o_.log};
    ScreenSteps steps;
    steps.keys = kMenuKeys;
    steps.input = ScreenInput::keys;
    steps.clear_overlays = true;
    steps.script_at_entry = false;
    steps.script_each_iteration = false;
    steps.draw = [this] { draw(); };
    steps.act = [this](const ScreenActions& a, int) { return act(a); };
    steps.window_closed = [] { preview_bgm_track("", -1); };
    const ScreenEnd end = run_screen(context, steps);
    // Stored before the window_closed test, so both ways out keep the selection for the next
    // opening.
    menu_track() = st_.track;
    menu_recording() = st_.recording;
    // The window_closed step above has its own call to stop the preview, and leave_screen() is
    // skipped on this way out.
    if (end == ScreenEnd::window_closed) return;
    preview_bgm_track("", -1);
    leave_screen(latch_, true);
  }

 private:
  void read_packs() {
    st_.pack_names = bgm_pack_names();
    st_.pack_tracks = bgm_pack_tracks(st_.settings.bgm_pack);
  }
  // Features are reached through hooks that may be unset; an unset one reads as an empty list here
  // and as 0, false or empty text in draw().
  void read_recordings() { st_.recordings = hooks_.list_recordings ? hooks_.list_recordings() : std::vector<std::string>{}; }

  void draw() {
    // Facts, switches and hook states are gathered again on each draw, so the page shows changes
    // made outside the menu too.
    fill_page_facts(st_.facts);
    const TrainingSwitches& t = host_state().training;
    st_.switches = {t.frame_meter, t.recorder_panel, t.time_scale, t.infinite_spirit, t.loop};
    TrainingPageFacts& f = st_.training;
    f.recorder_status = hooks_.recorder_status_text ? hooks_.recorder_status_text() : "";
    f.dummy_ai = hooks_.training_dummy_ai ? hooks_.training_dummy_ai() : 0;
    f.ghost_count = live_switches().ghost_count;
    f.ghost_recording = hooks_.ghost_recording_active && hooks_.ghost_recording_active();
    f.ghost_recording_status = hooks_.ghost_recording_status ? hooks_.ghost_recording_status() : "";
    f.preview_index = bgm_preview_index();
    f.ai_tier_name = hooks_.ai_tier_name;
    MenuPage page;
    build_training_menu_page(st_, page);
    menu_text_raster(o_.pixels, o_.width, o_.height, st_.row, page);
  }

  bool on_main() const { return !st_.graphics_page && !st_.bgm_page && !st_.training_page; }

  // Back to the main page on the row of the entry that opened the sub-page.
  void to_main(int entry) {
    st_.graphics_page = st_.bgm_page = st_.training_page = false;
    const auto it = std::find(st_.rows.begin(), st_.rows.end(), entry);
    st_.row = it == st_.rows.end() ? 0 : static_cast<int>(it - st_.rows.begin());
  }

  ScreenStep act(const ScreenActions& a) {
    XInputGamepad pad;
    const bool connected = read_host_controller(pad);
    const bool controller_changed = connected != controller_connected_;
    controller_connected_ = connected;
    // F1 closes the menu from any page, while back closes it from the main page and elsewhere only
    // returns there.
    const bool close = key_pressed(vk::kF1) || a.scripted == vk::kF1;
    if (a.back && on_main()) latch_ = true;
    if (close || (a.back && on_main())) return {true, false};
    if (on_main() && a.confirm() && current_id() == kCloseRow) return {true, false};
    if (a.back) {
      // The entry is chosen from the page flags before to_main() clears them, so the cursor lands
      // on the row that opened the page.
      to_main(st_.graphics_page ? kGraphicsEntryRow : st_.bgm_page ? kJukeboxEntryRow : kTrainingEntryRow);
      return {false, true};
    }
    // These copies must be taken before the row moves or a handler runs, because the tests for
    // changes below compare against them.
    const TrainingMenuState before = st_;
    const TrainingSwitches switches_before = host_state().training;
    const int preview_before = bgm_preview_index();
    const int count = training_menu_row_count(st_);
    // Both moves wrap: with 4 rows, up from row 0 gives (0 + 4 - 1) % 4 = 3. The move comes before
    // the handlers, so an action in the same pass applies to the new row.
    if (a.up) st_.row = (st_.row + count - 1) % count;
    if (a.down) st_.row = (st_.row + 1) % count;
    // Confirm counts as a step forward in c but not in direction. Rows that should move only with
    // left and right, such as the graded sliders, use direction.
    const int c = a.right || a.confirm() ? 1 : a.left ? -1 : 0;
    const int direction = a.right ? 1 : a.left ? -1 : 0;
    bool training_acted = false;
    if (st_.graphics_page) {
      graphics_row(a, c, direction);
    } else if (st_.bgm_page) {
      jukebox_row(a, c, direction);
    } else if (st_.training_page) {
      training_acted = training_row(a, c, direction);
    } else {
      main_row(a, c);
    }
    // The full screen mode was switched outside the rows, so the working copy takes it over.
    // Otherwise the next apply() would hand the old mode to set_fullscreen() and undo the switch.
    if (a.fullscreen_switched) st_.settings.fullscreen = host_settings()->live.fullscreen;
    if (a.scripted == vk::kF1 + 10) st_.settings.fullscreen = !st_.settings.fullscreen;
    const bool changed = st_.settings != before.settings;
    if (changed) apply();
    const TrainingSwitches& t = host_state().training;
    // The loop switch is not among these, so changing it does not refresh the window title; the
    // redraw still comes through training_acted.
    const bool switched = t.frame_meter != switches_before.frame_meter ||
                          t.recorder_panel != switches_before.recorder_panel ||
                          t.time_scale != switches_before.time_scale ||
                          t.infinite_spirit != switches_before.infinite_spirit;
    if (switched) refresh_window_title();
    // A command may have added a recording, so the list is fetched again before the next draw.
    if (training_acted) read_recordings();
    const bool redraw = changed || switched || controller_changed || training_acted || st_.row != before.row ||
                        st_.graphics_page != before.graphics_page || st_.bgm_page != before.bgm_page ||
                        st_.training_page != before.training_page || st_.track != before.track ||
                        bgm_preview_index() != preview_before || st_.save_failure != before.save_failure;
    // The first value ends the menu and the second asks for a redraw.
    return {false, redraw};
  }

  // The row id under the cursor on the main page, or -1 when the row lies outside the list, so the
  // lookup cannot run past its end.
  int current_id() const {
    return st_.row >= 0 && st_.row < static_cast<int>(st_.rows.size()) ? st_.rows[static_cast<std::size_t>(st_.row)]
                                                                       : -1;
  }

  // Hands the whole working copy over to the live settings. The outcome of saving goes into
  // save_failure, which act() compares so that a new failure text is drawn.
  void apply() {
    ++host_state().settings_menu_changes;
    SettingsState& live = *host_settings();
    note_save_outcome(st_.save_failure, apply_settings(o_.runtime, live, st_.settings), live.path.string());
    set_fullscreen(st_.settings.fullscreen, o_.log);
  }

  void main_row(const ScreenActions& a, int c) {
    Settings& s = st_.settings;
    const int id = current_id();
    // Confirm on an entry row opens its page at row 0 and stops there. On other rows no flag is
    // set, and the confirm goes on below as a step forward.
    if (a.confirm()) {
      st_.graphics_page = id == kGraphicsEntryRow;
      st_.bgm_page = id == kJukeboxEntryRow;
      st_.training_page = id == kTrainingEntryRow;
      if (!on_main()) st_.row = 0;
      if (st_.bgm_page) read_packs();
      if (!on_main()) return;
    }
    if (c == 0) return;
    switch (id) {
      case kRenderScaleRow: {
        const int m = max_render_scale(host_settings()->vulkan_draws_3d);
        // Keeps the scale within 1 to m and wraps: with m = 4, stepping up from 4 gives ((4 + 4 +
        // 1 - 1) % 4) + 1 = 1, and down from 1 gives 4. A stored scale above m is cut to m first.
        s.render_scale = ((std::min(m, s.render_scale) + m + c - 1) % m) + 1;
        break;
      }
      // Adding the number of choices before the remainder keeps a backward step from going
      // negative: 0 - 1 + 3 gives 2. The rounds and difficulty rows do the same with 6 and 7.
      case kTextureFilterRow: s.texture_filter = (s.texture_filter + c + 3) % 3; break;
      case kFullscreenRow: s.fullscreen = !s.fullscreen; break;
      case kRendererRow: s.renderer = s.renderer == 1 ? 0 : 1; break;
      case kInBetweenRow:
        // The row has no effect while sixty_hz_active is set. Otherwise 60 becomes 30 and any
        // other value becomes 60.
        if (!st_.facts.sixty_hz_active) s.frame_rate = s.frame_rate == 60 ? 30 : 60;
        break;
      case kSkipIntroRow: s.skip_intro = !s.skip_intro; break;
      case kRoundsToWinRow: s.rounds_to_win = (s.rounds_to_win + c + 6) % 6; break;
      case kOfflineSetRow: s.offline_set_format = step_offline_set(s.offline_set_format, c); break;
      case kCpuDifficultyRow: s.cpu_difficulty = (s.cpu_difficulty + c + 7) % 7; break;
      case kGhostSparringRow: s.ghost_sparring = !s.ghost_sparring; break;
      default: break;
    }
  }

  void graphics_row(const ScreenActions& a, int c, int direction) {
    Settings& s = st_.settings;
    // The order must match rows 1 to 5 of the page, since the row number picks the pointer.
    int* grades[5] = {&s.graphics_contrast, &s.graphics_saturation, &s.graphics_warmth, &s.graphics_sharpen,
                      &s.graphics_bloom};
    const int row = st_.row;
    // Moves a grade by 10 and stops at the ends instead of wrapping, so 95 stepped up becomes 100.
    // Confirm has direction 0 and adds nothing.
    if (row >= 1 && row <= 5) *grades[row - 1] = std::clamp(*grades[row - 1] + 10 * direction, 0, 100);
    // to_main() changes st_.row, but the tests below use the local copy, still 9, so no graphics
    // setting changes as the page closes.
    if (row == 9 && a.confirm()) to_main(kGraphicsEntryRow);
    if (c == 0) return;
    if (row == 0) s.graphics = !s.graphics;
    if (row == 6) s.graphics_occlusion = !s.graphics_occlusion;
    if (row == 7) s.graphics_anisotropic = !s.graphics_anisotropic;
    if (row == 8) s.graphics_msaa = cycled(kMsaaSteps, msaa_position(s.graphics_msaa, c), c);
  }

  void jukebox_row(const ScreenActions& a, int c, int direction) {
    if (st_.row == 7 && a.confirm()) to_main(kJukeboxEntryRow);
    jukebox_row_step(st_.row, a.confirm(), c, direction, st_.settings, {st_.pack_names, st_.pack_tracks, st_.track});
  }

  void command(const std::string& text) {
    if (hooks_.recorder_command) hooks_.recorder_command(text);
  }

  // True when the row acted (any change or confirm).
  bool training_row(const ScreenActions& a, int c, int direction) {
    TrainingSwitches& t = host_state().training;
    const int row = st_.row;
    // The time scale row ignores confirm, as it has two ends and no natural next value.
    const bool acts = row == 2 ? direction != 0 : c != 0;
    if (!acts) return false;
    const std::string name = selected_recording_name(st_.recordings, st_.recording);
    switch (row) {
      case 0:
        t.frame_meter = !t.frame_meter;
        ++t.frame_meter_switches;
        // Copied into the working settings so that act() sees a change and saves it. The other
        // switches on this page change in the host state alone.
        st_.settings.frame_meter = t.frame_meter;
        break;
      case 1: t.recorder_panel = !t.recorder_panel; break;
      case 2: {
        // Counted as a change only when the value moves; at 10, a step right stays at 10.
        const int scale = std::clamp(t.time_scale + direction, 1, 10);
        if (scale != t.time_scale) ++t.time_scale_changes;
        t.time_scale = scale;
        break;
      }
      case 3: t.infinite_spirit = !t.infinite_spirit; break;
      case 4:
        if (!a.confirm()) break;
        // The recorder is taken as running when its status text begins with "recording", so a
        // changed wording of that status would break this toggle.
        if ((hooks_.recorder_status_text ? hooks_.recorder_status_text() : "").rfind("recording", 0) == 0) {
          command("stop");
        } else {
          // The number follows the list length: with two recordings listed, the new one is asked
          // for as recording-3.
          command("rec recording-" + std::to_string(st_.recordings.size() + 1));
        }
        break;
      case 5:
        // Nothing to move through without a recording.
        if (!st_.recordings.empty()) {
          const int n = static_cast<int>(st_.recordings.size());
          st_.recording = (st_.recording + c + n) % n;
        }
        break;
      case 6:
      case 7:
        if (a.confirm() && !name.empty()) command((row == 6 ? "dummy " : "self ") + name + (t.loop ? " loop" : ""));
        break;
      case 8: t.loop = !t.loop; break;
      case 9:
        if (a.confirm()) command("stop");
        break;
      case 10:
        if (hooks_.set_training_dummy_ai) {
          // Steps through modes 0 to 2 and wraps, with an unset getter read as mode 0.
          hooks_.set_training_dummy_ai(((hooks_.training_dummy_ai ? hooks_.training_dummy_ai() : 0) + c + 3) % 3);
        }
        break;
      case 11:
        if (a.confirm() && hooks_.set_ghost_recording) {
          hooks_.set_ghost_recording(!(hooks_.ghost_recording_active && hooks_.ghost_recording_active()));
        }
        break;
      case 12:
        // The reset is counted only when the hook exists and reports true.
        if (a.confirm() && hooks_.request_training_position_reset && hooks_.request_training_position_reset()) {
          ++t.position_resets;
        }
        break;
      default:
        if (a.confirm()) to_main(kTrainingEntryRow);
        break;
    }
    return true;
  }

  const ScreenOpening& o_;
  HostFeatureHooks& hooks_;
  TrainingMenuState st_;
  // Controller state seen by the last act(); a difference makes the page redraw.
  bool controller_connected_ = false;
  // Set when back closed the menu from the main page, and handed to leave_screen() at the end.
  bool latch_ = false;
};

}  // namespace

void run_training_menu(const ScreenOpening& opening) {
  ++host_state().settings_menu_opened;
  TrainingMenu menu(opening);
  menu.run();
}

}  // namespace talvok
