// Texture registers, a CLUT and texture bytes from the input, at an address the input picks in
// RAM, video memory or through the end of video memory's last mirror: a binding, when made,
// holds width x height texels, and the decode never reads outside guest memory.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kelprun/runtime.h"
#include "shared/ge_commands.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/texture_decode.h"

namespace {

using kelprun::u32;

constexpr u32 kPlaces[] = {0x08200000, 0x04000000, 0x041FFF00, 0x047FFF00, 0x09FFFF00, 0x0A000000};
constexpr std::size_t kHeader = 24;

kelprun::Runtime& runtime() {
  static kelprun::Runtime* rt = new kelprun::Runtime(0x2000000);
  return *rt;
}

void check(bool condition) {
  if (!condition) __builtin_trap();
}

u32 word(const uint8_t* p) { return static_cast<u32>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<u32>(p[3]) << 24; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader) return 0;
  kelprun::Runtime& rt = runtime();
  talvok::reset_gpu_state();
  talvok::GpuState& g = talvok::gpu_state();
  auto& r = g.registers.ge_registers;
  const u32 place = kPlaces[data[0] % std::size(kPlaces)] + (data[1] & 0xF0);
  r[GE_CMD_TEXTURE_ADDRESS0] = place & 0xFFFFF0;
  r[GE_CMD_TEXTURE_WIDTH0] = (place >> 8 & 0x0F0000) | (word(data + 2) & 0xFFFF);
  r[GE_CMD_TEXTURE_SIZE0] = word(data + 6) & 0x0F0F;
  r[GE_CMD_TEXTURE_FORMAT] = data[10] & 0xF;
  r[GE_CMD_TEXTURE_MODE] = data[11] & 1;
  r[GE_CMD_CLUT_FORMAT] = word(data + 12) & 0xFFFFFF;
  const std::size_t clut_bytes = std::min<std::size_t>(size - kHeader, 1024);
  std::memcpy(g.addresses.clut.data(), data + kHeader, clut_bytes);
  const std::size_t rest = size - kHeader - clut_bytes;
  const u32 length = static_cast<u32>(std::min<std::size_t>(rest, 256));
  if (rt.memory.in_range(place, length)) rt.memory.copy_in(place, {data + kHeader + clut_bytes, length});

  talvok::decode_texture(rt);
  if (const talvok::TextureCacheEntry* entry = g.texture.bound_texture) {
    check(entry->valid);
    check(entry->width > 0 && entry->width <= 512 && entry->height > 0 && entry->height <= 512);
    check(entry->texels.size() == static_cast<std::size_t>(entry->width) * static_cast<std::size_t>(entry->height));
  }
  return 0;
}
