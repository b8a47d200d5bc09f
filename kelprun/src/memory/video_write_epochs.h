#pragma once
#include <memory>
#include <span>

#include "kelprun/types.h"
#include "memory/async_write_protect.h"
#include "memory/page_epochs.h"

namespace kelprun {

// Which pages of video memory were written, by epochs as RAM's are: the system's asynchronous
// write protection watches every mapping of it (each view's mirrors and the host's own, which
// host threads draw through), so that a snapshot copies only what changed. Only where the
// system has that protection: page protection cannot watch the host's mapping, whose writers
// include drawing threads, so without it video memory is copied whole.
class VideoWriteEpochs {
 public:
  // `mappings` each map the `bytes` of video memory once or more times over (its mirrors);
  // `host_video` is one of them.
  static std::unique_ptr<VideoWriteEpochs> create(std::span<const AsyncWriteProtect::Range> mappings, u32 bytes,
                                                  u8* host_video);

  // Folds the pages written since the last close into their epochs and answers the epoch just
  // closed (1 for the first, in which every page counts as written).
  u64 close_epoch();
  u32 copy_pages_since(u8* image, u64 since) const { return epochs_.copy_since(image, host_video_, since); }
  u32 put_back_pages_since(const u8* image, u64 since) {
    return epochs_.put_back_since(host_video_, image, since, epoch_);
  }

 private:
  VideoWriteEpochs(std::unique_ptr<AsyncWriteProtect> watch, std::size_t mappings, u32 bytes, u8* host_video)
      : watch_(std::move(watch)), mappings_(mappings), host_video_(host_video), epochs_(bytes / PageEpochs::kPageSize) {}

  std::unique_ptr<AsyncWriteProtect> watch_;
  std::size_t mappings_;
  u8* host_video_;
  PageEpochs epochs_;
  u64 epoch_ = 0;
  bool lost_ = false;
};

}  // namespace kelprun
