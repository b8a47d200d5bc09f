#pragma once
// The guest's user memory as a demo child dumped it (TALVOK_MEMORY_DUMP), and the battle's
// fighters and their models read from it.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "talvok_guest_addresses.h"

namespace demo_memory {

// The guest's user memory from 0x08800000.
struct UserMemory {
  std::vector<char> bytes;
  template <typename T>
  T at(uint32_t address) const {
    T value{};
    const std::size_t offset = address - 0x08800000u;
    if (offset + sizeof value <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
  }
};

inline UserMemory read_memory(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::vector<char>(std::istreambuf_iterator<char>(in), {})};
}

// The fighter object in slot `slot` of the object slot table (8 bytes a slot, the object +4).
inline uint32_t fighter_in_slot(const UserMemory& m, int slot) {
  return m.at<uint32_t>(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * slot + 4);
}
// The two sides' fighters of a battle (slots 0 and 1).
struct BattleFighters {
  uint32_t first, second;
};
inline BattleFighters battle_fighters(const UserMemory& m) { return {fighter_in_slot(m, 0), fighter_in_slot(m, 1)}; }

// A model instance's node count (+76) and its node states (+92, 320 bytes a bone); the demo's
// fighter bones stand in node order.
inline int32_t node_count(const UserMemory& m, uint32_t model) { return m.at<int32_t>(model + 76); }
// The turn (degrees) a motion gave node `node` about its axis: the state's fourth direction
// word (+80).
inline float node_turn(const UserMemory& m, uint32_t model, int node) {
  return m.at<float>(m.at<uint32_t>(model + 92) + 320 * node + 80 + 12);
}
constexpr int kHipNode = 3, kBreastNode = 5, kRightUpperArmNode = 13, kRightThighNode = 19, kRightShinNode = 20,
              kFighterNodes = 22;

}  // namespace demo_memory
