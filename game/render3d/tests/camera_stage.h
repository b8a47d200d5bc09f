// Writer-made stand-ins for the camera tests: fighter objects in the object slot table, each
// with a model whose nodes stand at given world points, and the battle words the camera reads.
#pragma once

#include <array>

#include "instance_guest.h"

namespace camera_stage {

using instance_test::i32;
using instance_test::InstanceGuest;
using instance_test::u32;
using instance_test::Vec3;

// FighterObject.
constexpr u32 kSlot = 0, kPlayer = 4, kTeam = 12, kCharacter = 16, kModel = 88, kSideRecord = 92, kVerticalOffset = 520,
              kStateFlags = 528, kStatus532 = 532, kStatus540 = 540, kStatus552 = 552, kStatus560 = 560,
              kStatus564 = 564, kStatus568 = 568, kMaxLife = 628, kDamage = 636, kPending = 644, kPosition = 1280,
              kFacing = 1328, kGround = 1456, kFloor = 1468, kAction = 1512, kPartner = 11368, kOpponent = 11372;
// BattleState.
constexpr u32 kBattleFlags = 0, kSideFlags = 4, kGameMode = 12, kRoundFlags = 32, kStage = 48;
constexpr u32 kFourPlayers = 0x80000000u;
constexpr int kNodes = 22;

class CameraStage {
 public:
  explicit CameraStage(InstanceGuest& g);
  // Empties the slot table and the stand-ins, the battle words and the pair event.
  void clear();
  // A fighter in `slot` (in use) standing at `position`, every node of its model at the
  // position raised by the node's height (node 0 by 0.9, node 3 by 1.3, the rest by 1).
  u32 fighter(u32 slot, i32 player, i32 character, Vec3 position);
  u32 object(u32 slot) const;
  // The world point (and, for node 3, the local translation's y) of a node.
  void set_node(u32 slot, int node, Vec3 world);
  void set_local_y(u32 slot, int node, float y);
  // The bone matrix of a node: rows x, y, z and the position.
  void set_node_matrix(u32 slot, int node, const std::array<float, 16>& m);
  u32 side_record(u32 slot) const;
  void set_battle(u32 offset, u32 value) { g_.set_word(battle_ + offset, value); }
  u32 battle() const { return battle_; }
  u32 pair_event() const { return event_; }
  u32 slot_table() const { return table_; }

 private:
  u32 model(u32 slot) const;
  u32 bone(u32 slot, int node) const;
  InstanceGuest& g_;
  u32 table_, battle_, event_;
};

}  // namespace camera_stage
