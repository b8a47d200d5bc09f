// The platform glue's frame on the booted kernel, one case a run (frame_case, set by the
// test): 1 the pacing table and the console's drawing by state, 2 the clock, 3 one frame
// with a console line drawn over the cleared screen, 4 debug text past a full batch while the
// GE refuses lists (ge_refuses, read by the test's GE), 5 the image slots, 6 the hand-overs
// around movies.
#include "battle/battle_state.h"
#include "core/base/debug_console.h"
#include "core/base/heap.h"
#include "core/platform/pad_input.h"
#include "core/platform/platform.h"
#include "core/base/sys_work.h"
#include "guest_test.h"
#include "render3d/image/img_texture.h"
#include "sdk/ctrl.h"
#include "sdk/gu.h"
#include "sdk/gum.h"
#include "sdk/string.h"
#include "sdk/system.h"

extern "C" {
unsigned frame_case;
unsigned ge_refuses;
}

namespace {

alignas(64) uint8_t area[0x40000];
constexpr float kStartColour[4] = {0.2f, 0.2f, 0.2f, 1.0f};

// A frame to pace: the pacing mode, the system flags, the battle's mode, scene, flags and
// first word, and how many vertical blanks its logic took after the pad read.
struct PacedFrame {
  int32_t mode;
  uint32_t sys_flags;
  int32_t game_mode;
  int32_t scene;
  uint32_t round_flags;
  uint32_t battle_flags;
  int logic;
};

constexpr uint32_t P = kSysFlagPacedFrames;
constexpr uint32_t kBit31 = 0x80000000u;

// clang-format off
constexpr PacedFrame kFrames[] = {
    // Unpaced: one wait whatever the mode.
    {0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0, 3},
    // Local play: mode 0 two waits; modes 1 and 2 top the logic's vertical blanks up to two.
    {0, P, 0, 0, 0, 0, 0}, {0, P, 0, 0, 0, 0, 3},
    {1, P, 0, 0, 0, 0, 0}, {1, P, 0, 0, 0, 0, 1}, {1, P, 0, 0, 0, 0, 3},
    {2, P, 0, 0, 0, 0, 0}, {2, P, 0, 0, 0, 0, 1}, {2, P, 0, 0, 0, 0, 3},
    // Wireless mode in scenes 5 and 25 paces as local play.
    {1, P, 7, 5, 0x200, 0, 0}, {2, P, 7, 25, 0x8, 0, 3},
    // Wireless play: the first wait by the battle's flags, then by mode.
    {0, P, 7, 0, 0, 0, 0}, {1, P, 7, 0, 0, 0, 0}, {1, P, 7, 0, 0, 0, 1},
    {2, P, 7, 0, 0, 0, 0}, {2, P, 7, 0, 0, 0, 1}, {2, P, 7, 0, 0, 0, 3},
    {1, P, 7, 0, 0x8, kBit31, 0}, {1, P, 7, 0, 0x8, 0, 0}, {1, P, 7, 0, 0x200, 0, 0},
    {2, P, 7, 0, 0x200, 0, 1}, {1, P, 7, 12, 0x1, 0, 0}, {1, P, 7, 12, 0x5, 0, 0},
    {1, P, 7, 12, 0x1, 0, 3}, {0, 0, 7, 0, 0, 0, 3},
};
// clang-format on

void pace_frames() {
  for (const PacedFrame& frame : kFrames) {
    GamePacingMode = frame.mode;
    GameSysWork.sys_flags = frame.sys_flags;
    GameBattle.game_mode = frame.game_mode;
    GameBattle.scene_code = frame.scene;
    GameBattle.round_flags = frame.round_flags;
    GameBattle.battle_flags = frame.battle_flags;
    // The frame's pad read at a vertical blank, then its logic.
    sceDisplayWaitVblankStartCB();
    GamePadCounters.read_vcount = sceDisplayGetVcount();
    GamePadCounters.read_made = 1;
    for (int i = 0; i < frame.logic; ++i) sceDisplayWaitVblankStartCB();
    const uint32_t before = sceDisplayGetVcount();
    SysVblankPace();
    result_put(sceDisplayGetVcount() - before);
  }
  result_put(GameDrawWords.current_draw);
  result_put(GameDrawWords.previous_draw);
}

// A line put in every state; only states 0 and 4 draw it.
void draw_console() {
  HeapInit(&MainHeap, area, sizeof area);
  DbgInit(0, 8);
  struct StateLine {
    int32_t state;
    const char* text;
    int32_t colour;
  };
  const StateLine lines[] = {{1, "no", 0}, {0, "Hi", 2}, {2, "no", 0}, {4, "A~", 9}, {3, "no", 0}};
  for (const StateLine& line : lines) {
    GameSysWork.main_state = line.state;
    DbgSetPos(16, 8);
    char text[8];
    strcpy(text, line.text);
    DbgPuts(text, line.colour);
    DbgDraw();
    result_put(GameConsole.count);
  }
}

void put_clock() {
  result_put(static_cast<uint32_t>(scePowerGetPllClockFrequencyInt()));
  result_put(static_cast<uint32_t>(scePowerGetCpuClockFrequencyInt()));
  result_put(static_cast<uint32_t>(scePowerGetBusClockFrequencyInt()));
}

// The frames each change of clock ended, and the clocks after it.
void set_clocks() {
  GameSysWork.main_state = kMainStateLoopA;
  GameSysWork.sys_flags = kSysFlagPacedFrames;
  constexpr int kChanges[] = {0, 1, 1, 0};
  for (int high : kChanges) {
    const uint32_t before = GameSysWork.frame_counter;
    SysSetClock(high);
    result_put(GameSysWork.frame_counter - before);
    put_clock();
  }
}

void put_matrix(const SdkMat4& matrix) {
  const float* values = &matrix.rows[0].x;
  for (int i = 0; i < 16; ++i) {
    uint32_t bits;
    memcpy(&bits, &values[i], sizeof bits);
    result_put(bits);
  }
}

// A frame cleared to (0x40, 0x20, 0x10) with one console line, in a state that draws it.
void console_frame() {
  HeapInit(&MainHeap, area, sizeof area);
  SysLoadBegin();
  GameSysWork.main_state = kMainStateConsoleA;
  GameSysWork.sys_flags = kSysFlagPacedFrames;
  SysSetClearColor(0x40, 0x20, 0x10);
  SysFrameBegin();
  SysFrameFlush();
  // The frame's projection and reference perspective, and how deep each stack goes.
  SdkMat4 matrix;
  gum_get_matrix(GUM_PROJECTION, &matrix);
  put_matrix(matrix);
  put_matrix(GameSysWork.reference_perspective);
  constexpr int kModes[] = {GUM_PROJECTION, GUM_VIEW, GUM_MODEL};
  for (int mode : kModes) {
    gum_matrix_mode(mode);
    uint32_t pushes = 0;
    while (gum_push_matrix() == 0) ++pushes;
    uint32_t pops = 0;
    while (gum_pop_matrix() == 0) ++pops;
    result_put(pushes);
    result_put(pops);
  }
  DbgSetPos(16, 8);
  char text[] = "Hi, {Talvok}~";
  DbgPuts(text, 2);
  SysFrameEnd();
}

// 600 characters while the GE refuses lists: the 513th finds the batch full and its flush
// refused. Then one more character, flushed with the GE taking lists again.
void text_past_a_refused_batch() {
  char line[601];
  memset(line, 'A', 600);
  line[600] = '\0';
  ge_refuses = 1;
  gu_debug_print(0, 0, 0xFFFFFFFFu, line);
  gu_debug_print(0, 8, 0xFFFFFFFFu, "B");
  ge_refuses = 0;
  gu_debug_flush();
}

// Where an image's blocks come from once the render start-up installed the slots: the
// object and its picture from the main heap, its prepared copy from video memory.
void image_slots() {
  HeapInit(&MainHeap, area, sizeof area);
  SysVramReset();
  const uint32_t before = HeapUsedBlocks(&MainHeap);
  ImgTexture* image = ImgCreateTexture(nullptr);
  result_put(HeapUsedBlocks(&MainHeap) - before);
  // A 16 x 16 picture of 16-bit pixels, as the loader reads it from a BMP file.
  static uint8_t bmp[54 + 512] = {'B', 'M'};
  bmp[10] = 54;
  bmp[18] = 16;
  bmp[22] = 16;
  bmp[28] = 16;
  result_put(static_cast<uint32_t>(ImgLoad(image, bmp, sizeof bmp, 0)));
  result_put(HeapUsedBlocks(&MainHeap) - before);
  result_put(static_cast<uint32_t>(ImgPrepare(image, 2)));
  const uintptr_t video = reinterpret_cast<uintptr_t>(image->video);
  result_put((video & ~0x40000000u) >> 21 == 0x04000000u >> 21 ? 1u : 0u);
  ImgRelease(image);
  result_put(HeapUsedBlocks(&MainHeap) - before);
}

void* movie_allocator(uint32_t) { return nullptr; }

void put_shown_buffer() {
  void* address = nullptr;
  int width = 0, format = 0;
  sceDisplayGetFrameBuf(&address, &width, &format, DISPLAY_SET_NOW);
  result_put((reinterpret_cast<uintptr_t>(address) & 0x0FFFFFFFu) - kVideoMemoryBase);
  result_put(static_cast<uint32_t>(width));
  result_put(static_cast<uint32_t>(format));
  result_put(GameDrawWords.current_draw);
  result_put(GameDrawWords.previous_draw);
}

void one_frame() {
  SysFrameBegin();
  SysFrameFlush();
  SysFrameEnd();
}

// Twenty movies' hand-overs after a frame: the counters cleared, the graphics library ended
// and started again, the movie's own display and allocators in between, the game's display
// and allocators back after each; then a frame drawn as before.
void movie_handovers() {
  HeapInit(&MainHeap, area, sizeof area);
  SysLoadBegin();
  one_frame();
  put_shown_buffer();
  for (int movie = 0; movie < 20; ++movie) {
    GameSysWork.frame_counter_40 = 5;
    GameSysWork.frame_counter = 6;
    GameSysWork.frame_counter_48 = 7;
    SysFrameCountersReset();
    result_put(GameSysWork.frame_counter_40 | GameSysWork.frame_counter |
               GameSysWork.frame_counter_48);
    SysDisplaySuspend();
    SysGuTerm();
    sceDisplaySetFrameBuf(reinterpret_cast<void*>(uintptr_t{kVideoMemoryBase} + kDepthBufferOffset), 512, 3,
                          DISPLAY_SET_NOW);
    GameDrawWords.current_draw = 0x1234;
    GameDrawWords.previous_draw = 0x5678;
    ImgSetAllocator(movie_allocator, SysFreeMain);
    SysGuInit(kStartColour);
    SysGfxResume();
    SysDisplayResume();
  }
  put_shown_buffer();
  ImgAllocFn alloc = nullptr;
  ImgFreeFn release = nullptr;
  ImgGetAllocator(&alloc, &release);
  result_put(alloc == SysAllocMainAligned && release == SysFreeMain);
  const uint32_t before = GameSysWork.frame_counter;
  one_frame();
  result_put(GameSysWork.frame_counter - before);
  put_shown_buffer();
}

}  // namespace

extern "C" void test_main(void) {
  SysGuInit(kStartColour);
  SysRenderInit(0);
  result_put(static_cast<uint32_t>(GamePacingMode));
  if (frame_case == 1) {
    pace_frames();
    draw_console();
  } else if (frame_case == 2) {
    set_clocks();
  } else if (frame_case == 4) {
    text_past_a_refused_batch();
  } else if (frame_case == 5) {
    image_slots();
  } else if (frame_case == 6) {
    movie_handovers();
  } else {
    console_frame();
  }
  result_put(0xF00000FFu);
}
