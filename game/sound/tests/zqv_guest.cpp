#include "zqv_guest.h"

#include <stdexcept>
#include <vector>

#include "kelprun/hle.h"

namespace zqv_test {

namespace {

using kelprun::AllegrexContext;
using kelprun::Runtime;

constexpr const char* kThreadMan = "ThreadManForUser";
constexpr const char* kKernelLibrary = "Kernel_Library";
constexpr u32 kNoObject = 0x80020198;  // the kernel's "no such semaphore"

}  // namespace

ZqvGuest::ZqvGuest() : guest_(game_zqv_calls_program()) {
  install_kernel();
  call(symbols::sym_zqv_setup, {});
}

void ZqvGuest::install_kernel() {
  Runtime& runtime = guest_.runtime();
  kelprun::register_hle(runtime, kThreadMan, 0xD6DA4BA1, [this](Runtime&, AllegrexContext& ctx) {
    if (++semaphore_creations_ == fail_semaphore_at_) {
      ctx.v0() = kNoObject;
      return;
    }
    const u32 id = next_id_++;
    semaphores_[id] = {static_cast<int>(ctx.arg(2)), static_cast<int>(ctx.arg(3))};
    ctx.v0() = id;
  });
  kelprun::register_hle(runtime, kThreadMan, 0x28B6489C, [this](Runtime&, AllegrexContext& ctx) {
    ctx.v0() = semaphores_.erase(ctx.arg(0)) != 0 ? 0 : kNoObject;
  });
  kelprun::register_hle(runtime, kThreadMan, 0x4E3A1105, [this](Runtime& rt, AllegrexContext& ctx) {
    auto found = semaphores_.find(ctx.arg(0));
    if (found == semaphores_.end()) {
      ctx.v0() = kNoObject;
      return;
    }
    if (found->second.count < static_cast<int>(ctx.arg(1))) {
      rt.record_error("deadlock: a wait on a semaphore nobody signals");
      return;
    }
    found->second.count -= static_cast<int>(ctx.arg(1));
    ctx.v0() = 0;
  });
  kelprun::register_hle(runtime, kThreadMan, 0x3F53E640, [this](Runtime&, AllegrexContext& ctx) {
    auto found = semaphores_.find(ctx.arg(0));
    if (found == semaphores_.end()) {
      ctx.v0() = kNoObject;
      return;
    }
    found->second.count += static_cast<int>(ctx.arg(1));
    ctx.v0() = 0;
  });
  kelprun::register_hle(runtime, kThreadMan, 0x19CFF145, [this](Runtime&, AllegrexContext& ctx) {
    lw_mutexes_[ctx.arg(0)] = static_cast<int>(ctx.arg(3));
    ctx.v0() = 0;
  });
  kelprun::register_hle(runtime, kThreadMan, 0x60107536, [this](Runtime&, AllegrexContext& ctx) {
    ctx.v0() = lw_mutexes_.erase(ctx.arg(0)) != 0 ? 0 : kNoObject;
  });
  kelprun::register_hle(runtime, kKernelLibrary, 0xBEA46419, [this](Runtime& rt, AllegrexContext& ctx) {
    auto found = lw_mutexes_.find(ctx.arg(0));
    if (found == lw_mutexes_.end() || found->second != 0) {
      rt.record_error("deadlock: a lock of a held lightweight mutex");
      return;
    }
    found->second = static_cast<int>(ctx.arg(1));
    ctx.v0() = 0;
  });
  kelprun::register_hle(runtime, kKernelLibrary, 0x15B6446B, [this](Runtime&, AllegrexContext& ctx) {
    auto found = lw_mutexes_.find(ctx.arg(0));
    if (found != lw_mutexes_.end()) found->second = 0;
    ctx.v0() = 0;
  });
  kelprun::register_hle(runtime, kKernelLibrary, 0x092968F4, [this](Runtime&, AllegrexContext& ctx) {
    ctx.v0() = interrupt_nesting_++ == 0 ? 1 : 0;
  });
  kelprun::register_hle(runtime, kKernelLibrary, 0x5F10D406, [this](Runtime&, AllegrexContext&) {
    --interrupt_nesting_;
  });
  kelprun::register_hle(runtime, kThreadMan, 0x55C20A00, [this](Runtime&, AllegrexContext& ctx) {
    const u32 id = next_id_++;
    event_flags_[id] = ctx.arg(2);
    ctx.v0() = id;
  });
  kelprun::register_hle(runtime, kThreadMan, 0xEF9E4C70, [this](Runtime&, AllegrexContext& ctx) {
    ctx.v0() = event_flags_.erase(ctx.arg(0)) != 0 ? 0 : kNoObject;
  });
  kelprun::register_hle(runtime, kThreadMan, 0x1FB15A32, [this](Runtime&, AllegrexContext& ctx) {
    event_flags_[ctx.arg(0)] |= ctx.arg(1);
    ctx.v0() = 0;
  });
  kelprun::register_hle(runtime, kThreadMan, 0x812346E4, [this](Runtime&, AllegrexContext& ctx) {
    event_flags_[ctx.arg(0)] &= ctx.arg(1);
    ctx.v0() = 0;
  });
  // Waits for any of the bits (the library's only mode) and clears them as asked.
  kelprun::register_hle(runtime, kThreadMan, 0x402FCF22, [this](Runtime& rt, AllegrexContext& ctx) {
    u32& bits = event_flags_[ctx.arg(0)];
    if ((bits & ctx.arg(1)) == 0) {
      rt.record_error("deadlock: a wait on event flag bits nobody sets");
      return;
    }
    if ((ctx.arg(2) & 0x20) != 0) bits &= ~ctx.arg(1);
    ctx.v0() = 0;
  });
  kelprun::register_hle(runtime, kThreadMan, 0xCEADEB47, [this](Runtime&, AllegrexContext& ctx) {
    ++delays_;
    ctx.v0() = 0;
  });
  kelprun::register_hle(runtime, kThreadMan, 0x293B45B8,
                        [](Runtime&, AllegrexContext& ctx) { ctx.v0() = kThreadId; });
}

u32 ZqvGuest::call(u32 function, std::initializer_list<u32> args) {
  u32 result = 0;
  if (!guest_.call(function, args, result))
    throw std::runtime_error("the guest stopped: " + guest_.runtime().error_text());
  return result;
}

u32 ZqvGuest::text(const std::string& value) {
  std::vector<kelprun::u8> bytes(value.begin(), value.end());
  bytes.push_back(0);
  const u32 address = guest_.put(text_cursor_, bytes);
  text_cursor_ += static_cast<u32>((bytes.size() + 3) & ~std::size_t{3});
  return address;
}

std::string ZqvGuest::print_log() const {
  return guest_.runtime().memory.read_string(symbols::sym_zqv_print_log, 8192);
}

}  // namespace zqv_test
