/*
 * Translates bone names into fixed node numbers. MdlLoadBoneNames fills a single static table for
 * the model being created; MdlBoneByName and MdlBuildNodeTable then read it, so they must run
 * before the next load replaces the names. The node table is a separate heap block and outlives
 * them.
 */
#include "render3d/model/mdl_names.h"

#include "core/base/heap.h"
#include "render3d/gmo/gmo_chunk.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kBoneChunk = 4;

char bone_names[kMdlMaxBones][kMdlBoneNameBytes];
int32_t bone_name_count;

struct StandardNode {
  const char* name;
  int16_t node;
};
// The standard names; every other entry of the game's table is "--", the first of them node 22.
constexpr StandardNode kStandardNodes[] = {
    {"Y", 0},         {"X", 1},         {"Z", 2},         {"hip", 3},       {"waist", 4},     {"breast", 5},
    {"neck", 6},      {"head", 7},      {"L_collar", 8},  {"L_harm", 9},    {"L_larm", 10},   {"L_hand", 11},
    {"R_collar", 12}, {"R_harm", 13},   {"R_larm", 14},   {"R_hand", 15},   {"L_hleg", 16},   {"L_lleg", 17},
    {"L_foot", 18},   {"R_hleg", 19},   {"R_lleg", 20},   {"R_foot", 21},   {"--", 22},       {"L_harmEx", 30},
    {"R_harmEx", 31}, {"L_hlegEx", 34}, {"R_hlegEx", 35}, {"L_toe", 50},    {"R_toe", 51},    {"ago", 55}};

constexpr const char* kNumberedPrefixes[] = {"W_", "w_", "H_", "h_", "J_", "j_", "B_", "b_"};

// The decimal number that `at` reads as, -1 when it does not, or when it is negative or
// beyond the node numbers a table can hold.
int32_t node_number(const char* at) {
  // Reading stops at the first character that is not a digit, so "12b" gives 12. The limit is
  // tested after each digit, which keeps a long number from overflowing.
  if (*at < '0' || *at > '9') return -1;
  int32_t value = 0;
  for (; *at >= '0' && *at <= '9'; ++at) {
    value = value * 10 + (*at - '0');
    if (value > kMdlMaxNodeNumber) return -1;
  }
  return value;
}

// Exact standard names come first, then the numbered forms: "W_12" gives node 12 and "GMOPB3_07"
// gives 7, the number after the first underscore behind the prefix.
int32_t node_of(const char* name) {
  for (const StandardNode& s : kStandardNodes) {
    if (strcmp(name, s.name) == 0) return s.node;
  }
  for (const char* prefix : kNumberedPrefixes) {
    if (strncmp(name, prefix, 2) == 0) return node_number(name + 2);
  }
  if (strncmp(name, "GMOPB", 5) == 0) {
    const char* under = strchr(name + 5, '_');
    return under != nullptr ? node_number(under + 1) : -1;
  }
  return -1;
}

}  // namespace

void MdlLoadBoneNames(const void* model_chunk, int32_t bone_count) {
  memset(bone_names, 0, sizeof bone_names);
  bone_name_count = 0;
  GmoChunkView model;
  if (model_chunk == nullptr ||
      !gmo_chunk_view(static_cast<const uint8_t*>(model_chunk), gmo_unknown_bound(model_chunk), &model)) {
    return;
  }
  GmoChildWalk walk = gmo_children(model);
  GmoChunkView chunk;
  while (bone_name_count < bone_count && bone_name_count < kMdlMaxBones && gmo_next_child(&walk, &chunk)) {
    // Children of other types are passed over without counting, so the index equals the bone's
    // position among the bone chunks.
    if (chunk.type == kBoneChunk) gmo_chunk_name(chunk, bone_names[bone_name_count++], kMdlBoneNameBytes);
  }
}

// With duplicate names the first bone is returned.
int32_t MdlBoneByName(const char* name) {
  for (int32_t i = 0; i < bone_name_count; ++i) {
    if (strcmp(bone_names[i], name) == 0) return i;
  }
  return -1;
}

int16_t* MdlBuildNodeTable(int32_t bone_count) {
  int32_t nodes[kMdlMaxBones];
  int32_t highest = -1;
  // Only this many entries of nodes get a value, so the second loop over it must use the same
  // limit.
  const int32_t named = bone_count < bone_name_count ? bone_count : bone_name_count;
  for (int32_t i = 0; i < named; ++i) {
    nodes[i] = node_of(bone_names[i]);
    if (nodes[i] > highest) highest = nodes[i];
  }
  // Room for every node number up to the larger of the two. With 25 bones and highest node 55 that
  // is 56 entries, 114 bytes with the leading count.
  const int64_t entries = (highest > bone_count ? highest : bone_count) + int64_t{1};
  int16_t* table = static_cast<int16_t*>(HeapAlloc(&MainHeap, static_cast<uint32_t>(2 + 2 * entries)));
  if (table == nullptr) return nullptr;
  table[0] = static_cast<int16_t>(entries);
  for (int64_t n = 0; n < entries; ++n) table[1 + n] = -1;
  for (int32_t i = 0; i < named; ++i) {
    // When two bones give the same node, the later one stays.
    if (nodes[i] >= 0) table[1 + nodes[i]] = static_cast<int16_t>(i);
  }
  return table;
}
