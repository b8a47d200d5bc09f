#pragma once
#include "talvok/vulkan/batch_2d_job.h"

namespace talvok {

// Draws one 2D batch from upload to download and waits for it; the job's pixels change only
// when the whole batch succeeded.
bool submit_2d_batches(const Batch2DJob& job);

}  // namespace talvok
