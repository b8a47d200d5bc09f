/*
 * Holds decoded pictures within a byte budget, dropping the least recently used first. A list
 * keeps them in order of use, newest in front, and a map leads from key to list node.
 */
#include "talvok/mods/picture_memory.h"

namespace talvok {

const RgbaPicture* PictureMemory::find(kelprun::u64 key) {
  const auto found = by_key_.find(key);
  if (found == by_key_.end()) return nullptr;
  // Splicing moves the node without copying it, so the map's iterator and pointers to the picture
  // stay good.
  by_use_.splice(by_use_.begin(), by_use_, found->second);
  return &found->second->picture;
}

// A picture larger than the whole budget empties the memory and is still kept. The returned
// pointer lasts until that picture is dropped.
const RgbaPicture* PictureMemory::keep(kelprun::u64 key, RgbaPicture picture) {
  if (const auto found = by_key_.find(key); found != by_key_.end()) drop(found->second);
  const std::size_t size = picture.byte_size();
  while (!by_use_.empty() && bytes_ + size > budget_) drop(std::prev(by_use_.end()));
  by_use_.push_front(Held{key, std::move(picture)});
  by_key_[key] = by_use_.begin();
  ever_held_.insert(key);
  bytes_ += size;
  return &by_use_.front().picture;
}

void PictureMemory::drop(std::list<Held>::iterator place) {
  bytes_ -= place->picture.byte_size();
  by_key_.erase(place->key);
  // The node goes last, since the two lines above read from it.
  by_use_.erase(place);
}

void PictureMemory::clear() {
  by_use_.clear();
  by_key_.clear();
  ever_held_.clear();
  bytes_ = 0;
}

}  // namespace talvok
