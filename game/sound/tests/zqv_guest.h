#pragma once
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "game_zqv_calls_program.h"
#include "kelprun/types.h"
#include "support/guest_call.h"

// The zqv library recompiled, called one at a time on a small kernel of the host's own: one
// thread, semaphores and lightweight mutexes that count (a wait that would block stops the
// run as a deadlock), interrupts that nest; threads that are made and started but never run;
// audio channels that are reserved; SAS and ATRAC calls that are noted and answer 0 (or what
// the test sets); texts pass through the input area.
namespace zqv_test {

using kelprun::u32;
using kelprun::i32;
namespace symbols = recompiled_game_zqv_calls::symbols;

class ZqvGuest {
 public:
  static constexpr u32 kThreadId = 0x4001;
  static constexpr u32 kScratch = GuestCall::kInput + 0x100000;  // words the tests pass

  ZqvGuest();
  u32 call(u32 function, std::initializer_list<u32> args);
  i32 icall(u32 function, std::initializer_list<u32> args) {
    return static_cast<i32>(call(function, args));
  }
  // The text, zero-ended, in the input area; valid until reset_texts.
  u32 text(const std::string& value);
  void reset_texts() { text_cursor_ = 0; }

  // Copies the bytes so that they end at the last byte of guest RAM; their address.
  u32 place_at_ram_end(const kelprun::u8* data, std::size_t size);

  u32 word(u32 address) const { return guest_.runtime().memory.load32(address); }
  void set_word(u32 address, u32 value) { guest_.runtime().memory.store32(address, value); }
  u32 var(u32 symbol) const { return word(symbol); }
  void set_var(u32 symbol, u32 value) { set_word(symbol, value); }
  std::string print_log() const;
  void clear_print() { call(symbols::sym_zqv_clear_print, {}); }
  kelprun::Runtime& runtime() { return guest_.runtime(); }

  // Live kernel objects, and the n-th semaphore creation that fails (0 none).
  std::size_t semaphores() const { return semaphores_.size(); }
  std::size_t lw_mutexes() const { return lw_mutexes_.size(); }
  int semaphore_creations() const { return semaphore_creations_; }
  void fail_semaphore_at(int n) { fail_semaphore_at_ = n; }
  int interrupt_nesting() const { return interrupt_nesting_; }
  std::size_t event_flags() const { return event_flags_.size(); }
  int delays() const { return delays_; }
  std::size_t threads() const { return threads_.size(); }
  std::size_t audio_channels() const { return audio_channels_.size(); }
  // The n-th creation of any kernel object (semaphore, event flag, thread) that fails.
  int object_creations() const { return object_creations_; }
  void fail_object_at(int n) { fail_object_at_ = n; }

  // A noted SAS or ATRAC call: its function id and arguments after the core block (SAS) or
  // from the first (ATRAC).
  struct Noted {
    u32 nid;
    std::vector<u32> args;
  };
  const std::vector<Noted>& noted() const { return noted_; }
  void clear_noted() { noted_.clear(); }
  void answer(u32 nid, u32 value) { answers_[nid] = value; }

 private:
  struct Semaphore {
    int count;
    int maximum;
  };
  void install_kernel();
  void install_threads();
  void install_devices();
  bool creation_fails();

  mutable GuestCall guest_;
  u32 text_cursor_ = 0;
  std::map<u32, Semaphore> semaphores_;
  std::map<u32, int> lw_mutexes_;
  std::map<u32, u32> event_flags_;
  int delays_ = 0;
  u32 next_id_ = 0x100;
  int semaphore_creations_ = 0;
  int fail_semaphore_at_ = 0;
  int interrupt_nesting_ = 0;
  std::map<u32, int> threads_;
  std::map<u32, int> audio_channels_;
  int object_creations_ = 0;
  int fail_object_at_ = 0;
  std::vector<Noted> noted_;
  std::map<u32, u32> answers_;
};

// The fuzzers' guest: one per process, the library started with its messages off (the
// process stops when it cannot start).
ZqvGuest& started_fuzz_guest();

}  // namespace zqv_test
