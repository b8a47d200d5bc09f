#include "memory/page_epochs.h"

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace kelprun {
namespace {

// Calls copy(first byte, length) for each run of pages whose epoch is later than `since`.
template <typename Copy>
u32 for_each_run_since(const u64* epochs, u32 pages, u64 since, Copy copy) {
  u32 count = 0;
  for (u32 page = 0; page < pages;) {
    if (epochs[page] <= since) {
      ++page;
      continue;
    }
    u32 end = page + 1;
    while (end < pages && epochs[end] > since) ++end;
    copy(u64{page} * PageEpochs::kPageSize, u64{end - page} * PageEpochs::kPageSize);
    count += end - page;
    page = end;
  }
  return count;
}

// Whole pages into an image that is not read again until a restore: streaming stores skip
// reading the image's lines into the cache. They also keep clear of the library copy's path
// for a source and a destination a few bytes apart within a page (a vector's data lies 16
// bytes past a page start), which took four to six times as long for a battle frame's pages.
// An image not on a 16-byte boundary takes the library copy.
void copy_pages_out(u8* to, const u8* from, u64 length) {
  if ((reinterpret_cast<std::uintptr_t>(to) & 15) != 0) {
    std::memcpy(to, from, length);
    return;
  }
  constexpr u64 kLine = 64;
  static_assert(PageEpochs::kPageSize % kLine == 0);
  for (u64 at = 0; at < length; at += kLine) {
    __m128i line[4];
    for (int part = 0; part < 4; ++part) line[part] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at) + part);
    for (int part = 0; part < 4; ++part) _mm_stream_si128(reinterpret_cast<__m128i*>(to + at) + part, line[part]);
  }
}

}  // namespace

u32 PageEpochs::copy_since(u8* image, const u8* from, u64 since) const {
  const u32 count = for_each_run_since(epochs_.get(), pages_, since,
                                       [&](u64 at, u64 length) { copy_pages_out(image + at, from + at, length); });
  _mm_sfence();  // the streamed image is complete before anyone reads it
  return count;
}

u32 PageEpochs::put_back_since(u8* to, const u8* image, u64 since, u64 epoch) {
  const u32 count = for_each_run_since(epochs_.get(), pages_, since,
                                       [&](u64 at, u64 length) { std::memcpy(to + at, image + at, length); });
  for (u32 page = 0; page < pages_; ++page) {
    if (epochs_[page] > since) epochs_[page] = epoch;
  }
  return count;
}

}  // namespace kelprun
