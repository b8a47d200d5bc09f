/*
 * Handles menu input as a stack of sections: the top section gets the buttons of a poll, opening
 * something pushes a section and going back pops one. Messages and questions lie above the section
 * that raised them, so closing them returns there. Choices, dialog and stack live in the shared UI
 * state, while the scanned replays and the export calls are statics here. A replay is played by
 * arming it and then setting menu_done, which ends the menu loop that called in.
 */
#include <algorithm>
#include <iostream>
#include <system_error>

#include "talvok/host_replay_menu/replay_menu.h"
#include "talvok/host_replay_menu/video_opener.h"
#include "talvok/input/menu_buttons.h"
#include "talvok/replay/replay.h"
#include "talvok/replay_folder/replay_entry_labels.h"
#include "talvok/replay_menu/replay_texts.h"
#include "talvok/replay_menu/replay_ui_state.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;
using kelprun::i32;
using kelprun::u32;

// A choice kept inside a list of `count` (0 for an empty list).
i32 clamped(i32 choice, std::size_t count) {
  if (count == 0) return 0;
  return std::clamp(choice, 0, static_cast<i32>(count) - 1);
}

// Up and down through a list of `count`, wrapping.
void move_wrapping(i32& choice, std::size_t count, u32 buttons) {
  // The count is the divisor and must not be 0, so callers test for an empty list first. Up from 0
  // in a list of 8 gives (0 + 8 - 1) % 8 = 7.
  const i32 n = static_cast<i32>(count);
  if (buttons & kMenuUp) choice = (choice + n - 1) % n;
  if (buttons & kMenuDown) choice = (choice + 1) % n;
}

void pop_section() {
  auto& stack = replay_ui_state().section_stack;
  if (!stack.empty()) stack.pop_back();
}

void play_replay(const ReplayListEntry& entry) {
  ReplayUiState& state = replay_ui_state();
  if (!entry.error.empty()) {
    show_message("リプレイ", "このリプレイは読めません。", entry.error);
  } else if (!entry.playable) {
    // The text "Hz" in the note is what tells a rate mismatch from other mismatches, so rewording
    // the note can change which message appears.
    if (entry.unplayable_note.find("Hz") != std::string::npos) {
      show_message("リプレイ",
                   "このリプレイは再生できません。\n" + entry.unplayable_note +
                       "\nThe game's 60 Hz setting must match the replay's.",
                   "");
    } else {
      show_message("リプレイ", "このリプレイはこのビルドに合いません。\nThis replay does not match this build.",
                   entry.build + "  " + std::to_string(entry.rate) + " Hz");
    }
  } else if (arm_replay(entry.path.string())) {
    // Set after arming has succeeded; a refused replay leaves the menu open with the reason shown.
    state.chosen_replay = entry.path.string();
    state.menu_done = true;
  } else {
    show_message("リプレイ", "このリプレイは再生できません。\n" + replay_player_status().error, "");
  }
}

void export_replay(const ReplayListEntry& entry) {
  if (!entry.error.empty() || !entry.playable) {
    show_message("ビデオ", "このリプレイはこのビルドで書き出せません。", entry.error);
    return;
  }
  std::string error;
  if (replay_export_calls().start(entry.path, error)) {
    // Pushed just for an export that started, since the export section closes itself as soon as
    // progress is no longer running.
    replay_ui_state().section_stack.push_back(kSectionExport);
  } else {
    show_message("ビデオ", "書き出しを始められませんでした。", error);
  }
}

void entries_input(u32 buttons) {
  ReplayUiState& state = replay_ui_state();
  const auto& entries = state.card.entries;
  if (!entries.empty()) move_wrapping(state.entry_choice, entries.size(), buttons);
  if (buttons & kMenuConfirm) {
    // Clamped again because the choice may date from a longer list of entries.
    if (!entries.empty()) open_card_entry(entries[clamped(state.entry_choice, entries.size())]);
  } else if (buttons & kMenuBack) {
    state.menu_done = true;
  }
}

void replays_input(u32 buttons) {
  ReplayUiState& state = replay_ui_state();
  const auto& replays = listed_replays();
  // Handled before the test for an empty list, so that an empty list can still be left.
  if (buttons & kMenuBack) {
    pop_section();
    return;
  }
  if (replays.empty()) return;
  i32& choice = state.replay_choice;
  move_wrapping(choice, replays.size(), buttons);
  // Jumps of five stop at the ends instead of wrapping: in a list of 8, Left from 2 gives 0 and
  // Right from 5 gives 7.
  if (buttons & kMenuLeft) choice = std::max(choice - 5, 0);
  if (buttons & kMenuRight) choice = std::min(choice + 5, static_cast<i32>(replays.size()) - 1);
  if (choice < 0 || choice >= static_cast<i32>(replays.size())) return;
  const ReplayListEntry& entry = replays[choice];
  if (buttons & kMenuConfirm) {
    play_replay(entry);
  } else if (buttons & kMenuTriangle) {
    export_replay(entry);
  } else if (buttons & kMenuSquare) {
    // The question carries no path, just its kind; the replay is looked up again through
    // replay_choice when the answer is yes.
    ask_yes_no("削除",
               "このリプレイを削除しますか?\n" + format_replay_date(entry.recorded) + "  " + replay_mode_label(entry).label,
               kAskReplay);
  }
}

void videos_input(u32 buttons) {
  ReplayUiState& state = replay_ui_state();
  if (buttons & kMenuBack) {
    pop_section();
    return;
  }
  if (state.videos.empty()) return;
  move_wrapping(state.video_choice, state.videos.size(), buttons);
  if (state.video_choice < 0 || state.video_choice >= static_cast<i32>(state.videos.size())) return;
  const VideoEntry& video = state.videos[state.video_choice];
  if (buttons & kMenuConfirm) {
    open_video(video.path);
  } else if (buttons & kMenuSquare) {
    ask_yes_no("削除", "このビデオを削除しますか?\n" + video.path.string(), kAskVideo);
  }
}

void delete_chosen() {
  ReplayUiState& state = replay_ui_state();
  // While the question is on top the lists get no input, so the choice still points at the item
  // that was asked about.
  if (state.dialog_kind == kAskReplay) {
    const auto& replays = listed_replays();
    if (state.replay_choice >= 0 && state.replay_choice < static_cast<i32>(replays.size()) &&
        !delete_replay_file(replays[state.replay_choice].path)) {
      show_message("削除", "削除できませんでした。", "");
    }
    // Runs after a failure too, so the list matches the folder either way.
    rescan_replays();
  } else if (state.dialog_kind == kAskVideo) {
    if (state.video_choice >= 0 && state.video_choice < static_cast<i32>(state.videos.size())) {
      const fs::path path = state.videos[state.video_choice].path;
      std::error_code error;
      // fs::remove also returns false for a file that is already gone, so that case shows the
      // failure message as well.
      if (fs::remove(path, error)) {
        std::cout << "[replay ui] deleted " << path.string() << "\n";
      } else {
        show_message("削除", "削除できませんでした。", "");
      }
    }
    rescan_videos();
  }
}

void question_input(u32 buttons) {
  ReplayUiState& state = replay_ui_state();
  // With two answers, a press in any direction flips between them.
  if (buttons & (kMenuUp | kMenuDown | kMenuLeft | kMenuRight)) state.dialog_choice = state.dialog_choice == 1 ? 0 : 1;
  if (buttons & kMenuBack) {
    pop_section();
  } else if (buttons & kMenuConfirm) {
    // The question goes before the deletion, so a failure message lands on the list and closes
    // back to it.
    pop_section();
    if (state.dialog_choice == 1) delete_chosen();
  }
}

void export_input(u32 buttons) {
  const ExportProgress progress = replay_export_calls().progress();
  if (progress.running) {
    // Cancelling is a request: the section stays until progress reports that the export has
    // stopped.
    if (buttons & kMenuBack) replay_export_calls().cancel();
    return;
  }
  // Popped before the result is pushed, so the message closes to the list and the result is
  // reported once.
  pop_section();
  // Tested first, so a cancelled export that also carries an error text counts as cancelled.
  if (progress.cancelled) {
    show_message("ビデオ", "書き出しを中止しました。", "The replay file is unchanged.");
  } else if (!progress.error.empty()) {
    show_message("ビデオ", "書き出せませんでした。", progress.error);
  } else {
    show_message("ビデオ", "ビデオに書き出しました。\n" + progress.video_path.string(), "");
  }
}

}  // namespace

std::vector<ReplayListEntry>& listed_replays() {
  static std::vector<ReplayListEntry> replays;
  return replays;
}

ReplayExportCalls& replay_export_calls() {
  static ReplayExportCalls calls;
  return calls;
}

void show_message(const std::string& title, const std::string& text, const std::string& detail) {
  ReplayUiState& state = replay_ui_state();
  state.message_title = title;
  state.message_text = text;
  state.message_detail = detail;
  state.section_stack.push_back(kSectionMessage);
}

void ask_yes_no(const std::string& title, const std::string& text, i32 subject) {
  ReplayUiState& state = replay_ui_state();
  state.message_title = title;
  state.message_text = text;
  state.message_detail.clear();
  // Starts at no, so a Confirm without a direction press deletes nothing.
  state.dialog_choice = 0;
  state.dialog_kind = subject;
  state.section_stack.push_back(kSectionQuestion);
}

void open_card_entry(const CardEntry& entry) {
  ReplayUiState& state = replay_ui_state();
  // The entry's name selects the section, not its title or position; names without a section get a
  // message.
  if (entry.name == "replay_data") {
    rescan_replays();
    state.section_stack.push_back(kSectionReplays);
  } else if (entry.name == "video") {
    rescan_videos();
    state.section_stack.push_back(kSectionVideos);
  } else {
    show_message(entry.title, "この項目はまだありません。", "(" + entry.name + ")");
  }
}

void rescan_replays() {
  listed_replays() = scan_replay_folder();
  ReplayUiState& state = replay_ui_state();
  // The index is kept where it still fits: after the last of 3 replays is deleted, choice 2
  // becomes 1.
  state.replay_choice = clamped(state.replay_choice, listed_replays().size());
}

void rescan_videos() {
  ReplayUiState& state = replay_ui_state();
  state.videos.clear();
  std::error_code error;
  // A missing folder sets the error and leaves the list empty. Advancing with increment(error)
  // reports a failure there instead of throwing, which ends the scan with what was found.
  for (fs::directory_iterator it(replay_folder() / "exports", error), end; !error && it != end; it.increment(error)) {
    std::error_code kind_error;
    // The comparison is exact, so ".MP4" is passed over, as is a folder named like a video.
    if (!it->is_regular_file(kind_error) || it->path().extension() != ".mp4") continue;
    VideoEntry video;
    video.path = it->path();
    std::error_code size_error;
    const auto size = fs::file_size(video.path, size_error);
    // -1 marks a size that could not be read; the video stays listed.
    video.size = size_error ? -1 : static_cast<kelprun::i64>(size);
    video.name = video.path.filename().string().substr(0, 16);
    state.videos.push_back(std::move(video));
  }
  // Descending by path, so names that begin with a sortable date come newest first.
  std::sort(state.videos.begin(), state.videos.end(),
            [](const VideoEntry& a, const VideoEntry& b) { return a.path > b.path; });
  state.video_choice = clamped(state.video_choice, state.videos.size());
}

void replay_menu_input(u32 buttons) {
  const auto& stack = replay_ui_state().section_stack;
  if (stack.empty()) return;
  // The top is read once per call, so a section pushed by a handler gets its first buttons with
  // the next poll.
  switch (stack.back()) {
    case kSectionEntries: entries_input(buttons); break;
    case kSectionReplays: replays_input(buttons); break;
    case kSectionVideos: videos_input(buttons); break;
    case kSectionQuestion: question_input(buttons); break;
    case kSectionMessage:
      if (buttons & (kMenuBack | kMenuConfirm)) pop_section();
      break;
    case kSectionExport: export_input(buttons); break;
    default: break;
  }
}

}  // namespace talvok
