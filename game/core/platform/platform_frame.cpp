// The platform glue's graphics: start-up, load phases and the paced frame.
#include "battle/battle_state.h"
#include "core/base/debug_console.h"
#include "core/base/heap.h"
#include "core/platform/pad_input.h"
#include "core/base/pin.h"
#include "core/platform/platform.h"
#include "core/base/sys_work.h"
#include "effects/system/effect_system.h"
#include "network/ptp_transport.h"
#include "network/save_dialog.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/image/img_texture.h"
#include "render3d/light/scene_lights.h"
#include "render3d/shadow/rend_cache.h"
#include "sdk/fatal.h"
#include "sdk/gu.h"
#include "sdk/gum.h"
#include "sdk/string.h"
#include "sdk/system.h"
#include "sdk/thread.h"
#include "sound/sound_manager.h"

GAME_PIN(PACING_MODE) int32_t GamePacingMode;
GAME_PIN(DISPLAY_LIST) __attribute__((aligned(16))) uint32_t GameDisplayList[kDisplayListBytes / 4];
GAME_PIN(MATRIX_STACK) SdkMat4 GameMatrixStack[kMatrixStackEntries];
GAME_PIN(LOAD_DEPTH) int32_t GameLoadDepth;

// The view the frame uses until a view layer makes its own current.
// clang-format off
ProjectionBlock GameDefaultProjection = {
    0.35f, 3500.0f,                      // near, far
    -0.192f, 0.192f, -0.1088f, 0.1088f,  // the near-plane window
    1.0f, 65500.0f, {0.0f, 0.0f},
    479.0f, 0.0f, 271.0f,                // screen right, bottom
    1808.0f, 1912.0f,                    // screen offset
    0.6f, 0.6f};                         // window factors
// clang-format on
SdkMat4 GameDefaultView;

namespace {

constexpr SceUInt kVectorUnitAttribute = 0x4000;
// The counts add up to 16 matrices, all taken from GameMatrixStack, so that array must hold at
// least as many.
constexpr int kStackCounts[GUM_MODES] = {4, 4, 8, 0};
constexpr int kDither[16] = {0, 1, 0, 2, 3, 0, 3, 0, 0, 2, 0, 1, 3, 0, 3, 0};
// Place the 480 by 272 screen in the middle of the GE's 4096-unit drawing space: 2048 - 480 / 2 =
// 1808 and 2048 - 272 / 2 = 1912. GameDefaultProjection repeats both values, so they change
// together.
constexpr unsigned kOffsetX = 1808, kOffsetY = 1912;
constexpr int kViewportCentre = 2048;
// Depth runs backwards here, nearer points getting the larger values. The clear to 0 and the
// GU_GEQUAL test depend on this.
constexpr int kDepthNear = 0xE000, kDepthFar = 0x1000;
constexpr uint32_t kDroppedColour = 0x0F000A;
constexpr int kPatchDivision = 4;
constexpr int kConsoleLines = 1024;
constexpr uint32_t kSixteenMegabytes = 0x1000000;
constexpr int kWirelessMode = 7;
constexpr int32_t kPacedScenes[] = {5, 25};
constexpr int32_t kBattleScene = 12;
constexpr int kClockTries = 90;
constexpr uint32_t kTextureAlignment = 64;
constexpr int kStartStates[] = {GU_SCISSOR_TEST, GU_LIGHTING, GU_BLEND, GU_CLIP_PLANES};
constexpr int kFrameStates[] = {GU_ALPHA_TEST, GU_DEPTH_TEST, GU_COLOR_TEST, GU_BLEND,
                                GU_DITHER,     GU_TEXTURE_2D, GU_PATCH_FACE};

// The reference perspective of every frame.
constexpr float kReferenceFovy = 0.83776f, kReferenceAspect = 1.77778f;
constexpr float kReferenceNear = 0.35f, kReferenceFar = 400.0f;

void wait_vblank() { sceDisplayWaitVblankStartCB(); }

// Packs red into the lowest byte and alpha into the highest. Alpha is scaled by 128, not 255: {1,
// 0.5, 0, 1} gives 0x80007FFF. Channels are masked, not clamped, so a red of 1.01 becomes 257 and
// wraps to 1; callers keep the values within 0 to 1.
uint32_t pack_colour(const float colour[4]) {
  const auto channel = [](float value, float scale) {
    return static_cast<uint32_t>(static_cast<int32_t>(value * scale)) & 0xFF;
  };
  return channel(colour[0], 255.0f) | channel(colour[1], 255.0f) << 8 |
         channel(colour[2], 255.0f) << 16 | channel(colour[3], 128.0f) << 24;
}

// Source alpha times source plus one minus source alpha times destination.
void alpha_blend() { gu_blend(GU_BLEND_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0); }

// Runs as the finish callback set in SysGuInit, so it records the display line at which the GE
// reached the end of a list, not the one at which the CPU closed it.
void list_finished(int) {
  GameFrameWords.list_end_hcount = static_cast<uint32_t>(sceDisplayGetCurrentHcount());
}

// Loads the view that GameSysWork points to, so both pointers must be set before a frame begins;
// SysLoadBegin gives them defaults.
void frame_matrices() {
  const ProjectionBlock& view = *GameSysWork.projection;
  const float s = view.scale;
  gum_matrix_mode(GUM_PROJECTION);
  gum_load_identity();
  // Window edges and plane distances share one factor, which keeps the angles of the view and
  // moves just the near and far planes.
  gum_frustum(view.left * s, view.right * s, view.bottom * s, view.top * s, view.near_z * s,
              view.far_z * s);
  // Computed from constants whatever view is current, and not loaded into the GE: 0.83776 radians
  // is 48 degrees and 1.77778 is 16:9.
  gum_make_perspective(&GameSysWork.reference_perspective, kReferenceFovy, kReferenceAspect,
                       kReferenceNear, kReferenceFar);
  gum_matrix_mode(GUM_VIEW);
  gum_load_matrix(GameSysWork.view_matrix);
  gum_matrix_mode(GUM_MODEL);
  gum_load_identity();
  gum_update();
}

// Set again in each SysFrameBegin, so that changes made to these states by the previous frame's
// drawing do not carry over.
void frame_state() {
  for (int state : kFrameStates) gu_enable(state);
  gu_front_face(GU_CW);
  gu_shade_model(GU_SMOOTH);
  gu_alpha_func(GU_GREATER, 0, 0xFF);
  gu_depth_func(GU_GEQUAL);
  // Pixels whose colour is exactly red 0x0A, green 0, blue 0x0F are dropped; the mask leaves alpha
  // out of the comparison.
  gu_color_func(GU_NOTEQUAL, kDroppedColour, 0xFFFFFF);
  alpha_blend();
  gu_tex_filter(GU_LINEAR_MIPMAP_LINEAR, GU_LINEAR);
  gu_tex_func(GU_TFX_MODULATE, GU_TCC_RGBA);
  gu_tex_wrap(GU_REPEAT, GU_REPEAT);
  gu_patch_divide(kPatchDivision, kPatchDivision);
}

// Scenes 5 and 25 use the ordinary pacing even in wireless mode.
bool wireless_play() {
  const int32_t scene = GameBattle.scene_code;
  return GameBattle.game_mode == kWirelessMode && scene != kPacedScenes[0] &&
         scene != kPacedScenes[1];
}

// The first wait of a wireless frame, by the battle's flags.
bool wireless_first_wait() {
  const uint32_t flags = GameBattle.round_flags;
  if (GameBattle.scene_code == kBattleScene && (flags & 0x1) != 0 && (flags & 0x4) == 0) {
    return false;
  }
  // With bit 0x8 set, the top bit of the battle flags decides alone and bit 0x200 is ignored:
  // round flags 0x208 with that top bit set still wait, while 0x200 by itself does not.
  if ((flags & 0x8) != 0) return (GameBattle.battle_flags & 0x80000000u) != 0;
  return (flags & 0x200) == 0;
}

bool clock_is(const int target[3]) {
  return scePowerGetPllClockFrequencyInt() == target[0] &&
         scePowerGetCpuClockFrequencyInt() == target[1] &&
         scePowerGetBusClockFrequencyInt() == target[2];
}

}  // namespace

extern "C" {

void SysGuInit(const float colour[4]) {
  sceKernelChangeCurrentThreadAttr(0, kVectorUnitAttribute);
  gu_init();
  gu_start(GameDisplayList, kDisplayListBytes);
  gu_draw_buffer(GU_PSM_5551, 0, kFrameBufferWidth);
  gu_display_buffer(GU_SCREEN_WIDTH, GU_SCREEN_HEIGHT, kDisplayBufferOffset, kFrameBufferWidth);
  gu_depth_buffer(kDepthBufferOffset, kFrameBufferWidth);
  gu_dither(kDither);
  gu_offset(kOffsetX, kOffsetY);
  gu_scissor(0, 0, GU_SCREEN_WIDTH, GU_SCREEN_HEIGHT);
  for (int state : kStartStates) gu_enable(state);
  alpha_blend();
  gu_depth_func(GU_GEQUAL);
  gu_enable(GU_DEPTH_TEST);
  gu_shade_model(GU_SMOOTH);
  gu_clear_color(pack_colour(colour));
  gu_clear_depth(0);
  gu_clear_stencil(0);
  gu_finish();
  // The start-up list must have run before GameDisplayList is written again, since SysFrameBegin
  // builds its frames in the same memory.
  gu_sync();
  gum_init(GameMatrixStack, kStackCounts);
  gu_set_finish_callback(list_finished);
  gu_display(1);
}

void SysRenderInit(int) {
  const uint32_t start = ge_address(GameDisplayList);
  // Compares the 16 MiB blocks of the first and last byte. A list of 0x20 bytes at 0x08FFFFF0
  // would start in block 8 and end in block 9 and be refused; the minus one lets a list end
  // exactly on a boundary.
  if (start / kSixteenMegabytes != (start + kDisplayListBytes - 1) / kSixteenMegabytes) {
    sdk_fatal_message("The display list at %08x crosses a 16 MiB boundary",
                      static_cast<unsigned>(start));
  }
  SdkMat4 unit;
  sdk_mat4_identity(&unit);
  memcpy(GameSysWork.unit_matrix, &unit, sizeof unit);
  GamePacingMode = 1;
  SysGfxResume();
}

void SysGuTerm(void) { gu_term(); }

void SysGfxResume(void) {
  // Images: objects on the main heap, pictures aligned on it, prepared copies in video memory.
  ImgSetAllocators(SysAllocMain, SysFreeMain);
  ImgSetAllocator(SysAllocMainAligned, SysFreeMain);
  // SysVramAlloc may hand out main heap memory once video memory is used up, so its blocks go back
  // through SysVramFree, which tells the two kinds apart by address.
  ImgSetVideoAllocator(SysVramAlloc, SysVramFree);
  // Models: records on the main heap, part copies aligned on it, prepared parts in video memory.
  GmoSetAllocator(SysAllocMain, SysFreeMain);
  GmoSetListAllocator(SysAllocMainAligned, SysFreeMain);
  GmoSetVideoAllocator(SysVramAlloc, SysVramFree);
}

void SysQueryFrameBuffer(void) {
  void* address = nullptr;
  sceDisplayGetFrameBuf(&address, &GameEffectFrameBuffer.width, &GameEffectFrameBuffer.format,
                        DISPLAY_SET_NOW);
  GameEffectFrameBuffer.address = ge_address(address);
}

// Opens a load phase, to be closed by SysLoadEnd. The wait comes first because the GE may still be
// reading video memory that SysVramReset makes available again; blocks handed out before the reset
// must no longer be used after it.
void SysLoadBegin(void) {
  SysGuWait();
  GameSysWork.projection = &GameDefaultProjection;
  GameSysWork.view_matrix = &GameDefaultView;
  const SdkVec3 eye = {0.0f, -0.5f, -2.0f}, centre = {0.0f, 0.0f, 1.0f}, up = {0.0f, 1.0f, 0.0f};
  gum_make_look_at(&GameDefaultView, &eye, &centre, &up);
  SysQueryFrameBuffer();
  DbgInit(0, kConsoleLines);
  SysVramReset();
  wait_vblank();
  ++GameLoadDepth;
}

void SysLoadEnd(void) {
  SysGuWait();
  DbgFree();
  --GameLoadDepth;
}

// Opens the display list and leaves it open: drawing code appends to it until SysFrameFlush closes
// it, and SysFrameEnd then shows the result.
void SysFrameBegin(void) {
  SysQueryFrameBuffer();
  if (gu_start(GameDisplayList, kDisplayListBytes) < 0) {
    sdk_fatal_message("The frame's display list could not be opened");
  }
  gu_viewport(kViewportCentre, kViewportCentre, GU_SCREEN_WIDTH, GU_SCREEN_HEIGHT);
  gu_depth_range(kDepthNear, kDepthFar);
  gu_clear_color(GameDrawWords.clear_colour);
  gu_clear_depth(0);
  gu_clear_stencil(0);
  gu_clear(GU_CLEAR_COLOR | GU_CLEAR_STENCIL | GU_CLEAR_DEPTH);
  gu_enable(GU_LIGHTING);
  LightApply();
  gu_color_material(GU_AMBIENT | GU_DIFFUSE | GU_SPECULAR);
  frame_matrices();
  frame_state();
  RendRecordFrameDefaults();
}

void SysFrameFlush(void) {
  gu_finish();
  // The GE reads memory and does not see the CPU's data cache, so whatever the frame's code still
  // holds there has to be written out.
  sceKernelDcacheWritebackAll();
}

// The debug console and the dialog are served after the GE has finished and before SysVblankPace
// swaps the buffers. SysSetClock also calls this as a waiting step, without a frame begun, so
// nothing here may rely on SysFrameBegin.
void SysFrameEnd(void) {
  SysGuWait();
  DbgDraw();
  SaveUpdateDialog();
  SysVblankPace();
  SndBgmQueueService();
  SndFrameUpdate();
  ++GameSysWork.frame_counter;
}

void SysVblankPace(void) {
  gu_sync();
  const int32_t mode = GamePacingMode;
  // The vertical blanks since the frame's pad read count the waits already made.
  if ((GameSysWork.sys_flags & kSysFlagPacedFrames) == 0) {
    wait_vblank();
  } else if (!wireless_play()) {
    wait_vblank();
    // In modes 1 and 2 a frame lasts at least two blanks from its pad read. If the work took none,
    // the first wait makes one and a second follows; if a blank passed during the work, the first
    // wait already makes two. Mode 0 waits twice regardless.
    if (mode == 0 || ((mode == 1 || mode == 2) && PadVblanksSinceRead() < 2)) wait_vblank();
  } else {
    if (wireless_first_wait()) wait_vblank();
    const uint32_t since_read = PadVblanksSinceRead();
    // The modes differ once a frame is late: with three blanks since the read, mode 1 swaps at
    // once, while mode 2 waits for one more.
    if (mode == 0 || (mode == 1 && since_read < 2) || (mode == 2 && since_read != 2)) {
      wait_vblank();
    }
  }
  GameDrawWords.previous_draw = GameDrawWords.current_draw;
  GameDrawWords.current_draw = gu_swap_buffers();
}

// The two times bracket the wait, so their unsigned difference is how long the CPU stood idle for
// the GE, even when the 32-bit microsecond counter wraps. Polling here keeps the wireless
// transport served at each such wait.
void SysGuWait(void) {
  GameFrameWords.wait_started = sceKernelGetSystemTimeLow();
  gu_sync();
  GameFrameWords.wait_ended = sceKernelGetSystemTimeLow();
  AdhocPoll();
}

// Asks for 333/333/166 or 222/222/111 MHz and waits until the clocks read back as asked. Steps go
// through SysFrameEnd, so sound and dialogs keep running and the frame counter advances. A request
// accepted at the first try leaves 89 steps for the reads; when they run out it returns without
// telling the caller.
void SysSetClock(int high) {
  const int target[3] = {high != 0 ? 333 : 222, high != 0 ? 333 : 222, high != 0 ? 166 : 111};
  if (clock_is(target)) return;
  // Refused requests count against the same budget as the reads.
  int tries = kClockTries;
  while (tries > 0) {
    --tries;
    SysFrameEnd();
    if (scePowerSetClockFrequency(target[0], target[1], target[2]) >= 0) break;
  }
  while (tries > 0 && !clock_is(target)) {
    --tries;
    SysFrameEnd();
  }
}

void SysMemCheck(int level) {
  // Level 0 does nothing, levels 1 and 2 write back the data cache, and 3 or more checks the main
  // heap first.
  if (level > 2) HeapCheck(&MainHeap);
  // The bank's walk changes nothing; the pack layer's cache hook writes the data cache back.
  if (level > 0) sceKernelDcacheWritebackAll();
}

void* SysAllocMain(uint32_t size) { return HeapAlloc(&MainHeap, size); }

void SysFreeMain(void* block) { HeapFree(&MainHeap, block); }

void* SysAllocMainAligned(uint32_t size) { return HeapAllocAligned(&MainHeap, size); }

void* SysAllocTexture(uint32_t size) {
  // Rounded up in 64 bits: 100 becomes 128, and 0xFFFFFFF0 becomes 0x100000000, which is refused
  // with null where 32 bits would wrap to a request for 0 bytes.
  const uint64_t rounded =
      (uint64_t{size} + kTextureAlignment - 1) / kTextureAlignment * kTextureAlignment;
  return rounded > 0xFFFFFFFFu ? nullptr
                               : HeapAllocAligned(&MainHeap, static_cast<uint32_t>(rounded));
}

}  // extern "C"
