/*
 * Runs the UDP socket shared by netplay and lobby traffic. Callers poll the pop methods, which
 * first pump the socket dry into two queues, sorted by the first four bytes, and then hand out one
 * datagram. Peers are recognised by their stored addresses, which also steer the sends. A
 * background thread sends keep-alives to the same addresses, so these are read and changed under a
 * lock, while the queues and counters stay with the calling thread.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/errqueue.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "talvok/transport/udp_transport.h"

namespace talvok {
namespace {

// receive_pump compares size and content, so a datagram that merely begins like this is still
// queued. The netplay mark at the front also lets find_sender accept it from a changed port.
constexpr kelprun::u8 kKeepAlive[8] = {'T', 'N', 'P', '1', 0x08, 0x01, 0x00, 0x00};

kelprun::i64 steady_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Takes the first IPv4 result and writes out only on success. The lookup can block while a name is
// resolved. The AF_INET hint is what makes the fixed-size copy into sockaddr_in fit.
bool resolve_ipv4(const std::string& host, int port, sockaddr_in& out) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || found == nullptr) return false;
  std::memcpy(&out, found->ai_addr, sizeof out);
  freeaddrinfo(found);
  return true;
}

bool same_host(const sockaddr_in& a, const sockaddr_in& b) { return a.sin_addr.s_addr == b.sin_addr.s_addr; }

bool starts_with(const std::vector<kelprun::u8>& bytes, const char* magic) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), magic, 4) == 0;
}

}  // namespace

UdpTransport::UdpTransport(TransportClock clock, std::ostream* log) : clock_(std::move(clock)), log_(log) {
  // Calling an empty std::function throws, so a missing clock is filled in before now() can be
  // used.
  if (!clock_.now_ns) clock_.now_ns = steady_ns;
}

UdpTransport::~UdpTransport() { close_socket(); }

// Returns false with the socket closed and open_ still false when any step fails. An empty host or
// a port of 0 opens it without a peer, to be supplied later by set_slot_address or adopt_sender.
// Calling it while open closes the old socket first.
bool UdpTransport::open_socket(int local_port, const std::string& peer_host, int peer_port, int delay_ms,
                               int jitter_ms, int loss_percent, kelprun::u64 seed) {
  if (open_) close_socket();
  stats_ = {};
  netplay_queue_.clear();
  lobby_queue_.clear();
  received_any_ = peer_gone_ = report_resets_ = false;
  for (auto& known : slot_known_) known.store(false, std::memory_order_release);
  fd_ = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd_ < 0) {
    *log_ << "[netplay] no UDP socket: error " << errno << "\n";
    return false;
  }
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  // Port 0 lets the system choose a port, which local_port() then reports.
  local.sin_port = htons(static_cast<std::uint16_t>(local_port));
  // The pump reads until the socket reports an error, so a blocking socket would hang it once
  // nothing is waiting.
  if (fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL, 0) | O_NONBLOCK) != 0 ||
      bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
    *log_ << "[netplay] cannot listen on UDP port " << local_port << ": error " << errno << "\n";
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  const bool with_peer = !peer_host.empty() && peer_port > 0;
  if (with_peer) {
    sockaddr_in peer{};
    if (!resolve_ipv4(peer_host, peer_port, peer)) {
      *log_ << "[netplay] cannot resolve the peer " << peer_host << "\n";
      ::close(fd_);
      fd_ = -1;
      return false;
    }
    std::lock_guard lock(address_lock_);
    addresses_[0] = peer;
    // The address is stored before the flag is released, so a thread that sees the flag also finds
    // the address.
    slot_known_[0].store(true, std::memory_order_release);
  }
  fake_delay_ms_ = delay_ms;
  fake_jitter_ms_ = jitter_ms;
  fake_loss_percent_ = loss_percent;
  fake_random_.seed(seed);
  open_ = true;
  // Silence is counted from the opening, not from zero. For the lobby, 0 means that nothing has
  // been heard yet.
  heard_at_[0] = now();
  lobby_heard_at_ = 0;
  blackout_until_ms_.store(0);
  stop_.store(false);
  // The thread reads the descriptor, the addresses, stop_ and the blackout time, so it starts only
  // after they are set.
  keep_alive_thread_ = std::thread([this] { keep_alive(); });
  *log_ << "[netplay] UDP port " << this->local_port();
  if (with_peer) {
    *log_ << ", peer " << peer_host << ":" << peer_port;
  } else {
    *log_ << ", listening for a peer";
  }
  if (delay_ms > 0 || jitter_ms > 0 || loss_percent > 0) {
    *log_ << "; fake line: " << delay_ms << " ms (+0-" << jitter_ms << ") one way, " << loss_percent << "% lost";
  }
  *log_ << "\n";
  return true;
}

void UdpTransport::close_socket() {
  if (!open_) return;
  stop_.store(true);
  // The thread must have ended before the descriptor is closed, or it could send on a number the
  // system has already given to something else. The wait is normally at most one 25 ms sleep.
  if (keep_alive_thread_.joinable()) keep_alive_thread_.join();
  // Held datagrams go out now, whatever their due time. This needs the socket open and the slots
  // still known, because send_now skips an unknown slot.
  for (const DelayedDatagram& held : delayed_) send_now(held.bytes, held.slot);
  delayed_.clear();
  netplay_queue_.clear();
  lobby_queue_.clear();
  ::close(fd_);
  fd_ = -1;
  for (auto& known : slot_known_) known.store(false, std::memory_order_release);
  open_ = false;
}

int UdpTransport::local_port() const {
  if (!open_) return 0;
  sockaddr_in name{};
  socklen_t length = sizeof name;
  if (getsockname(fd_, reinterpret_cast<sockaddr*>(&name), &length) != 0) return 0;
  return ntohs(name.sin_port);
}

// On failure the slot keeps its former address and state. On success its silence is counted from
// now.
bool UdpTransport::set_slot_address(int slot, const std::string& host, int port) {
  if (!open_ || slot < 0 || slot >= static_cast<int>(kTransportSlots)) return false;
  sockaddr_in address{};
  if (!resolve_ipv4(host, port, address)) return false;
  std::lock_guard lock(address_lock_);
  addresses_[slot] = address;
  slot_known_[slot].store(true, std::memory_order_release);
  heard_at_[slot] = now();
  return true;
}

void UdpTransport::forget_slot(int slot) {
  if (slot < 0 || slot >= static_cast<int>(kTransportSlots)) return;
  // Only the flag changes. Datagrams still held for the slot are later discarded by send_now
  // without being counted.
  slot_known_[slot].store(false, std::memory_order_release);
}

// Gives out a copy, because take() may change the stored port while the keep-alive thread is
// reading.
bool UdpTransport::slot_address(int slot, sockaddr_in& address) {
  if (!slot_known_[slot].load(std::memory_order_acquire)) return false;
  std::lock_guard lock(address_lock_);
  address = addresses_[slot];
  return true;
}

// The sender is the one noted by take(), so a netplay datagram must have been popped first; lobby
// datagrams do not count.
void UdpTransport::adopt_sender() {
  if (!open_ || !received_any_) return;
  std::lock_guard lock(address_lock_);
  addresses_[0] = last_sender_;
  slot_known_[0].store(true, std::memory_order_release);
  heard_at_[0] = now();
}

std::string UdpTransport::peer_text() {
  sockaddr_in peer{};
  if (!slot_address(0, peer)) return {};
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
  return std::string(text) + ":" + std::to_string(ntohs(peer.sin_port));
}

void UdpTransport::report_resets(bool on) {
  if (!open_) return;
  const int value = on ? 1 : 0;
  // This option makes the kernel queue ICMP errors for note_peer_gone_from_errors to read.
  setsockopt(fd_, IPPROTO_IP, IP_RECVERR, &value, sizeof value);
  report_resets_ = on;
  peer_gone_ = false;
}

// Pumps first, so that datagrams waiting in the socket count as heard. A closed socket or an
// unknown slot gives 0, which looks the same as just heard.
kelprun::i64 UdpTransport::ms_since_slot_heard(int slot) {
  if (!open_ || slot < 0 || slot >= static_cast<int>(kTransportSlots) || !slot_known_[slot].load()) return 0;
  receive_pump();
  return (now() - heard_at_[slot]) / 1'000'000;
}

kelprun::i64 UdpTransport::ms_since_lobby_heard() {
  // A lobby never heard from is reported as 1,000,000 ms, about 17 minutes of silence.
  if (!open_ || lobby_heard_at_ == 0) return 1'000'000;
  receive_pump();
  return (now() - lobby_heard_at_) / 1'000'000;
}

// The error queue's port-unreachable reports: only one about a known peer's address marks the
// peer gone (another address the lobby tried is no news of the peer).
void UdpTransport::note_peer_gone_from_errors() {
  for (int guard = 0; guard < 64; ++guard) {
    sockaddr_in offender{};
    kelprun::u8 data[64];
    alignas(cmsghdr) kelprun::u8 control[512];
    iovec io{data, sizeof data};
    msghdr message{};
    // For the error queue, this name is filled with the address the failed datagram was sent to,
    // which is why it can be compared with the peers.
    message.msg_name = &offender;
    message.msg_namelen = sizeof offender;
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    if (recvmsg(fd_, &message, MSG_ERRQUEUE | MSG_DONTWAIT) < 0) return;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
      if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_RECVERR) continue;
      sock_extended_err error{};
      std::memcpy(&error, CMSG_DATA(c), sizeof error);
      const bool port_unreachable = error.ee_origin == SO_EE_ORIGIN_ICMP && error.ee_type == 3 && error.ee_code == 3;
      // Reports are taken off the queue even when they are not wanted.
      if (!port_unreachable || !report_resets_) continue;
      for (int slot = 0; slot < static_cast<int>(kTransportSlots); ++slot) {
        sockaddr_in peer{};
        if (slot_address(slot, peer) && same_host(peer, offender) && peer.sin_port == offender.sin_port) peer_gone_ = true;
      }
    }
  }
}

// An exact match of address and port wins. Otherwise a netplay datagram is accepted from a new
// port if just one known slot has that host. With slots at ports 5000 and 5001 of one host, a
// datagram from port 6000 fits both and gives -1.
int UdpTransport::find_sender(const sockaddr_in& from, bool netplay) {
  int candidate = -1;
  int candidates = 0;
  for (int slot = 0; slot < static_cast<int>(kTransportSlots); ++slot) {
    sockaddr_in address{};
    if (!slot_address(slot, address) || !same_host(address, from)) continue;
    if (address.sin_port == from.sin_port) return slot;
    candidate = slot;
    ++candidates;
  }
  return netplay && candidates == 1 ? candidate : -1;
}

void UdpTransport::receive_pump() {
  if (!open_) return;
  int resets = 0;
  for (;;) {
    kelprun::u8 buffer[kDatagramBuffer];
    sockaddr_in from{};
    socklen_t from_length = sizeof from;
    // MSG_TRUNC returns the real length: a 3000-byte datagram gives 3000 although only 2048 bytes
    // are copied, so a cut one can be told from a full one.
    const ssize_t got = recvfrom(fd_, buffer, sizeof buffer, MSG_TRUNC, reinterpret_cast<sockaddr*>(&from), &from_length);
    if (got < 0) {
      // Reading the error queue changes errno, so it is kept first.
      const int error = errno;
      note_peer_gone_from_errors();
      // These errors come from earlier sends and do not mean the socket is empty, so reading goes
      // on, for fewer than 64 of them per call. An empty socket ends the pump here.
      if ((error == ECONNREFUSED || error == EHOSTUNREACH) && ++resets < 64) continue;
      return;
    }
    if (got == 0 || static_cast<std::size_t>(got) > sizeof buffer) return;  // empty, or too long for the buffer
    // Thrown away before the heard times are set, so the peers seem silent during a blackout too.
    if (blacked_out()) continue;
    QueuedDatagram entry{std::vector<kelprun::u8>(buffer, buffer + got), -1, from};
    const bool lobby = starts_with(entry.bytes, "TNL1");
    const bool netplay = starts_with(entry.bytes, "TNP1");
    entry.sender = find_sender(from, netplay);
    if (entry.sender >= 0) {
      heard_at_[entry.sender] = now();
    } else if (lobby) {
      lobby_heard_at_ = now();
    }
    // Checked after the heard time is set: a keep-alive shows that the peer is there but holds
    // nothing for the caller.
    if (entry.bytes.size() == sizeof kKeepAlive && std::memcmp(entry.bytes.data(), kKeepAlive, sizeof kKeepAlive) == 0) {
      continue;
    }
    if (lobby) {
      // A full lobby queue refuses the new datagram, while a full netplay queue below gives up its
      // oldest one to keep the fresh input.
      if (lobby_queue_.size() < kLobbyQueueLimit) lobby_queue_.push_back(std::move(entry));
      continue;
    }
    if (netplay_queue_.size() >= kNetplayQueueLimit) netplay_queue_.pop_front();
    netplay_queue_.push_back(std::move(entry));
  }
}

int UdpTransport::take(QueuedDatagram& entry, kelprun::u8* buffer, std::size_t capacity) {
  // Bytes beyond the capacity are lost, and the byte counter counts only what was copied.
  const std::size_t length = std::min(capacity, entry.bytes.size());
  std::memcpy(buffer, entry.bytes.data(), length);
  last_sender_ = entry.from;
  received_any_ = true;
  // A peer whose NAT gave it a new port: its netplay datagrams move the stored port.
  if (entry.sender >= 0 && length >= 4 && starts_with(entry.bytes, "TNP1")) {
    std::lock_guard lock(address_lock_);
    sockaddr_in& stored = addresses_[entry.sender];
    // find_sender matched the host, so only the port can need replacing. Sends and keep-alives use
    // the new port from here on.
    if (stored.sin_port != entry.from.sin_port) {
      *log_ << "[netplay] peer " << entry.sender << "'s port is now " << ntohs(entry.from.sin_port) << " (was "
            << ntohs(stored.sin_port) << ")\n";
      stored.sin_port = entry.from.sin_port;
    }
  }
  ++stats_.received;
  stats_.bytes_received += length;
  return static_cast<int>(length);
}

int UdpTransport::pop_netplay_datagram(kelprun::u8* buffer, std::size_t capacity) {
  int slot = -1;
  return pop_slot_datagram(buffer, capacity, slot);
}

// Also drives the fake line, since every poll first sends what is due. A length with slot -1 is a
// datagram from a caller that matched no known peer.
int UdpTransport::pop_slot_datagram(kelprun::u8* buffer, std::size_t capacity, int& slot) {
  slot = -1;
  if (!open_) return -1;
  deliver_due();
  receive_pump();
  while (!netplay_queue_.empty()) {
    QueuedDatagram entry = std::move(netplay_queue_.front());
    netplay_queue_.pop_front();
    // Once a peer is known only the known peers are heard; before, the first caller is.
    if (peer_known() && entry.sender < 0) continue;
    slot = entry.sender;
    return take(entry, buffer, capacity);
  }
  return -1;
}

// Leaves last_sender_ and the counters alone, so a lobby sender cannot be adopted as the peer.
int UdpTransport::pop_lobby_datagram(kelprun::u8* buffer, std::size_t capacity, std::string& host, int& port) {
  if (!open_) return -1;
  receive_pump();
  if (lobby_queue_.empty()) return -1;
  const QueuedDatagram entry = std::move(lobby_queue_.front());
  lobby_queue_.pop_front();
  const std::size_t length = std::min(capacity, entry.bytes.size());
  std::memcpy(buffer, entry.bytes.data(), length);
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &entry.from.sin_addr, text, sizeof text);
  host = text;
  port = ntohs(entry.from.sin_port);
  return static_cast<int>(length);
}

// Each datagram for a known slot is counted once here, as dropped, sent or failed. A short send
// counts as failed.
void UdpTransport::send_now(const std::vector<kelprun::u8>& bytes, int slot) {
  sockaddr_in address{};
  if (!slot_address(slot, address)) return;
  if (blacked_out()) {
    ++stats_.dropped;
    return;
  }
  const ssize_t sent =
      sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  if (sent == static_cast<ssize_t>(bytes.size())) {
    ++stats_.sent;
    stats_.bytes_sent += bytes.size();
    return;
  }
  ++stats_.send_failures;
  // The refusal belongs to an earlier datagram, and its report is waiting in the error queue.
  if (sent < 0 && errno == ECONNREFUSED) note_peer_gone_from_errors();
}

// Goes straight to the socket, past the fake line and the counters.
bool UdpTransport::send_datagram_to(const std::string& host, int port, std::span<const kelprun::u8> bytes) {
  sockaddr_in address{};
  if (!open_ || !resolve_ipv4(host, port, address)) return false;
  if (blacked_out()) return true;
  const ssize_t sent =
      sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  return sent == static_cast<ssize_t>(bytes.size());
}

void UdpTransport::keep_alive() {
  for (int wake = 0; !stop_.load(); ++wake) {
    // The short sleep lets close_socket end the thread quickly; sending only on each tenth wake
    // spaces the keep-alives about 250 ms apart.
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    // The real clock: this thread never calls the injected one.
    if (wake % 10 != 0 || steady_ns() / 1'000'000 < blackout_until_ms_.load()) continue;
    for (int slot = 0; slot < static_cast<int>(kTransportSlots); ++slot) {
      sockaddr_in address{};
      if (!slot_address(slot, address)) continue;
      // The result is not counted, because stats_ belongs to the main thread.
      sendto(fd_, kKeepAlive, sizeof kKeepAlive, 0, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
  }
}

}  // namespace talvok
