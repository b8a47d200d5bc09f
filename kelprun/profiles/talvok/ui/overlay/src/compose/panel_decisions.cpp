/*
 * Decides which panels are due from the frame's inputs and the input history, without drawing or
 * changing any state. The compositor draws by the resulting DuePanels and also asks it whether the
 * last picture may be kept. The set score has its own chain of conditions, as it can come from the
 * preview, a lobby or a local set.
 */
#include "talvok/overlay/overlay_compositor.h"

namespace talvok {
namespace {

constexpr kelprun::u32 kVersusMode = 6;

std::optional<SetScoreView> set_score_due(const OverlayInputs& in) {
  if (!in.both_slots_in_use || in.replay_menu_showing || in.close_prompt_showing) return std::nullopt;
  // The preview's sample score stands before the replay and online checks, so they can't suppress
  // it.
  if (in.hud_preview == 2) return SetScoreView{3, {0, 1}, "CPU", false, -1};
  if (in.replay_stream_active) return std::nullopt;
  if (in.online_versus) {
    // An online match without a lobby set shows no score; it doesn't fall through to the local
    // set.
    if (!in.lobby_set) return std::nullopt;
    return SetScoreView{in.lobby_set->target, in.lobby_set->wins, "P2", false, -1};
  }
  const LocalSetState& set = in.local_set;
  if (set.set_format <= 1 || in.game_mode != kVersusMode) return std::nullopt;
  // Until a set has a target, the chosen format and the current opponent entry stand in: format 5
  // with target 0 shows a target of 5.
  const bool running = set.target != 0;
  const bool cpu = running ? set.opponent_cpu : in.opponent_entry_cpu;
  const bool decided = set.decided && set.winner >= 0;
  return SetScoreView{running ? set.target : set.set_format, set.wins, cpu ? "CPU" : "P2", decided,
                      decided ? set.winner : -1};
}

}  // namespace

bool DuePanels::any() const {
  return training_tools || recording || frame_data || notice || replay || caption || pips > 0 || set_score ||
         nameplates || input_display || page_hint || royale_colours || network_words || watching;
}

// True when nothing outside content_key's reach is due. A new panel belongs either in this list or
// in that key; in neither, its changes could be missed while an old picture is kept.
bool DuePanels::keyed_only() const {
  return !(training_tools || recording || frame_data || notice || replay || caption || nameplates ||
           input_display || watching || royale_colours);
}

bool DuePanels::caption_only() const {
  return caption && !(training_tools || recording || frame_data || notice || replay || pips > 0 || set_score ||
                      nameplates || input_display || page_hint || royale_colours || network_words || watching);
}

DuePanels decide_panels(const OverlayInputs& in, const InputHistory& history) {
  DuePanels due;
  due.training_tools = in.training && in.paused;
  due.recording = !due.training_tools && in.training && in.recording_panel_display && in.recorder.enabled &&
                  in.recorder.in_battle;
  due.watching = in.spectate_watching && !in.rollback_resimulating && in.both_slots_in_use;
  due.frame_data = (in.training || due.watching) && in.frame_data_display;
  due.fps = due.frame_data && !due.training_tools && !due.watching && in.renderer_initialised && in.window_open;
  due.notice = !in.notice.empty() && in.frame < in.notice_end_frame;
  due.replay = in.hud_preview == 0 && in.replay_overlay;
  due.caption = !in.caption.empty();
  if (in.both_slots_in_use) {
    // A latched count of 1 or more wins over the effective one. Latched 0 with effective 3 gives
    // three pips, while latched 2 gives none, whatever the effective count.
    const int n = in.latched_rounds >= 1 ? in.latched_rounds : in.effective_rounds;
    if (n >= 3) due.pips = n;
  }
  due.set_score = set_score_due(in);
  due.nameplates = in.nameplates_visible;
  due.input_display = !history.entries.empty() && ((in.training && !due.training_tools) || due.watching);
  due.page_hint = !in.page_hint.empty() && !in.both_slots_in_use && !in.pad_routine_running;
  due.royale_colours = in.royale_colours.shown;
  // The words outlast their frame by two: stamped at 100, they are still due at 102 and gone at
  // 103.
  due.network_words = in.network_words_frame != -1 &&
                      static_cast<kelprun::i64>(in.frame) <= in.network_words_frame + 2;
  return due;
}

}  // namespace talvok
