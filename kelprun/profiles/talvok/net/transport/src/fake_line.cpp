/*
 * Puts a simulated line in front of the socket: a datagram for a known slot is lost by chance,
 * sent at once, or copied into a queue with a due time. deliver_due has to be called regularly to
 * empty that queue.
 */
#include "talvok/transport/udp_transport.h"

namespace talvok {

kelprun::u32 FakeLineRandom::next() {
  kelprun::u64 x = state_;
  x ^= x >> 12;
  x ^= x << 25;
  x ^= x >> 27;
  state_ = x;
  return static_cast<kelprun::u32>((x * 0x2545F4914F6CDD1Dull) >> 32);
}

void UdpTransport::send_to_slot(int slot, std::span<const kelprun::u8> bytes) {
  if (!open_ || slot < 0 || slot >= static_cast<int>(kTransportSlots) || !slot_known_[slot].load(std::memory_order_acquire)) {
    return;
  }
  ++stats_.offered;
  if (fake_loss_percent_ > 0 && fake_random_.next() % 100 < static_cast<kelprun::u32>(fake_loss_percent_)) {
    ++stats_.dropped;
    return;
  }
  std::vector<kelprun::u8> copy(bytes.begin(), bytes.end());
  if (fake_delay_ms_ <= 0 && fake_jitter_ms_ <= 0) {
    send_now(copy, slot);
    return;
  }
  const kelprun::u32 extra =
      fake_jitter_ms_ <= 0 ? 0 : fake_random_.next() % (static_cast<kelprun::u32>(fake_jitter_ms_) + 1);
  // Due times are nanoseconds: a 50 ms delay with 7 ms of jitter adds 57,000,000.
  delayed_.push_back({now() + (fake_delay_ms_ + static_cast<kelprun::i64>(extra)) * 1'000'000, std::move(copy), slot});
}

void UdpTransport::deliver_due() {
  if (!open_) return;
  const kelprun::i64 at = now();
  // Jitter can make a later datagram due first, so the scan does not stop at one still waiting.
  for (auto it = delayed_.begin(); it != delayed_.end();) {
    if (it->due <= at) {
      send_now(it->bytes, it->slot);
      it = delayed_.erase(it);
    } else {
      ++it;
    }
  }
}

void UdpTransport::start_blackout(int ms) {
  blackout_until_ms_.store(now_ms() + ms);
  *log_ << "[netplay] test: nothing goes or comes for " << ms << " ms\n";
}

}  // namespace talvok
