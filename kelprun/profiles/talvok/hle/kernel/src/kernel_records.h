#pragma once
#include <map>

#include "talvok/kernel/kernel_state.h"
#include "talvok/kernel/error_codes.h"

namespace talvok {

// The PSP error codes the object calls answer in v0.
inline constexpr u32 kErrorUnknownBlock = 0x800200CB;
inline constexpr u32 kErrorIllegalAttributes = 0x80020191;
inline constexpr u32 kErrorNoSemaphore = 0x80020199;
inline constexpr u32 kErrorNoEventFlag = 0x8002019A;
inline constexpr u32 kErrorNoVariablePool = 0x8002019C;
inline constexpr u32 kErrorNoFixedPool = 0x8002019D;
inline constexpr u32 kErrorPollFailed = 0x800201AF;
inline constexpr u32 kErrorWaitDeleted = 0x800201B5;
inline constexpr u32 kErrorBadBlock = 0x800201B6;
inline constexpr u32 kErrorIllegalMemorySize = 0x800201B7;

// The record with this uid in one of the kernel's object maps, or null.
template <typename Record>
Record* find_record(std::map<i32, Record>& records, u32 uid) {
  const auto it = records.find(static_cast<i32>(uid));
  return it == records.end() ? nullptr : &it->second;
}

// Guest sizes and roundings are worked out in 64 bits, so a guest value can never wrap.
inline u64 round_up(u64 value, u64 alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

}  // namespace talvok
