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

// What the frame end captures and presents, and the program's settings it reads.
struct FrameCaptureState {
  SettingsState* settings = nullptr;  // the program's one settings record, bound by gpu_init
  bool vulkan_chosen = false;
  std::filesystem::path screenshot_dir;
  FrameSchedule screenshots;
  kelprun::u64 screenshots_written = 0;
  kelprun::u64 dump_frame = 0;  // TALVOK_GPU_DUMP_FRAME, 0 none
  DeveloperSwitches developer;
  std::vector<kelprun::u32> frame_picture;  // 0x00RRGGBB, reused every frame
  kelprun::u64 conversion_nanoseconds = 0;
};

}  // namespace talvok
