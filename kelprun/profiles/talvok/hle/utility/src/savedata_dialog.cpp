#include "talvok/utility/savedata_dialog.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "dialog_events.h"
#include "kelprun/format.h"
#include "kelprun/runtime.h"
#include "savedata_list.h"
#include "savedata_request.h"
#include "savedata_request_log.h"
#include "talvok/kernel/interrupts.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/kernel/threads.h"
#include "talvok/kernel/virtual_time.h"
#include "talvok/utility/msg_dialog.h"
#include "talvok/utility/savedata_store.h"

namespace talvok {
namespace {

using kelprun::format_hex32;
using kelprun::Runtime;
using namespace savedata_request;

constexpr u64 kOpenDelay = 200000;
constexpr u64 kUpdateWait = 300;
constexpr u64 kShutdownDelay = 2000;
constexpr u64 kShutdownCost = 135;
constexpr float kClosingSeconds = 0.2f;

// LOAD and SAVE sub-steps.
constexpr u32 kSaveConfirm = 1;
constexpr u32 kSaveWrite = 2;
constexpr u32 kSaveClose = 3;
constexpr u32 kLoadConfirm = 4;
constexpr u32 kLoadRead = 5;
constexpr u32 kLoadDone = 6;
constexpr u32 kLoadFailed = 7;
constexpr u32 kLoadNoFile = 8;

SavedataDialog& dialog() { return utility_state().savedata; }

bool file_exists_in_save(const SavedataNames& names) {
  if (names.file.empty()) return false;
  std::error_code error;
  return std::filesystem::exists(savedata_folder(names.game, names.save) / names.file, error);
}

bool list_mode(u32 mode) {
  return mode == kSavedataModeListLoad || mode == kSavedataModeListSave || mode == kSavedataModeListDelete;
}

// No list is shown: a list save takes the list's first name, a list load the first listed save
// that has its data file; the name chosen goes into the request. Empty when there is none.
std::string choose_from_list(kelprun::GuestMemory& memory, u32 request, u32 mode, SavedataNames names) {
  for (const std::string& name : read_save_list(memory, request)) {
    names.save = name;
    if (mode == kSavedataModeListLoad && !file_exists_in_save(names)) continue;
    write_save_name(memory, request, name);
    return name;
  }
  return {};
}

bool empty_folder_name(const SavedataNames& names) {
  return names.game.empty() && (names.save.empty() || names.save == "<>");
}

u32 check_request(const kelprun::GuestMemory& memory, u32 request) {
  if (dialog().status != DialogStatus::kNone) return kUtilityWrongStatus;
  if (utility_state().install.status != DialogStatus::kNone) return kUtilityOtherDialog;
  if (request == 0 || !memory.in_range(request, kMinimumReadable)) return kUtilityBadAddress;
  const u32 size = memory.load32(request + kSize);
  if (!accepted_size(size)) return kUtilityBadParameter;
  if (!memory.in_range(request, size)) return kUtilityBadAddress;
  if (request % 4 != 0) return kUtilityUnaligned;
  return 0;
}

u32 start(Runtime& runtime, u32 request) {
  const kelprun::GuestMemory& memory = runtime.memory;
  if (const u32 refused = check_request(memory, request)) return refused;
  const u32 size = memory.load32(request + kSize);
  const u32 mode = memory.load32(request + kMode);
  SavedataNames names = read_names(memory, request);
  log_savedata_request(memory, request, size, mode, names);
  if (mode == kSavedataModeListLoad || mode == kSavedataModeListSave) {
    names.save = choose_from_list(runtime.memory, request, mode, names);
    // A list save with no usable name has nowhere to write.
    if (names.save.empty() && mode == kSavedataModeListSave) return kUtilityBadParameter;
  }
  if (bad_path_name(names.game) || bad_path_name(names.save) || bad_path_name(names.file)) {
    return kUtilityBadParameter;
  }
  // With both names empty the save would be the SAVEDATA folder itself.
  if (empty_folder_name(names) && !list_mode(mode)) return kUtilityBadParameter;

  SavedataDialog& d = dialog();
  d.request = request;
  d.request_size = size;
  d.mode = mode;
  d.graphics_priority = memory.load32(request + kGraphicsPriority);
  d.access_priority = memory.load32(request + kAccessPriority);
  d.first_update_seen = false;
  d.step = 0;
  d.overwriting = false;
  d.closing_started = false;
  d.closing_running = false;
  d.closing_elapsed = 0.0f;
  d.result = 0;
  d.names = std::move(names);
  if (mode == kSavedataModeSave || mode == kSavedataModeListSave) {
    d.overwriting = file_exists_in_save(d.names);
    d.step = kSaveConfirm;
  } else if (mode == kSavedataModeLoad || mode == kSavedataModeListLoad) {
    // A list load that found no listed save loads nothing, not the game's unnamed folder.
    const bool chosen = mode == kSavedataModeLoad || !d.names.save.empty();
    d.step = chosen && file_exists_in_save(d.names) ? kLoadConfirm : kLoadNoFile;
  }
  close_msg_for_other_kind();
  d.active_kind = true;
  d.status = DialogStatus::kInitialize;
  schedule_dialog_change(DialogKind::kSavedata, virtual_time() + kOpenDelay, DialogStatus::kInitialize,
                         DialogStatus::kRunning);
  return 0;
}

void start_closing_delay(SavedataDialog& d) {
  if (d.closing_started) return;
  d.closing_started = true;
  d.closing_running = true;
  d.closing_elapsed = 0.0f;
}

std::string folder_text(const SavedataDialog& d) { return savedata_folder(d.names.game, d.names.save).string(); }

// False when the run stopped inside the save.
bool save_step(Runtime& runtime, SavedataDialog& d, u32& code) {
  std::string description;
  code = savedata_save(runtime, d.request, d.request_size, d.names, description);
  if (runtime.stopped()) return false;
  if (code == 0) {
    d.counters.saves_written += 1;
    std::printf("[savedata] update: %s wrote %s (%s)\n", savedata_mode_name(d.mode), folder_text(d).c_str(),
                description.c_str());
  } else {
    std::printf("[savedata] update: %s failed, result %s\n", savedata_mode_name(d.mode), format_hex32(code).c_str());
  }
  return true;
}

// Returns false when the run stopped inside the work.
bool autoload(Runtime& runtime, SavedataDialog& d) {
  if (!d.first_update_seen) {
    d.first_update_seen = true;
    return true;
  }
  if (!savedata_load_step(runtime)) return false;
  d.status = DialogStatus::kFinished;
  return true;
}

// The size query and the delete dialog end at their second update without touching a save.
bool answer(SavedataDialog& d, u32 result) {
  if (!d.first_update_seen) {
    d.first_update_seen = true;
    return true;
  }
  d.result = result;
  std::printf("[savedata] update: %s answered %s\n", savedata_mode_name(d.mode), format_hex32(result).c_str());
  d.status = DialogStatus::kFinished;
  return true;
}

bool autosave(Runtime& runtime, SavedataDialog& d) {
  if (!d.first_update_seen) {
    d.first_update_seen = true;
    return true;
  }
  u32 code = 0;
  if (!save_step(runtime, d, code)) return false;
  d.result = code;
  d.status = DialogStatus::kFinished;
  return true;
}

bool load(Runtime& runtime, SavedataDialog& d) {
  switch (d.step) {
    case kLoadConfirm:
      std::printf("[savedata] update: LOAD confirmed automatically\n");
      d.step = kLoadRead;
      return true;
    case kLoadRead:
      if (!savedata_load_step(runtime)) return false;
      d.step = d.result != 0 ? kLoadFailed : kLoadDone;
      return true;
    case kLoadDone:
    case kLoadFailed:
      start_closing_delay(d);
      return true;
    case kLoadNoFile:
      if (!d.closing_started) {
        d.result = kSavedataNoData;
        d.counters.loads_without_data += 1;
        start_closing_delay(d);
      }
      return true;
    default:
      return true;
  }
}

bool save(Runtime& runtime, SavedataDialog& d) {
  switch (d.step) {
    case kSaveConfirm:
      std::printf("[savedata] update: %s confirmed automatically%s\n", savedata_mode_name(d.mode),
                  d.overwriting ? " (overwriting an existing save)" : "");
      d.step = kSaveWrite;
      return true;
    case kSaveWrite: {
      // A failed save finishes with its code, as AUTOSAVE does, so the game sees the failure.
      u32 code = 0;
      if (!save_step(runtime, d, code)) return false;
      d.result = code;
      d.step = kSaveClose;
      return true;
    }
    case kSaveClose:
      start_closing_delay(d);
      return true;
    default:
      return true;
  }
}

void finish(Runtime& runtime, const SavedataDialog& d) {
  if (runtime.memory.in_range(d.request + kResult, 4)) runtime.memory.store32(d.request + kResult, d.result);
  if (d.mode != kSavedataModeAutoload) {
    std::printf("[savedata] update: %s finished, result %s\n", savedata_mode_name(d.mode),
                format_hex32(d.result).c_str());
  }
}

}  // namespace

const char* savedata_mode_name(u32 mode) {
  static constexpr const char* kNames[] = {
      "AUTOLOAD",       "AUTOSAVE",       "LOAD",       "SAVE",  "LISTLOAD",       "LISTSAVE",
      "LISTDELETE",     "LISTALLDELETE",  "SIZES",      "AUTODELETE",     "DELETE", "LIST",
      "FILES",          "MAKEDATASECURE", "MAKEDATA",   "READDATASECURE", "READDATA",
      "WRITEDATASECURE", "WRITEDATA",     "ERASESECURE", "ERASE",         "DELETEDATA", "GETSIZE"};
  return mode < std::size(kNames) ? kNames[mode] : "UNKNOWN";
}

bool bad_path_name(std::string_view name) {
  return name.find_first_of("/\\") != std::string_view::npos || name == "." || name == "..";
}

u32 start_savedata(Runtime& runtime, u32 request) {
  SavedataDialog& d = dialog();
  d.counters.starts += 1;
  const u32 result = start(runtime, request);
  if (result != 0) {
    d.counters.failed_starts += 1;
    std::printf("[savedata] init start request=%s -> %s\n", format_hex32(request).c_str(),
                format_hex32(result).c_str());
  }
  return result;
}

bool savedata_load_step(Runtime& runtime) {
  SavedataDialog& d = dialog();
  std::string description;
  d.result = savedata_load(runtime, d.request, d.request_size, d.names, description);
  if (runtime.stopped()) return false;
  const char* mode = savedata_mode_name(d.mode);
  if (d.result != 0) {
    const bool no_data = d.result == kSavedataNoData;
    std::printf("[savedata] update: %s did not load, result %s%s\n", mode, format_hex32(d.result).c_str(),
                no_data ? " (no save data)" : "");
    if (no_data) d.counters.loads_without_data += 1;
    return true;
  }
  d.counters.saves_loaded += 1;
  const kelprun::GuestMemory& memory = runtime.memory;
  std::printf("[savedata] update: %s loaded %s (%s)\n", mode, folder_text(d).c_str(), description.c_str());
  std::printf("[savedata]   request now: data size=%u bind=%u title=\"%s\" savedata title=\"%s\" parental level=%u\n",
              memory.load32(d.request + kDataSize), memory.load32(d.request + kBind),
              read_text_field(memory, d.request + kTitle, kTitleWidth).c_str(),
              read_text_field(memory, d.request + kSavedataTitle, kSavedataTitleWidth).c_str(),
              memory.load8(d.request + kParentalLevel));
  return true;
}

u32 sceUtilitySavedataUpdate(Runtime& runtime, u32 speed) {
  SavedataDialog& d = dialog();
  if (d.status != DialogStatus::kRunning) return kUtilityWrongStatus;
  if (d.closing_running) {
    d.closing_elapsed += static_cast<float>(std::max(speed, 1u)) / 60.0f;
    if (!(d.closing_elapsed < kClosingSeconds)) {
      d.closing_running = false;
      d.status = DialogStatus::kFinished;
    }
  }
  bool went_on = true;
  if (d.status == DialogStatus::kRunning) {
    switch (d.mode) {
      case kSavedataModeAutoload: went_on = autoload(runtime, d); break;
      case kSavedataModeAutosave: went_on = autosave(runtime, d); break;
      case kSavedataModeLoad:
      case kSavedataModeListLoad: went_on = load(runtime, d); break;
      case kSavedataModeSave:
      case kSavedataModeListSave: went_on = save(runtime, d); break;
      case kSavedataModeDeleteAll:
      case kSavedataModeListDelete: went_on = answer(d, kSavedataDeleteDeclined); break;
      case kSavedataModeSizes: went_on = answer(d, 0); break;
      default:
        runtime.record_error("sceUtilitySavedataUpdate for mode " + std::to_string(d.mode) + " (" +
                             savedata_mode_name(d.mode) + ") is not implemented");
        return 0;
    }
  }
  if (!went_on) return 0;
  if (d.status == DialogStatus::kFinished) finish(runtime, d);
  return 0;
}

void savedata_get_status(Runtime&, kelprun::AllegrexContext& ctx) {
  SavedataDialog& d = dialog();
  d.counters.status_polls += 1;
  ctx.v0() = d.active_kind ? static_cast<u32>(d.status) : kUtilityOtherDialog;
}

void savedata_update(Runtime& runtime, kelprun::AllegrexContext& ctx) {
  SavedataDialog& d = dialog();
  if (!d.active_kind) {
    ctx.v0() = kUtilityOtherDialog;
    return;
  }
  d.counters.updates += 1;
  const u32 result = sceUtilitySavedataUpdate(runtime, ctx.a0());
  ctx.v0() = result;
  if (runtime.stopped() || static_cast<kelprun::i32>(result) < 0 || in_interrupt()) return;
  delay_thread_until(runtime, ctx, virtual_time() + kUpdateWait, result);
}

void savedata_shutdown_start(Runtime&, kelprun::AllegrexContext& ctx) {
  SavedataDialog& d = dialog();
  if (!d.active_kind) {
    ctx.v0() = kUtilityOtherDialog;
    return;
  }
  if (d.status != DialogStatus::kFinished) {
    ctx.v0() = kUtilityWrongStatus;
    return;
  }
  d.counters.shutdowns += 1;
  d.status = DialogStatus::kShutdown;
  cancel_dialog_change(DialogKind::kSavedata);
  // A caller of lower priority than the dialog's threads would find the shutdown already done.
  const u32 p = static_cast<u32>(current_thread_priority());
  const u32 a = d.access_priority <= 127 ? d.access_priority : 32;
  const u32 g = d.graphics_priority >= 8 && d.graphics_priority <= 119 ? d.graphics_priority : a;
  if (p > g && p > a && p > 32) {
    advance_virtual_time(kShutdownDelay);
    d.status = DialogStatus::kNone;
  } else {
    schedule_dialog_change(DialogKind::kSavedata, virtual_time() + kShutdownDelay, DialogStatus::kShutdown,
                           DialogStatus::kNone);
  }
  advance_virtual_time(kShutdownCost);
  std::printf("[savedata] shutdown start -> status %s\n", dialog_status_name(d.status));
  ctx.v0() = 0;
}

void close_savedata_for_other_kind() {
  SavedataDialog& d = dialog();
  d.active_kind = false;
  if (d.status == DialogStatus::kNone) return;
  cancel_dialog_change(DialogKind::kSavedata);
  std::printf("[savedata] closed: the message dialog started (was %s)\n", dialog_status_name(d.status));
  d.status = DialogStatus::kNone;
}

}  // namespace talvok
