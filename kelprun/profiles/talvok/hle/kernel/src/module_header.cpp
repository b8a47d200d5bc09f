/*
 * Reads the fields of a ~PSP module header that a load needs: the name, the kernel-mode flag and
 * the memory its segments take. An optional ~SCE wrapper is skipped first, then one length check
 * covers the later reads at fixed offsets. Nothing is returned when the magic or the length is
 * wrong.
 */
#include "talvok/kernel/module_header.h"

#include <cstring>

namespace talvok {

using kelprun::u32;

namespace {

constexpr std::size_t kMinimumHeader = 337;
constexpr std::size_t kAttributeByte = 5;
constexpr u8 kKernelMode = 0x10;
constexpr std::size_t kNameOffset = 10;
constexpr std::size_t kNameLength = 28;
constexpr std::size_t kAlignmentOffset = 60;
constexpr std::size_t kSizeOffset = 84;

u32 u16_at(std::span<const u8> bytes, std::size_t at) { return bytes[at] | bytes[at + 1] << 8; }
u32 u32_at(std::span<const u8> bytes, std::size_t at) {
  return u16_at(bytes, at) | static_cast<u32>(u16_at(bytes, at + 2)) << 16;
}
bool starts_with(std::span<const u8> bytes, const char (&magic)[5]) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), magic, 4) == 0;
}

// An alignment of 0 drops what came before, as the 32-bit mask of the loader does.
u64 align(u64 value, u32 alignment) {
  if (alignment == 0) return 0;
  return (value + alignment - 1) & ~static_cast<u64>(alignment - 1);
}

}  // namespace

std::optional<ModuleHeader> read_module_header(std::span<const u8> file) {
  if (starts_with(file, "~SCE") && file.size() >= 8) {
    const u32 outer = u32_at(file, 4);
    if (outer < file.size()) file = file.subspan(outer);
  }
  if (file.size() < kMinimumHeader || !starts_with(file, "~PSP")) return std::nullopt;
  ModuleHeader header;
  const char* name = reinterpret_cast<const char*>(file.data() + kNameOffset);
  // A name that fills all 28 bytes has no terminator, so the scan is bounded.
  header.name.assign(name, strnlen(name, kNameLength));
  header.kernel_mode = (file[kAttributeByte] & kKernelMode) != 0;
  u64 size = u32_at(file, kSizeOffset);
  // Starts at 1, as segment 0 is already in size. With 0x1234 bytes so far, alignment 0x40 and
  // length 0x100, size becomes 0x1240 + 0x100 = 0x1340.
  for (std::size_t segment = 1; segment < 4; ++segment) {
    const u32 length = u32_at(file, kSizeOffset + 4 * segment);
    if (length == 0) continue;
    size = align(size, u16_at(file, kAlignmentOffset + 2 * segment)) + length;
  }
  header.memory_size = size;
  return header;
}

}  // namespace talvok
