#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "talvok/capture/video_export.h"
#include "talvok/replay_folder/replay_folder.h"
#include "talvok/replay_menu/card_config.h"

// The replay menu's sections and what its keys do in them, over the replay UI's record. Main
// thread only.
namespace talvok {

// The open sections of the menu (values of the record's section stack).
enum ReplaySection : kelprun::i32 {
  kSectionEntries = 0,
  kSectionReplays = 1,
  kSectionVideos = 2,
  kSectionQuestion = 3,
  kSectionMessage = 4,
  kSectionExport = 5,
};

// What the question's yes deletes.
inline constexpr kelprun::i32 kAskReplay = 1;
inline constexpr kelprun::i32 kAskVideo = 2;

// The listed replays, above the replay UI's record (which may not know the replay folder).
std::vector<ReplayListEntry>& listed_replays();

// The video export as the menu drives it; tests replace the calls.
struct ReplayExportCalls {
  std::function<bool(const std::filesystem::path& replay, std::string& error)> start = start_video_export;
  std::function<ExportProgress()> progress = export_progress;
  std::function<void()> cancel = cancel_video_export;
};
ReplayExportCalls& replay_export_calls();

void show_message(const std::string& title, const std::string& text, const std::string& detail);
void ask_yes_no(const std::string& title, const std::string& text, kelprun::i32 subject);
void open_card_entry(const CardEntry& entry);
void rescan_replays();
void rescan_videos();
// Applies one poll's buttons to the top section.
void replay_menu_input(kelprun::u32 buttons);

}  // namespace talvok
