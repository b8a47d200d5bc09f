#pragma once
#include <map>
#include <string>

#include "kelprun/types.h"

namespace talvok {

using kelprun::u32;
using kelprun::u64;

// Shared by both dialogs; the names are printed in logs and statistics.
enum class DialogStatus : u32 { kNone = 0, kInitialize = 1, kRunning = 2, kFinished = 3, kShutdown = 4 };
const char* dialog_status_name(DialogStatus status);

// Result codes in v0.
inline constexpr u32 kUtilityWrongStatus = 0x80110001;
inline constexpr u32 kUtilityBadAddress = 0x80110002;
inline constexpr u32 kUtilityBadParameter = 0x80110004;
inline constexpr u32 kUtilityOtherDialog = 0x80110005;
inline constexpr u32 kUtilityUnaligned = 0x80000004;

// The request's names as start read and checked them; load, save and write-back use these.
struct SavedataNames {
  std::string game;  // at most 12 bytes
  std::string save;  // at most 19 bytes; "<>" means none
  std::string file;  // at most 12 bytes
};

struct SavedataCounters {
  u32 starts = 0;
  u32 failed_starts = 0;
  u32 status_polls = 0;
  u32 updates = 0;
  u32 shutdowns = 0;
  u32 loads_without_data = 0;
  u32 saves_loaded = 0;
  u32 saves_written = 0;
};

struct SavedataDialog {
  DialogStatus status = DialogStatus::kNone;
  bool active_kind = false;  // the savedata dialog is the active kind (shared with MsgDialog)
  u32 request = 0;
  u32 request_size = 0;
  u32 mode = 0;
  u32 graphics_priority = 0;
  u32 access_priority = 0;
  bool first_update_seen = false;
  u32 step = 0;
  bool overwriting = false;
  bool closing_started = false;
  bool closing_running = false;
  float closing_elapsed = 0.0f;  // seconds
  u32 result = 0;
  u64 pending_event = 0;
  bool pending = false;
  SavedataNames names;
  SavedataCounters counters;
};

struct MsgDialog {
  DialogStatus status = DialogStatus::kNone;
  u32 request = 0;
  u32 request_size = 0;
  u32 options = 0;
  bool routed_to_hub = false;
  u64 pending_event = 0;
  bool pending = false;
};

// The game-data install utility: it copies nothing (the host offers no install), but runs
// through the utility's steps and writes its result.
struct GamedataInstall {
  DialogStatus status = DialogStatus::kNone;
  u32 request = 0;
  u32 starts = 0;
  u64 pending_event = 0;
  bool pending = false;
};

struct UtilityState {
  SavedataDialog savedata;
  MsgDialog msg;
  GamedataInstall install;
  std::map<u32, u32> loaded_modules;  // id -> guest address of its memory (0 = none)
  u32 failed_module_loads = 0;
};

// The one process-wide state; install_utility and reset_utility empty it.
UtilityState& utility_state();

}  // namespace talvok
