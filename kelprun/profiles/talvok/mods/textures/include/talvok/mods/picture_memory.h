#pragma once
#include <cstddef>
#include <list>
#include <unordered_map>
#include <unordered_set>

#include "kelprun/types.h"
#include "talvok/mods/rgba_picture.h"

namespace talvok {

// Decoded replacement pictures by key within a byte budget: the least recently used go first
// when a new one would not fit, to be decoded again when asked for. A picture larger than the
// whole budget is still kept (alone).
class PictureMemory {
 public:
  static constexpr std::size_t kDefaultBudget = std::size_t{1} << 30;

  explicit PictureMemory(std::size_t budget = kDefaultBudget) : budget_(budget) {}

  // The picture of the key, now the most recently used; null when not held.
  const RgbaPicture* find(kelprun::u64 key);
  // Keeps the picture (replacing one of the same key) and gives its place.
  const RgbaPicture* keep(kelprun::u64 key, RgbaPicture picture);
  // Whether the key's picture was held once since the last clear (dropped for room since).
  bool held_before(kelprun::u64 key) const { return ever_held_.contains(key); }
  void clear();

  std::size_t bytes() const { return bytes_; }
  std::size_t size() const { return by_key_.size(); }

 private:
  struct Held {
    kelprun::u64 key;
    RgbaPicture picture;
  };
  void drop(std::list<Held>::iterator place);

  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::list<Held> by_use_;  // most recently used first
  std::unordered_map<kelprun::u64, std::list<Held>::iterator> by_key_;
  std::unordered_set<kelprun::u64> ever_held_;
};

}  // namespace talvok
