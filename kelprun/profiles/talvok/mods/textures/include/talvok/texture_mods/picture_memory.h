#pragma once
#include <cstddef>
#include <iterator>
#include <list>
#include <unordered_map>
#include <unordered_set>

#include "kelprun/types.h"
#include "talvok/mods/rgba_picture.h"

namespace talvok {

// Decoded replacement pictures by key within a byte budget: the least recently used go first
// when a new one would not fit, to be decoded again when asked for. A picture larger than the
// whole budget is still kept (alone).
template <typename Key>
class PictureMemoryOf {
 public:
  static constexpr std::size_t kDefaultBudget = std::size_t{1} << 30;

  explicit PictureMemoryOf(std::size_t budget = kDefaultBudget) : budget_(budget) {}

  // The picture of the key, now the most recently used; null when not held.
  const RgbaPicture* find(const Key& key) {
    const auto found = by_key_.find(key);
    if (found == by_key_.end()) return nullptr;
    by_use_.splice(by_use_.begin(), by_use_, found->second);
    return &found->second->picture;
  }
  // Keeps the picture (replacing one of the same key) and gives its place.
  const RgbaPicture* keep(const Key& key, RgbaPicture picture) {
    if (const auto found = by_key_.find(key); found != by_key_.end()) drop(found->second);
    const std::size_t size = picture.byte_size();
    while (!by_use_.empty() && bytes_ + size > budget_) drop(std::prev(by_use_.end()));
    by_use_.push_front(Held{key, std::move(picture)});
    by_key_[key] = by_use_.begin();
    ever_held_.insert(key);
    bytes_ += size;
    return &by_use_.front().picture;
  }
  // Whether the key's picture was held once since the last clear (dropped for room since).
  bool held_before(const Key& key) const { return ever_held_.contains(key); }
  void clear() {
    by_use_.clear();
    by_key_.clear();
    ever_held_.clear();
    bytes_ = 0;
  }

  std::size_t bytes() const { return bytes_; }
  std::size_t size() const { return by_key_.size(); }

 private:
  struct Held {
    Key key;
    RgbaPicture picture;
  };
  void drop(typename std::list<Held>::iterator place) {
    bytes_ -= place->picture.byte_size();
    by_key_.erase(place->key);
    by_use_.erase(place);
  }

  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::list<Held> by_use_;  // most recently used first
  std::unordered_map<Key, typename std::list<Held>::iterator> by_key_;
  std::unordered_set<Key> ever_held_;
};

using PictureMemory = PictureMemoryOf<kelprun::u64>;

}  // namespace talvok
