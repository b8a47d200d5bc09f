// The players' block, their bank slots and the fighter skeleton's node set-up.
#include "core/base/heap.h"
#include "files/res_cache.h"
#include "render3d/model/model_instance.h"
#include "render3d/motion/mot_entry.h"
#include "render3d/motion/mot_remap.h"
#include "sdk/string.h"

namespace {

constexpr float kStepSeconds = 1.0f / 60.0f;
constexpr uint32_t kEntryGroup1 = 0x4000000;

// The fighter skeleton's first entries: the root moves the model and is scaled in height by
// the offset; the hip's lows are scaled by the factor; the rest mirror their rotations.
struct SkeletonEntry {
  uint32_t flags;
  float factor;
  float offset;
};
constexpr SkeletonEntry kSkeleton[] = {{0x50041C1, 0.0f, 1.0f}, {0x4802140, 1.0f, 0.0f}, {0x60004C0, 0.0f, 0.0f}};
constexpr int32_t kSkeletonEntries = 22;
constexpr uint32_t kLimbFlags = 0x40004C0;

// Channels write here until a motion binds them to a node state.
float dummy_output[4];

void init_entry(MotionNodeEntry* entry, ModelNode* state) {
  memset(entry, 0, sizeof *entry);
  entry->flags = kEntryGroup1;
  entry->state = state;
  for (int32_t c = 0; c < kMotChannels; ++c) {
    sdk_copy_words(entry->channels[c].captured, MotDefaultPose(c), 4);
    entry->channels[c].output = dummy_output;
  }
}

// Only the entries the model has: a model with fewer nodes gets no writes past them.
void set_up_skeleton(MotionNodeEntry* entries, int32_t count) {
  for (int32_t i = 0; i < kSkeletonEntries && i < count; ++i) {
    const int32_t row = i < 3 ? i : -1;
    entries[i].flags = row >= 0 ? kSkeleton[row].flags : kLimbFlags;
    if (row >= 0) {
      entries[i].factor = kSkeleton[row].factor;
      entries[i].offset = kSkeleton[row].offset;
    }
  }
}

}  // namespace

extern "C" {

MotionPlayer* MotCreate(ModelInstance* model, int32_t count, int32_t slots) {
  const int32_t nodes = model->node_count;
  if (nodes <= 0 || count <= 0 || slots < 0) return nullptr;
  const uint32_t head = (static_cast<uint32_t>(count) * sizeof(MotionPlayer) + static_cast<uint32_t>(slots) * 4 + 15) & ~15u;
  auto* block = static_cast<uint8_t*>(HeapAlloc(&MainHeap, head + static_cast<uint32_t>(nodes) * sizeof(MotionNodeEntry)));
  if (block == nullptr) return nullptr;
  auto* players = reinterpret_cast<MotionPlayer*>(block);
  auto* banks = reinterpret_cast<const MotionFile**>(block + count * sizeof(MotionPlayer));
  auto* entries = reinterpret_cast<MotionNodeEntry*>(block + head);
  for (int32_t i = 0; i < slots; ++i) banks[i] = nullptr;
  for (int32_t i = 0; i < nodes; ++i) {
    init_entry(&entries[i], reinterpret_cast<ModelNode*>(MdlFindNodeState(model, i)));
  }
  for (int32_t p = 0; p < count; ++p) {
    MotionPlayer* player = &players[p];
    memset(player, 0, sizeof *player);
    player->flags = kMotEnd;
    player->entries = entries;
    player->speed = kStepSeconds;
    player->remap = MotRemap.normal;
    player->mirror_remap = MotRemap.mirror;
    player->entry_count = nodes;
    player->banks = banks;
    player->bank_count = slots;
    player->model = model;
  }
  set_up_skeleton(entries, nodes);
  return players;
}

void MotDestroy(MotionPlayer* players) {
  if (players != nullptr) HeapFree(&MainHeap, players);
}

void MotSetBank(MotionPlayer* players, int32_t count, int32_t slot, const MotionFile* file) {
  for (int32_t p = 0; p < count; ++p) {
    if (slot >= 0 && slot < players[p].bank_count) players[p].banks[slot] = file;
  }
}

MotionFile* MotFindData(const char* name, uint32_t flags) {
  ResEntry* entry = find_resource(name, flags | kResMotion);
  return entry != nullptr ? static_cast<MotionFile*>(entry->data) : nullptr;
}

}  // extern "C"
