#include "memory/video_write_epochs.h"

namespace kelprun {

std::unique_ptr<VideoWriteEpochs> VideoWriteEpochs::create(std::span<const AsyncWriteProtect::Range> mappings, u32 bytes,
                                                           u8* host_video) {
  std::unique_ptr<AsyncWriteProtect> watch = AsyncWriteProtect::open(mappings);
  if (!watch) return nullptr;
  return std::unique_ptr<VideoWriteEpochs>(new VideoWriteEpochs(std::move(watch), mappings.size(), bytes, host_video));
}

u64 VideoWriteEpochs::close_epoch() {
  ++epoch_;
  bool kept = true;
  for (std::size_t mapping = 0; mapping < mappings_; ++mapping) {
    // A mirror's page is the page of video memory it shows.
    kept = watch_->take_written(mapping, [&](u32 first, u32 count) {
      for (u32 page = first; page < first + count; ++page) epochs_.mark(page % epochs_.pages(), 1, epoch_);
    }) && kept;
  }
  // A refused scan may have left writes unreported, and pages unprotected until the next.
  if (epoch_ == 1 || lost_ || !kept) epochs_.mark_all(epoch_);
  lost_ = !kept;
  return epoch_;
}

}  // namespace kelprun
