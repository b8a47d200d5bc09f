/*
 * Answers the recompiled library's kernel, audio, SAS and ATRAC imports with host lambdas, so that
 * a test can run one guest function at a time. Each lambda is registered under a module name and
 * function id, reads its arguments through ctx.arg and works on the maps and counters of the
 * ZqvGuest that registered it. A wait that cannot be met records an error, and call() throws with
 * the error text when the guest stops. Semaphores, event flags and threads draw on one id counter
 * and one creation counter, so a forced failure can be aimed at the n-th object of any of these
 * kinds.
 */
#include "zqv_guest.h"

#include <cstdlib>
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

// The handlers go in before the setup call, because any import that setup reaches needs its
// handler. They capture this, so the object must stay at its address once constructed.
ZqvGuest::ZqvGuest() : guest_(game_zqv_calls_program()) {
  install_kernel();
  install_threads();
  install_devices();
  call(symbols::sym_zqv_setup, {});
}

void ZqvGuest::install_kernel() {
  Runtime& runtime = guest_.runtime();
  kelprun::register_hle(runtime, kThreadMan, 0xD6DA4BA1, [this](Runtime&, AllegrexContext& ctx) {
    // Both counters run from construction and count failed attempts too, so a test adds to the
    // current count to aim at a later creation. When the first comparison matches,
    // creation_fails() is skipped and that attempt does not enter object_creations_.
    if (++semaphore_creations_ == fail_semaphore_at_ || creation_fails()) {
      ctx.v0() = kNoObject;
      return;
    }
    // Ids start at 0x100 and are not reused, so a deleted id stays unknown and no id names two
    // kinds of object.
    const u32 id = next_id_++;
    semaphores_[id] = {static_cast<int>(ctx.arg(2)), static_cast<int>(ctx.arg(3))};
    ctx.v0() = id;
  });
  kelprun::register_hle(runtime, kThreadMan, 0x28B6489C, [this](Runtime&, AllegrexContext& ctx) {
    // erase() returns how many entries went, so a second delete of the same id answers kNoObject.
    ctx.v0() = semaphores_.erase(ctx.arg(0)) != 0 ? 0 : kNoObject;
  });
  kelprun::register_hle(runtime, kThreadMan, 0x4E3A1105, [this](Runtime& rt, AllegrexContext& ctx) {
    auto found = semaphores_.find(ctx.arg(0));
    if (found == semaphores_.end()) {
      ctx.v0() = kNoObject;
      return;
    }
    // With one thread nobody can signal during a wait, so too low a count is a deadlock at once.
    // With count 1, a first wait for 1 leaves 0 and a second records the error, leaving the count
    // as it was.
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
    // Keyed by the caller's first argument, not by an id from next_id_. The value is the lock
    // count, 0 when free. No creation counter moves here, so fail_object_at() cannot hit a
    // lightweight mutex.
    lw_mutexes_[ctx.arg(0)] = static_cast<int>(ctx.arg(3));
    ctx.v0() = 0;
  });
  kelprun::register_hle(runtime, kThreadMan, 0x60107536, [this](Runtime&, AllegrexContext& ctx) {
    ctx.v0() = lw_mutexes_.erase(ctx.arg(0)) != 0 ? 0 : kNoObject;
  });
  kelprun::register_hle(runtime, kKernelLibrary, 0xBEA46419, [this](Runtime& rt, AllegrexContext& ctx) {
    auto found = lw_mutexes_.find(ctx.arg(0));
    // No owner is kept: a second lock by the same thread is a deadlock as well, and so is a lock
    // of a mutex that does not exist.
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
    // The outermost suspend sees 0 and answers 1; nested ones answer 0. interrupt_nesting() is
    // back at 0 once each suspend has had its resume.
    ctx.v0() = interrupt_nesting_++ == 0 ? 1 : 0;
  });
  kelprun::register_hle(runtime, kKernelLibrary, 0x5F10D406, [this](Runtime&, AllegrexContext&) {
    --interrupt_nesting_;
  });
  kelprun::register_hle(runtime, kThreadMan, 0x55C20A00, [this](Runtime&, AllegrexContext& ctx) {
    if (creation_fails()) {
      ctx.v0() = kNoObject;
      return;
    }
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
    // The argument is the mask of bits to keep, not of those to clear: flags 7 with argument 5
    // leave 5.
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
    // Clears the bits waited for and leaves the others: flags 6 with a wait for 3 pass on bit 2
    // and leave 4.
    if ((ctx.arg(2) & 0x20) != 0) bits &= ~ctx.arg(1);
    ctx.v0() = 0;
  });
  kelprun::register_hle(runtime, kThreadMan, 0xCEADEB47, [this](Runtime&, AllegrexContext& ctx) {
    // Returns at once, so a guest loop that delays costs no host time; tests read the count
    // through delays().
    ++delays_;
    ctx.v0() = 0;
  });
  kelprun::register_hle(runtime, kThreadMan, 0x293B45B8,
                        [](Runtime&, AllegrexContext& ctx) { ctx.v0() = kThreadId; });
}

// Counts as it tests, so a handler must call it once per creation. The count is at least 1 when
// compared, so 0 in fail_object_at_ matches nothing.
bool ZqvGuest::creation_fails() { return ++object_creations_ == fail_object_at_; }

// Threads are made (the n-th creation may fail) and started but never run; the wait for
// one's end returns at once.
void ZqvGuest::install_threads() {
  Runtime& runtime = guest_.runtime();
  kelprun::register_hle(runtime, kThreadMan, 0x446D8DE6, [this](Runtime&, AllegrexContext& ctx) {
    if (creation_fails()) {
      ctx.v0() = kNoObject;
      return;
    }
    const u32 id = next_id_++;
    // 0 means made, 1 started.
    threads_[id] = 0;
    ctx.v0() = id;
  });
  kelprun::register_hle(runtime, kThreadMan, 0xF475845D, [this](Runtime&, AllegrexContext& ctx) {
    auto found = threads_.find(ctx.arg(0));
    if (found != threads_.end()) found->second = 1;
    ctx.v0() = found != threads_.end() ? 0 : kNoObject;
  });
  kelprun::register_hle(runtime, kThreadMan, 0x9FA03CD3, [this](Runtime&, AllegrexContext& ctx) {
    ctx.v0() = threads_.erase(ctx.arg(0)) != 0 ? 0 : kNoObject;
  });
  // These calls have no effect beyond a note of their first argument. nid is captured by value
  // because the loop variable is gone when the handler runs.
  for (const u32 nid : {0x278C0DF5u, 0xD13BDE95u, 0x9944F31Fu, 0x75156E8Fu, 0x36CDFADEu}) {
    kelprun::register_hle(runtime, nid == 0x36CDFADE ? "sceDisplay" : kThreadMan, nid,
                          [this, nid](Runtime&, AllegrexContext& ctx) {
                            noted_.push_back({nid, {ctx.arg(0)}});
                            ctx.v0() = 0;
                          });
  }
}

// Audio channels are reserved and released; SAS and ATRAC calls are noted and answer what
// the test set (0 by default); blocks written to the outputs are noted with their address.
void ZqvGuest::install_devices() {
  Runtime& runtime = guest_.runtime();
  kelprun::register_hle(runtime, "sceAudio", 0x5EC81C55, [this](Runtime&, AllegrexContext& ctx) {
    // Takes the lowest free number, whatever channel the caller asked for: with 0 and 1 reserved
    // and 0 released, the next reservation gets 0 again.
    u32 channel = 0;
    while (audio_channels_.count(channel) != 0) ++channel;
    audio_channels_[channel] = static_cast<int>(ctx.arg(1));
    ctx.v0() = channel;
  });
  kelprun::register_hle(runtime, "sceAudio", 0x6FC46853, [this](Runtime&, AllegrexContext& ctx) {
    ctx.v0() = audio_channels_.erase(ctx.arg(0)) != 0 ? 0 : 0x80260008;
  });
  struct NotedCall {
    const char* module;
    u32 nid;
    // SAS entries start at 1 to leave out the core block, so {1, 4} notes arguments 1 to 4. A
    // count of 0 notes only that the call was made.
    int first, count;  // the arguments noted
  };
  static constexpr NotedCall kNoted[] = {
      {"sceAudio", 0xCB2E439E, 0, 2},     {"sceAudio", 0x13F592BC, 0, 4},
      {"sceAudio", 0x01562BA3, 0, 1},     {"sceAudio", 0x43196845, 0, 0},
      {"sceAudio", 0x2D53F36E, 0, 2},     {"sceSasCore", 0x42778A9F, 1, 4},
      {"sceSasCore", 0xA3589D81, 1, 1},   {"sceSasCore", 0x50A14DFC, 1, 3},
      {"sceSasCore", 0x68A46B95, 1, 0},   {"sceSasCore", 0x99944089, 1, 4},
      {"sceSasCore", 0xB7660A23, 1, 2},   {"sceSasCore", 0x440CA7D8, 1, 5},
      {"sceSasCore", 0xAD84D37F, 1, 2},   {"sceSasCore", 0xCBCD4F79, 1, 3},
      {"sceSasCore", 0x76F01ACA, 1, 1},   {"sceSasCore", 0xA0CF2FA4, 1, 1},
      {"sceSasCore", 0x787D04D5, 1, 2},   {"sceSasCore", 0x74AE582A, 1, 1},
      {"sceSasCore", 0x33D4AB37, 1, 1},   {"sceSasCore", 0x267A6DD2, 1, 2},
      {"sceSasCore", 0xD5A229C9, 1, 2},   {"sceSasCore", 0xF983B186, 1, 2},
      {"sceAtrac3plus", 0x132F1ECA, 0, 2}, {"sceAtrac3plus", 0x780F88D1, 0, 1},
      {"sceAtrac3plus", 0x61EB33F5, 0, 1},
  };
  for (const NotedCall& c : kNoted) {
    kelprun::register_hle(runtime, c.module, c.nid, [this, c](Runtime&, AllegrexContext& ctx) {
      Noted call{c.nid, {}};
      for (int n = 0; n < c.count; ++n) call.args.push_back(ctx.arg(c.first + n));
      noted_.push_back(call);
      // Looked up at each call, so answer() works after construction and holds until it is set
      // again; clear_noted() does not undo it.
      const auto answer = answers_.find(c.nid);
      ctx.v0() = answer != answers_.end() ? answer->second : 0;
    });
  }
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
  // Rounds up to a multiple of four so that the next text starts on a word: "abc" takes 4 bytes
  // with its zero, "abcd" takes 5 and moves the cursor by 8.
  text_cursor_ += static_cast<u32>((bytes.size() + 3) & ~std::size_t{3});
  return address;
}

// Leaves no RAM behind the data, so a read past its end falls outside guest RAM instead of on
// other bytes. size must not exceed the RAM size.
u32 ZqvGuest::place_at_ram_end(const kelprun::u8* data, std::size_t size) {
  kelprun::GuestMemory& memory = guest_.runtime().memory;
  const u32 address = kelprun::GuestMemory::kRamStart + memory.ram_size() - static_cast<u32>(size);
  memory.copy_in(address, std::vector<kelprun::u8>(data, data + size));
  return address;
}

ZqvGuest& started_fuzz_guest() {
  // The guest is built once and kept, so library state carries over from one fuzz input to the
  // next. The comma operator below turns the messages off before the library starts.
  static ZqvGuest guest;
  static const bool started = (guest.call(symbols::sym_zqvSetDebugFlag, {0}),
                               guest.icall(symbols::sym_zqvSysInit, {0}) == 1);
  if (!started) std::abort();
  return guest;
}

std::string ZqvGuest::print_log() const {
  // Reads guest memory directly without running guest code; 8192 bounds the read.
  return guest_.runtime().memory.read_string(symbols::sym_zqv_print_log, 8192);
}

}  // namespace zqv_test
