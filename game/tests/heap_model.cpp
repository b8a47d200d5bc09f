/*
 * Predicts the addresses and block counts of the game heap without touching any memory: headers
 * exist only as list entries. Plain, aligned and pool requests all go through alloc, which
 * searches from the roving position, while alloc_top cuts from the end of the largest free block.
 * Freeing turns an aligned address back into its payload and merges free neighbours, so two free
 * blocks are never adjacent. The roving position is an index into the list, so each insertion or
 * removal has to keep it right.
 */
#include "heap_model.h"

#include <stdexcept>

namespace game_test {

namespace {

constexpr uint32_t kHeader = 16;
constexpr uint32_t kFree = 0;
constexpr uint32_t kUsed = 1;
constexpr uint32_t kUsedAligned = 3;

// Works in 64 bits so that sizes near the limit do not wrap: 0xFFFFFFF8 rounds to 0x100000000 and
// then fails the size checks.
uint64_t round_up(uint64_t value, uint64_t step) { return (value + step - 1) / step * step; }

}  // namespace

HeapModel::HeapModel(uint32_t base, uint32_t size) : total_(size) {
  // A block's size includes its 16-byte header and is cut to a multiple of 16, so 1030 gives 1024.
  blocks_.push_back({base, size & ~15u, kFree});
}

std::size_t HeapModel::index_of(uint32_t header) const {
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    if (blocks_[i].address == header) return i;
  }
  throw std::logic_error("no block at that address");
}

std::size_t HeapModel::header_index(uint32_t address) const {
  const auto aligned = aligned_.find(address);
  return index_of((aligned != aligned_.end() ? aligned->second : address) - kHeader);
}

std::optional<uint32_t> HeapModel::alloc(uint32_t size) {
  const uint64_t need = round_up(size, kHeader);
  if (need > total_) return std::nullopt;
  // The sentinel counts as a position: with three blocks and the rover at 2, the search visits 2,
  // 3, 0, 1.
  const std::size_t positions = blocks_.size() + 1;
  for (std::size_t step = 0; step < positions; ++step) {
    const std::size_t i = (rover_ + step) % positions;
    if (i == blocks_.size()) continue;  // the sentinel is never free
    Block& block = blocks_[i];
    if (block.state != kFree || block.size - kHeader < need) continue;
    const uint64_t rest = block.size - kHeader - need;
    block.state = kUsed;
    // From a free block of 512, alloc(400) leaves 96, which becomes a free block of its own;
    // alloc(420) needs 432 and leaves 64, which stays with the used block.
    if (rest >= 80) {
      block.size = static_cast<uint32_t>(need) + kHeader;
      blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                     {block.address + block.size, static_cast<uint32_t>(rest), kFree});
    }
    rover_ = i + 1;
    // The insertion may have moved the vector's storage, so `block` can no longer be used here.
    return blocks_[i].address + kHeader;
  }
  return std::nullopt;
}

std::optional<uint32_t> HeapModel::alloc_aligned(uint32_t size) {
  if (uint64_t{size} + 64 > 0xFFFFFFFFu) return std::nullopt;
  const auto payload = alloc(size + 64);
  if (!payload) return std::nullopt;
  blocks_[index_of(*payload - kHeader)].state = kUsedAligned;
  // Steps up even when the payload is already aligned: 0x1010 gives 0x1040, and 0x1040 gives
  // 0x1080. The move is at most 64, which the extra 64 bytes cover.
  const uint32_t aligned = (*payload & ~63u) + 64;
  aligned_[aligned] = *payload;
  return aligned;
}

std::optional<uint32_t> HeapModel::alloc_top(uint32_t size) {
  std::optional<std::size_t> largest;
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    // The strict comparison gives ties to the lowest address.
    if (blocks_[i].state == kFree && (!largest || blocks_[i].size > blocks_[*largest].size))
      largest = i;
  }
  if (!largest) return std::nullopt;
  Block& block = blocks_[*largest];
  const uint32_t end = block.address + block.size;
  // Adding end % 64 puts the payload on a 64-byte boundary: with end 0x2030 and size 100, d is 128
  // + 48 = 176 and the payload 0x1F80.
  const uint64_t d = round_up(size, 64) + end % 64;
  // The top block takes d + 16, so at least 16 bytes remain for the free block's header.
  if (block.size < d + 32) return std::nullopt;
  block.size -= static_cast<uint32_t>(d) + kHeader;
  const Block top{static_cast<uint32_t>(end - d - kHeader), static_cast<uint32_t>(d) + kHeader,
                  kUsed};
  // The insertion shifts later blocks by one; the rover must stay on the same block.
  if (rover_ > *largest) ++rover_;
  blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(*largest) + 1, top);
  return static_cast<uint32_t>(end - d);
}

void HeapModel::release(std::size_t i) {
  blocks_[i].state = kFree;
  // The next search starts at the freed block, or at the merged one if its predecessor was free
  // too.
  rover_ = i;
  if (i > 0 && blocks_[i - 1].state == kFree) {
    blocks_[i - 1].size += blocks_[i].size;
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(i));
    --i;
    rover_ = i;
  }
  if (i + 1 < blocks_.size() && blocks_[i + 1].state == kFree) {
    blocks_[i].size += blocks_[i + 1].size;
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  }
}

void HeapModel::free(uint32_t address) {
  // The lookup needs the aligned entry, so it comes before the erase.
  const std::size_t i = header_index(address);
  aligned_.erase(address);
  release(i);
}

std::optional<uint32_t> HeapModel::realloc(uint32_t old, uint32_t size) {
  if (uint64_t{round_up(size, kHeader)} > total_) return std::nullopt;
  // Free, then allocate; when that fails the heap is as it was.
  const HeapModel before = *this;
  // Freeing puts the rover on the merged block, so alloc tries that space first and the block can
  // grow in place.
  free(old);
  const auto result = alloc(size);
  if (!result) *this = before;
  return result;
}

std::optional<uint32_t> HeapModel::pool_create(uint32_t count, uint32_t item_size,
                                               uint32_t offset) {
  if (count == 0) return std::nullopt;
  // The stride is the item plus 4, rounded up to 16: three items of 20 take 3 x 32 + 16 = 112
  // bytes at offset 0.
  const uint64_t bytes = round_up(uint64_t{item_size} + 4, 16) * count + offset + 16;
  if (bytes > 0xFFFFFFFFu) return std::nullopt;
  const auto block = alloc(static_cast<uint32_t>(bytes));
  if (!block) return std::nullopt;
  return *block + offset;
}

uint32_t HeapModel::pool_item(uint32_t pool, uint32_t item_size, uint32_t index) {
  // With items of 20 bytes, item 0 is at pool + 20 and item 1 at pool + 52.
  return pool + 16 + static_cast<uint32_t>(round_up(uint64_t{item_size} + 4, 16)) * index + 4;
}

uint32_t HeapModel::used_blocks() const {
  uint32_t count = 0;
  for (const Block& block : blocks_) count += block.state != kFree;
  return total_ == 0 ? 0 : count;
}

uint32_t HeapModel::free_blocks() const {
  uint32_t count = 0;
  for (const Block& block : blocks_) count += block.state == kFree;
  return count;
}

uint32_t HeapModel::largest_free() const {
  uint32_t largest = 0;
  for (const Block& block : blocks_) {
    if (block.state == kFree && block.size > largest) largest = block.size;
  }
  // A single free block of 1024 reports 992; blocks of 32 or less report 0 instead of wrapping.
  return largest > 32 ? largest - 32 : 0;
}

}  // namespace game_test
