// A stage script's frames for the benchmark: the script of bench/stage_frame.sq on the host
// model, with two motion players over it playing a bank of one looped motion, stepped a fixed
// number of frames.
#include "assembled_scripts.h"
#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "guest_test.h"
#include "render3d/model/model_instance.h"
#include "render3d/motion/motion_player.h"
#include "render3d/view/battle_camera.h"
#include "script/seq_vm.h"
#include "sdk/string.h"
#include "stage_bench_modes.h"
#include "stage_fixture.h"

SEQ_SCRIPT(stage_frame);

// The frames to step; the host may set 0 to time the set-up alone.
extern "C" {
unsigned stage_bench_frames = STAGE_BENCH_FRAMES;
}

namespace {

alignas(64) uint8_t area[256 * 1024];
alignas(64) uint8_t system_area[128 * 1024];
alignas(16) uint8_t program[1024];
SeqContext context;

// The bank, as its conversion leaves it: motion 0 moves node 0 up and back and turns it about
// y over half a second (keys are the upper halves of floats: 0, 1, 90 degrees).
constexpr uint16_t kZero = 0x0000, kOne = 0x3F80, kQuarterTurn = 0x42B4;
float key_times[] = {0.0f, 0.25f, 0.5f};
MotionKey move_keys[] = {{{kZero, kZero, kZero, kZero}}, {{kZero, kOne, kZero, kZero}}, {{kZero, kZero, kZero, kZero}}};
MotionKey turn_keys[] = {{{kZero, kOne, kZero, kZero}}, {{kZero, kOne, kZero, kQuarterTurn}}, {{kZero, kOne, kZero, kZero}}};
MotionTrack tracks[] = {
    {kMotTrackTranslation | kMotTrackLinear, 0, 3, {}, key_times, reinterpret_cast<uint8_t*>(move_keys), {}},
    {kMotTrackRotation | kMotTrackLinear, 0, 3, {}, key_times, reinterpret_cast<uint8_t*>(turn_keys), {}}};
MotionHeader motion = {0, 2, tracks, 0.0f, 0.5f};
MotionHeader* motion_table[] = {&motion};
MotionFile bank = {0, 1, 0, 1, motion_table, 0};
constexpr int32_t kPlayers = 2;

// The players, each playing motion 0 looped, in the registers after the fixture's (r17, r18).
void start_players(ModelInstance* model, SeqThread& thread) {
  MotionPlayer* players = MotCreate(model, kPlayers, 1);
  MotSetBank(players, kPlayers, 0, &bank);
  for (int32_t i = 0; i < kPlayers; ++i) {
    players[i].flags |= kMotLoop;
    MotPlay(&players[i], 0, 0.0f);
    thread.r[2 + kStageFixtureWords + i] = reinterpret_cast<uint32_t>(&players[i]);
  }
}

}  // namespace

void test_main(void) {
  HeapInit(&MainHeap, area, sizeof area);
  HeapInit(&SysHeap, system_area, sizeof system_area);
  MathInitTables();
  SeqVmInit();
  uint32_t fixture[kStageFixtureWords];
  StageFixtureBuild(fixture);
  memcpy(program, seq_stage_frame, seq_stage_frame_size);
  SeqInit(&context, program, nullptr, 0, nullptr);
  for (uint32_t i = 0; i < kStageFixtureWords; ++i) context.records[1].r[2 + i] = fixture[i];
  start_players(reinterpret_cast<ModelInstance*>(fixture[0]), context.records[1]);
  uint32_t live = 0;
  for (uint32_t frame = 0; frame < stage_bench_frames; ++frame) live += SeqRunFrame(&context, 0);
  result_put(live);
  result_put(context.records[1].r[kSeqPc] != 0 ? 1 : 0);
}
