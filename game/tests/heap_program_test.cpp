// The game heap program recompiled and under qemu-mipsel: the edge cases against their
// values, the random trace against the host model of the heap.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game_heap_program_program.h"
#include "guest/heap_trace.h"
#include "heap_model.h"
#include "support/guest_program_run.h"

namespace {

using namespace heap_trace;
using game_test::HeapModel;

constexpr uint32_t N = kNull;

// The edge cases' words, after the area address: offsets into the area, sizes and counts.
// clang-format off
const std::vector<uint32_t> kEdgeCases = {
    0, 1, 992,                     // a fresh heap of 1024
    16, 320, 1, 0, 0,              // a remainder of 64 stays with the block
    256, 1, 1, 48,                 // one of 80 is split off
    0, 1, 4064, 1,                 // three neighbours freed middle, left, right
    64, 176, 100, 1, 1, 3872,      // an aligned block
    0, 1, 4064,                    // ... freed whole
    3968, 1, 1, 3920,              // a top block
    N, 1, 1, 3920,                 // too large for the top
    16, 320, 64, 2, 2, 3376,       // grown into the free neighbour in place
    N, 64, 2, 2, 3376, 1, 624,     // a failed grow keeps the block and the ring
    N, N, N, N, 2, 2, 3376,        // sums that wrap
    16, 112, 36, 68, 100, N, 68,   // a pool
    156, 176, N, N,                // an aligned pool, pools too large and of no items
    0, 1, 4064,
    1, 1, 0, 0, 0, 0, 0, 0};       // ownership: plain, aligned, then none of the others
// clang-format on

std::vector<uint32_t> words(const std::vector<kelprun::u8>& bytes) {
  std::vector<uint32_t> out(bytes.size() / 4);
  std::memcpy(out.data(), bytes.data(), out.size() * 4);
  return out;
}

// The trace replayed on the model: the digests every 1000 operations.
std::vector<uint32_t> model_trace(uint32_t base) {
  HeapModel heap(base, kAreaBytes);
  Random random{0x1234567u};
  Digest digest;
  std::vector<Live> lives;
  std::vector<uint32_t> digests;
  const auto offset = [&](std::optional<uint32_t> address) {
    return address ? *address - base : kNull;
  };
  for (uint32_t n = 0; n < kOperations; ++n) {
    const Step step = next_step(random, static_cast<uint32_t>(lives.size()));
    std::optional<uint32_t> result;
    switch (step.op) {
      case kAlloc:
        result = heap.alloc(step.size);
        if (result) lives.push_back({*result, kPlain});
        break;
      case kAllocAligned:
        result = heap.alloc_aligned(step.size);
        if (result) lives.push_back({*result, kAligned});
        break;
      case kAllocTop:
        result = heap.alloc_top(step.size);
        if (result) lives.push_back({*result, kTop});
        break;
      case kRealloc:
        if (lives[step.target].kind != kPlain) break;
        result = heap.realloc(lives[step.target].address, step.size);
        if (result) lives[step.target].address = *result;
        break;
      case kFree: {
        const Live target = lives[step.target];
        heap.free(target.kind == kAlignedPool ? target.address - 12 : target.address);
        result = target.address;
        lives[step.target] = lives.back();
        lives.pop_back();
        break;
      }
      case kPoolCreate:
      case kPoolAligned: {
        result = heap.pool_create(step.count, step.size, step.op == kPoolCreate ? 0 : 12);
        if (!result) break;
        for (uint32_t i = 0; i < step.count; ++i) {
          digest.add(HeapModel::pool_item(*result, step.size, i) - base);
        }
        digest.add(kNull);
        const uint32_t last_even = (step.count - 1) / 2 * 2;
        digest.add(HeapModel::pool_item(*result, step.size, last_even) - base);
        lives.push_back({*result, step.op == kPoolCreate ? kPool : kAlignedPool});
        break;
      }
    }
    digest.add(step.op);
    digest.add(offset(result));
    digest.add(heap.used_blocks());
    digest.add(heap.free_blocks());
    if ((n + 1) % kDigestEvery == 0) digests.push_back(digest.value);
  }
  digests.push_back(N);  // the ring stayed sound
  digests.push_back(0);  // no block lost its contents
  digests.push_back(heap.used_blocks());
  digests.push_back(heap.free_blocks());
  digests.push_back(heap.largest_free());
  return digests;
}

void check(const std::vector<uint32_t>& result, const char* build) {
  ASSERT_GT(result.size(), 1 + kEdgeCases.size()) << build;
  const std::vector<uint32_t> edges(
      result.begin() + 1, result.begin() + 1 + static_cast<std::ptrdiff_t>(kEdgeCases.size()));
  EXPECT_EQ(edges, kEdgeCases) << build;
  const std::vector<uint32_t> expected = model_trace(result[0]);
  const auto trace_begin = result.begin() + 1 + static_cast<std::ptrdiff_t>(kEdgeCases.size());
  const std::vector<uint32_t> trace(trace_begin,
                                    trace_begin + static_cast<std::ptrdiff_t>(expected.size()));
  EXPECT_EQ(trace, expected) << build;
}

TEST(GameHeapProgram, RecompiledMatchesTheEdgeCasesAndTheModel) {
  const test_support::RecompiledRun run =
      test_support::run_recompiled(game_heap_program_program(), {});
  EXPECT_EQ(run.stop_reason, test_support::kThreadReturned);
  check(words(run.result), "recompiled");
}

TEST(GameHeapProgram, QemuMatchesTheEdgeCasesAndTheModel) {
  check(words(test_support::qemu_output(TALVOK_QEMU_MIPSEL, GAME_HEAP_PROGRAM_LINUX_ELF)), "qemu");
}

}  // namespace
