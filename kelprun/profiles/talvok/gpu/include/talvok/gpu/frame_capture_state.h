#pragma once
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "talvok/gpu/gpu_switches.h"

namespace talvok {

struct SettingsState;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

// The developer switches the frame end acts on (read only with TALVOK_DEV).
struct DeveloperSwitches {
  std::vector<FighterPoke> pokes;
  OpenFile object_log;
  bool object_log_all = false;
  bool object_log_all_read = false;
  bool infinite_spirit = false;
};

// The model viewer's pass-shot request and its outcome.
struct PassShotRequest {
  bool requested = false;
  std::filesystem::path prefix;
  kelprun::u64 width = 1920;
  kelprun::u64 height = 1080;
  bool scene_range = false;  // the depth range comes from the whole scene
  float margin = 0.6f;
  std::string text;          // "saved ..." or "failed: ..."
  kelprun::u64 count = 0;    // requests handled, written or not
};

// What the frame end captures and presents, and the program's settings it reads.
struct FrameCaptureState {
  SettingsState* settings = nullptr;  // the program's one settings record, bound by gpu_init
  std::filesystem::path screenshot_dir;
  FrameSchedule screenshots;
  kelprun::u64 screenshots_written = 0;
  DeveloperSwitches developer;
  PassShotRequest pass_shot;
  std::vector<kelprun::u32> frame_picture;  // 0x00RRGGBB, reused every frame
};

}  // namespace talvok
