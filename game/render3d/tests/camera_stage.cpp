/*
 * Lays out fighters in guest memory at addresses worked out from the slot number, so nothing is
 * allocated and a slot can be rebuilt in place. The constructor gets the slot table, battle state
 * and pair event from the guest, sets up its tables and empties them. A fighter is built by
 * zeroing its object and model blocks, linking them, placing the nodes and entering it in the
 * table. Node changes write straight into the bones, so they must follow the building of their
 * fighter, which would wipe them.
 */
#include "camera_stage.h"

namespace camera_stage {

namespace {

// Twelve objects take 0x22500 bytes and end at +0x52500, below the models at +0x54000.
constexpr u32 kObjects = InstanceGuest::kData + 0x30000, kObjectBytes = 11712;
// Twelve model blocks end at +0x6F000, where the tracking tests put their team lists.
constexpr u32 kModels = InstanceGuest::kData + 0x54000, kModelBytes = 0x2400;
// ModelInstance, GmoModel and GmoBone.
constexpr u32 kInstanceModel = 56, kInstanceNodes = 72, kInstanceStates = 92;
constexpr u32 kGmoBones = 20, kGmoBoneCount = 40, kBoneLocal = 152, kBoneWorld = 216, kBoneBytes = 296;
// The parts of one model's block: the bones of every node end before the side record.
constexpr u32 kNodeTable = 0x400, kStates = 0x480, kGmo = 0x500, kBonePointers = 0x700, kBones = 0x800,
              kSideBlock = 0x2200;
// With 22 nodes the bones end at 0x800 + 22 * 296 = 0x2170, just below the side record at 0x2200.
static_assert(kBones + kNodes * kBoneBytes <= kSideBlock && kSideBlock + 0x100 <= kModelBytes);
constexpr float kNodeHeights[3] = {0.9f, 1.0f, 1.3f};

float node_height(int node) { return node == 0 ? kNodeHeights[0] : node == 3 ? kNodeHeights[2] : kNodeHeights[1]; }

}  // namespace

CameraStage::CameraStage(InstanceGuest& g)
    : g_(g),
      table_(g.call(instance_test::symbols::sym_ChrSlotTable, {})),
      battle_(g.call(instance_test::symbols::sym_instance_battle, {})),
      event_(g.call(instance_test::symbols::sym_BtlPairEvent, {})) {
  g.call(instance_test::symbols::sym_GdTablesInit, {});
  clear();
}

void CameraStage::clear() {
  for (u32 i = 0; i < 12; ++i) g_.put_words(table_ + 8 * i, {0, 0});
  for (u32 offset : {kBattleFlags, kSideFlags, kGameMode, kRoundFlags, kStage}) set_battle(offset, 0);
  // Seven words reach offset 24 of the pair event, the step that the focus tests write.
  for (u32 i = 0; i < 7; ++i) g_.set_word(event_ + 4 * i, 0);
}

u32 CameraStage::object(u32 slot) const { return kObjects + slot * kObjectBytes; }
u32 CameraStage::model(u32 slot) const { return kModels + slot * kModelBytes; }
u32 CameraStage::bone(u32 slot, int node) const { return model(slot) + kBones + static_cast<u32>(node) * kBoneBytes; }
u32 CameraStage::side_record(u32 slot) const { return model(slot) + kSideBlock; }

u32 CameraStage::fighter(u32 slot, i32 player, i32 character, Vec3 position) {
  const u32 f = object(slot), m = model(slot);
  for (u32 at = 0; at < kObjectBytes; at += 4) g_.set_word(f + at, 0);
  for (u32 at = 0; at < kModelBytes; at += 4) g_.set_word(m + at, 0);
  g_.set_word(f + kSlot, slot);
  g_.set_word(f + kPlayer, static_cast<u32>(player));
  g_.set_word(f + kCharacter, static_cast<u32>(character));
  g_.set_word(f + kModel, m);
  g_.set_word(f + kSideRecord, m + kSideBlock);
  g_.put_floats(f + kPosition, {position[0], position[1], position[2]});
  g_.set_word(m + kInstanceModel, m + kGmo);
  g_.set_word(m + kInstanceNodes, m + kNodeTable);
  g_.set_word(m + kInstanceStates, m + kStates);
  // The node table: the count, then node n on bone n (16-bit entries).
  g_.set_word(m + kNodeTable, kNodes);
  for (int n = 0; n < kNodes; ++n) {
    // Entries are 16 bits wide but memory is written by words, so the other half must be kept.
    // Node 0 lies at offset 2, in the upper half of the word whose lower half is the count; node 1
    // starts the next word.
    const u32 at = m + kNodeTable + 2 + 2 * static_cast<u32>(n);
    const u32 word = g_.word(at & ~3u);
    const u32 shift = (at & 2u) * 8;
    g_.set_word(at & ~3u, (word & ~(0xFFFFu << shift)) | (static_cast<u32>(n) << shift));
    g_.set_word(m + kBonePointers + 4 * static_cast<u32>(n), bone(slot, n));
    set_node(slot, n, {position[0], position[1] + node_height(n), position[2]});
  }
  g_.set_word(m + kGmo + kGmoBones, m + kBonePointers);
  g_.set_word(m + kGmo + kGmoBoneCount, kNodes);
  g_.put_words(table_ + 8 * slot, {1, f});
  return f;
}

void CameraStage::set_node(u32 slot, int node, Vec3 world) {
  set_node_matrix(slot, node, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, world[0], world[1], world[2], 1});
}

void CameraStage::set_node_matrix(u32 slot, int node, const std::array<float, 16>& m) {
  g_.put_floats(bone(slot, node) + kBoneWorld, std::vector<float>(m.begin(), m.end()));
}

// Offset 52 is float 13 of the matrix, the y of its translation row.
void CameraStage::set_local_y(u32 slot, int node, float y) { g_.set_real(bone(slot, node) + kBoneLocal + 52, y); }

}  // namespace camera_stage
