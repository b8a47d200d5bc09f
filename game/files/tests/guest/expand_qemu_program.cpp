// The expander under qemu-mipsel for the benchmark (bench/game_pack_bench.cpp): standard input
// gives the rounds, the stored and unpacked sizes and the stored stream; each round expands
// the stream; the result is the rounds that gave the unpacked size and the output's byte sum.
#include "files/fpack_expand.h"
#include "guest_input.h"
#include "guest_test.h"

namespace {

constexpr uint32_t kMaxBytes = 1u << 20;

uint8_t stored[kMaxBytes];
uint8_t unpacked[kMaxBytes];

}  // namespace

extern "C" void test_main() {
  uint32_t head[3] = {0, 0, 0};  // rounds, stored size, unpacked size
  if (!guest_input_read(head, sizeof head) || head[1] > kMaxBytes || head[2] > kMaxBytes ||
      !guest_input_read(stored, head[1])) {
    result_put(0);
    return;
  }
  uint32_t expanded = 0;
  for (uint32_t i = 0; i < head[0]; ++i) {
    expanded += FpackDecompress(unpacked, stored, head[1], head[2]) == head[2] ? 1 : 0;
  }
  uint32_t sum = 0;
  for (uint32_t i = 0; i < head[2]; ++i) sum += unpacked[i];
  result_put(expanded);
  result_put(sum);
}
