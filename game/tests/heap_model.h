// A model of the game heap on the host, from the heap's rules alone: blocks as a list in
// address order with a roving position, first fit, splitting at 80, merging on free, aligned
// and top blocks, and pools carved from it. It answers with guest addresses.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace game_test {

class HeapModel {
 public:
  HeapModel(uint32_t base, uint32_t size);

  std::optional<uint32_t> alloc(uint32_t size);
  std::optional<uint32_t> alloc_aligned(uint32_t size);
  std::optional<uint32_t> alloc_top(uint32_t size);
  std::optional<uint32_t> realloc(uint32_t old, uint32_t size);
  void free(uint32_t address);
  // A pool `offset` bytes into a block of stride x count + offset + 16; returns the pool.
  std::optional<uint32_t> pool_create(uint32_t count, uint32_t item_size, uint32_t offset);
  // The pool's items taken in order from a fresh pool.
  static uint32_t pool_item(uint32_t pool, uint32_t item_size, uint32_t index);

  uint32_t used_blocks() const;
  uint32_t free_blocks() const;
  uint32_t largest_free() const;

 private:
  struct Block {
    uint32_t address;
    uint32_t size;
    uint32_t state;
  };
  // The block whose header is at `header`.
  std::size_t index_of(uint32_t header) const;
  std::size_t header_index(uint32_t address) const;
  void release(std::size_t index);

  uint32_t total_;
  std::vector<Block> blocks_;  // address order; position blocks_.size() is the sentinel
  std::size_t rover_ = 0;
  std::map<uint32_t, uint32_t> aligned_;  // aligned address -> payload
};

}  // namespace game_test
