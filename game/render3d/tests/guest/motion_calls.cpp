// Guest entry points that the motion and keyframe tests and fuzzers call one at a time: bank
// conversion and channel evaluation, the keyframe files' load check, searches and values.
// Floats travel as their bits in integer registers.
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "files/res_cache.h"
#include "guest_test.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "render3d/keyframe/bam_records.h"
#include "render3d/keyframe/keyframe_files.h"
#include "render3d/motion/motion_player.h"
#include "sdk/string.h"

// The walks' sums of what they read, kept so that no read is left out.
volatile float walk_sum;

namespace {

float from_bits(uint32_t bits) {
  float value;
  memcpy(&value, &bits, 4);
  return value;
}

uint32_t to_bits(float value) {
  uint32_t bits;
  memcpy(&bits, &value, 4);
  return bits;
}

// Every bound track of every motion played over `steps` frames from its start, looping by the
// end time, with a blend from the default pose over the motion's blend-in; the outputs summed.
void play_bank(const MotionFile* file, int32_t steps) {
  float sum = 0.0f;
  for (int32_t m = 0; m < file->count; ++m) {
    const MotionHeader* motion = file->table[m];
    if (motion == nullptr) continue;
    for (int32_t i = 0; i < motion->track_count; ++i) {
      const MotionTrack* track = &motion->tracks[i];
      if (track->node < 0 || track->key_count <= 0) continue;
      MotionChannel channel{};
      float output[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      MotBindChannel(&channel, track, output);
      channel.flags |= kMotChannelCaptured;
      float time = 0.0f;
      for (int32_t s = 0; s < steps; ++s) {
        time += 1.0f / 60.0f;
        if (time >= motion->end_time - 1.0f / 60.0f) time -= motion->end_time;
        const float blend = motion->blend_in > time ? motion->blend_in : 0.0f;
        MotEvalChannel(&channel, time, blend, 0.0f);
        for (const float v : output) sum += v;
      }
    }
  }
  walk_sum = sum;
}

// A fighter-sized skeleton without a model file: node n is bone n, each with its node state,
// every node alike.
constexpr int32_t kSkeletonNodes = 60;
GmoBone skeleton_bones[kSkeletonNodes];
GmoBone* skeleton_bone_list[kSkeletonNodes];
GmoModel skeleton_gmo;
int16_t skeleton_nodes[1 + kSkeletonNodes];
ModelNode skeleton_states[kSkeletonNodes];
ModelInstance skeleton;
uint8_t player_arena[0x10000] __attribute__((aligned(16)));

// The first `nodes` nodes of the skeleton as a model.
ModelInstance* skeleton_model(int32_t nodes) {
  memset(&skeleton, 0, sizeof skeleton);
  memset(&skeleton_gmo, 0, sizeof skeleton_gmo);
  skeleton_nodes[0] = static_cast<int16_t>(nodes);
  for (int32_t i = 0; i < nodes; ++i) {
    skeleton_bone_list[i] = &skeleton_bones[i];
    skeleton_nodes[1 + i] = static_cast<int16_t>(i);
    memset(&skeleton_states[i], 0, sizeof skeleton_states[i]);
    MotResetNodeState(&skeleton_states[i]);
    skeleton_states[i].bone = &skeleton_bones[i];
  }
  skeleton_gmo.bones = skeleton_bone_list;
  skeleton_gmo.bone_count = nodes;
  skeleton.model = &skeleton_gmo;
  skeleton.nodes = skeleton_nodes;
  skeleton.node_count = nodes;
  skeleton.node_states = reinterpret_cast<uint8_t*>(skeleton_states);
  skeleton.attachments.prev = skeleton.attachments.next = &skeleton.attachments;
  return &skeleton;
}

// A player over the skeleton plays every number of the bank, looped, plain and mirrored, for
// `steps` frames each; the heap checked after (a broken heap stops the module).
void play_players(const MotionFile* file, int32_t steps) {
  HeapInit(&MainHeap, player_arena, sizeof player_arena);
  MotionPlayer* player = MotCreate(skeleton_model(kSkeletonNodes), 1, 1);
  if (player == nullptr) return;
  MotSetBank(player, 1, 0, file);
  for (int32_t m = 0; m < file->count; ++m) {
    for (int32_t mirrored = 0; mirrored < 2; ++mirrored) {
      player->flags = (player->flags & ~kMotRev) | kMotLoop | (mirrored != 0 ? kMotRev : 0u);
      if (MotPlay(player, file->first + m, 0.0f) < 0) continue;
      for (int32_t s = 0; s < steps; ++s) MotStep(player);
    }
  }
  MotDestroy(player);
  HeapCheck(&MainHeap);
}

template <typename Each>
void each_component(const void* file, Each each) {
  const auto* head = static_cast<const KeyframeFileHead*>(file);
  const auto* base = static_cast<const uint8_t*>(file);
  for (uint32_t g = 0; g < head->count; ++g) {
    const auto* group = reinterpret_cast<const ComponentGroup*>(base + head->offset) + g;
    for (uint32_t i = 0; i < group->item_count; ++i) {
      for (int32_t c = 0; c < 4; ++c) each(static_cast<int32_t>(g), static_cast<int32_t>(i), c);
    }
  }
}

}  // namespace

extern "C" {

int32_t motion_convert(MotionFile* file, uint32_t size) { return MotConvert(file, size); }

void motion_bind(MotionChannel* channel, const MotionTrack* track, float* output, uint32_t flags) {
  memset(channel, 0, sizeof *channel);
  channel->flags = flags | kMotChannelUnbound;
  MotBindChannel(channel, track, output);
}

void motion_eval(MotionChannel* channel, uint32_t time, uint32_t blend_end, uint32_t blend_start) {
  MotEvalChannel(channel, from_bits(time), from_bits(blend_end), from_bits(blend_start));
}

// The fuzzer's run: convert; when converted, a second conversion (which must answer 1), the
// bank's tracks played and its motions played by a player. Returns the conversion's answer, or 2 when the second answer was not 1.
int32_t motion_walk(MotionFile* file, uint32_t size, int32_t steps) {
  const int32_t converted = MotConvert(file, size);
  if (converted != 0) return converted;
  if (MotConvert(file, size) != 1) return 2;
  play_bank(file, steps);
  play_players(file, steps);
  return 0;
}

int32_t keyframe_fits(const void* file, uint32_t size, int32_t kind) { return KeyframeFileFits(file, size, kind); }

int32_t bam_find(const void* file, int32_t record, int32_t channel, uint32_t time, int32_t* out) {
  return BamFindKeys(file, record, channel, &out[0], &out[1], from_bits(time));
}

uint32_t bam_value(const void* file, int32_t record, int32_t channel, int32_t lo, int32_t hi,
                   int32_t component, uint32_t time) {
  return to_bits(BamKeyValue(file, record, channel, lo, hi, component, from_bits(time)));
}

int32_t tuv_value(const void* file, int32_t group, int32_t item, int32_t component, uint32_t time,
                  float* out) {
  return TuvValue(out, file, group, item, component, from_bits(time));
}

int32_t mil_find(const void* file, int32_t group, int32_t item, int32_t component, uint32_t time,
                 int32_t* out) {
  return MilFindKeys(file, group, item, component, &out[0], &out[1], from_bits(time));
}

int32_t mil_count(const void* file, int32_t group, int32_t item, int32_t component) {
  return MilKeyCount(file, group, item, component);
}

uint32_t mil_time(const void* file, int32_t group, int32_t item, int32_t component, int32_t key) {
  return to_bits(MilKeyTime(file, group, item, component, key));
}

uint32_t mil_value(const void* file, int32_t group, int32_t item, int32_t component, int32_t key) {
  return to_bits(MilKeyValue(file, group, item, component, key));
}

ResEntry skeleton_keyframes;
uint8_t tables_arena[0x20000] __attribute__((aligned(16)));
bool tables_ready;

// The maths tables the rotations read, made once.
void make_tables() {
  if (tables_ready) return;
  HeapInit(&SysHeap, tables_arena, sizeof tables_arena);
  MathInitTables();
  tables_ready = true;
}

// The nodes of the skeleton that a .bam file's records name: up to the highest they name. The
// nodes past it stay at rest whatever the file holds, so posing them would only repeat the
// same work in every fuzzer input (most of its time).
int32_t named_nodes(const void* file) {
  const auto* head = static_cast<const KeyframeFileHead*>(file);
  int32_t nodes = 1;
  for (uint32_t r = 0; r < head->count && nodes < kSkeletonNodes; ++r) {
    const int32_t node = bam_record(head, r)->node;
    if (node >= nodes) nodes = node < kSkeletonNodes ? node + 1 : kSkeletonNodes;
  }
  return nodes;
}

// The first `nodes` nodes of the skeleton posed by a .bam file over the times, every node
// under the file's matrices, the cursors sought by each half in turn; then stepped by a looped
// and a once-through timer, in both poses.
void pose_skeleton(void* file, int32_t nodes) {
  make_tables();
  ModelInstance* model = skeleton_model(nodes);
  skeleton_keyframes.data = file;
  model->keyframes = &skeleton_keyframes;
  for (ModelNode& state : skeleton_states) state.flags |= kNodeMatrixMode;
  int32_t half = 0;
  for (float time = -1.0f; time < 40.0f; time += 0.75f) {
    BamSeek(model, half, time);
    half = (half + 1) % 3;
    BamApplyFrame(model, time);
    BamApplyFrameSwap(model, time);
  }
  const uint32_t timers[] = {kBamLoop, 0u};
  for (const uint32_t flags : timers) {
    BamTimer timer = {flags, -1.0f, 30.0f, -1.0f, 0.75f, 1.0f};
    for (int32_t step = 0; step < 60; ++step) BamStep(model, &timer, step & 1);
  }
}

// The fuzzer's run of a keyframe file: the load check, then (for a loaded file) every search
// and value over a sweep of times, the skeleton posed by a .bam file and a .mil file's colours.
// Returns the load check's answer.
int32_t keyframe_walk(void* file, uint32_t size, int32_t kind) {
  if (KeyframeFileFits(file, size, kind) == 0) return 0;
  if ((static_cast<const KeyframeFileHead*>(file)->flags & kKeyframeUnloaded) != 0) return 1;
  if (kind == kKeyframeBam) pose_skeleton(file, named_nodes(file));
  float sum = 0.0f;
  for (float time = -1.0f; time < 40.0f; time += 0.75f) {
    if (kind == kKeyframeBam) {
      const auto* head = static_cast<const KeyframeFileHead*>(file);
      for (uint32_t r = 0; r < head->count; ++r) {
        for (int32_t c = 0; c < 3; ++c) {
          int32_t lo = 0;
          int32_t hi = 0;
          if (BamFindKeys(file, static_cast<int32_t>(r), c, &lo, &hi, time) == 0) continue;
          for (int32_t x = 0; x < 3; ++x) sum += BamKeyValue(file, static_cast<int32_t>(r), c, lo, hi, x, time);
        }
      }
      continue;
    }
    each_component(file, [&](int32_t g, int32_t i, int32_t c) {
      float value = 0.0f;
      if (TuvValue(&value, file, g, i, c, time) != 0) sum += value;
      const int32_t keys = MilKeyCount(file, g, i, c);
      for (int32_t k = 0; k < keys; ++k) sum += MilKeyTime(file, g, i, c, k) + MilKeyValue(file, g, i, c, k);
      uint32_t colour = 0;
      if (c == 0) MilApplyColour(&colour, 0, file, g, i, time);
      sum += static_cast<float>(colour & 0xFF);
    });
  }
  walk_sum = sum;
  return 1;
}

// The skeleton posed as the fuzzer's run poses it, over `nodes` nodes (0: the nodes the file
// names); the first `copied` nodes' states and bones copied to `out` after each other, behind
// a word that gives their size in bytes. Returns how many nodes the file names.
int32_t keyframe_pose(void* file, int32_t nodes, uint8_t* out, int32_t copied) {
  const int32_t named = named_nodes(file);
  pose_skeleton(file, nodes != 0 ? nodes : named);
  const uint32_t states = sizeof skeleton_states[0] * copied;
  const uint32_t bytes = states + sizeof skeleton_bones[0] * copied;
  memcpy(out, &bytes, sizeof bytes);
  memcpy(out + sizeof bytes, skeleton_states, states);
  memcpy(out + sizeof bytes + states, skeleton_bones, sizeof skeleton_bones[0] * copied);
  return named;
}

uint32_t mil_colour(const void* file, int32_t group, int32_t item, uint32_t material_flags, uint32_t time,
                    uint32_t colour) {
  MilApplyColour(&colour, material_flags, file, group, item, from_bits(time));
  return colour;
}

// The entries' addresses: the link keeps what the program's start reaches.
void test_main(void) {
  const void* const entries[] = {
      reinterpret_cast<const void*>(motion_convert), reinterpret_cast<const void*>(motion_bind),
      reinterpret_cast<const void*>(motion_eval),    reinterpret_cast<const void*>(motion_walk),
      reinterpret_cast<const void*>(keyframe_fits),  reinterpret_cast<const void*>(bam_find),
      reinterpret_cast<const void*>(bam_value),      reinterpret_cast<const void*>(tuv_value),
      reinterpret_cast<const void*>(mil_find),       reinterpret_cast<const void*>(mil_count),
      reinterpret_cast<const void*>(mil_time),       reinterpret_cast<const void*>(mil_value),
      reinterpret_cast<const void*>(keyframe_walk),  reinterpret_cast<const void*>(mil_colour),
      reinterpret_cast<const void*>(keyframe_pose)};
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}
