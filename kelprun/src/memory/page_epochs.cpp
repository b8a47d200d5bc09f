#include "memory/page_epochs.h"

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

}  // namespace

u32 PageEpochs::copy_since(u8* image, const u8* from, u64 since) const {
  return for_each_run_since(epochs_.get(), pages_, since,
                            [&](u64 at, u64 length) { std::memcpy(image + at, from + at, length); });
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
