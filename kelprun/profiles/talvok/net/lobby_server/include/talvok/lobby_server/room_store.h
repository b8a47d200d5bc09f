#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "talvok/lobby_server/udp_endpoint.h"

namespace talvok {

// A room stays listed this long after its last HOST.
inline constexpr kelprun::u64 ROOM_LISTED_MS = 6000;

struct Room {
  std::string id;
  std::string owner_uuid;
  std::string name;
  std::string host_name;
  std::string icon;
  std::string title;
  std::string status;
  std::string code;
  std::string lan;
  int format = 1;
  int mode = 0;
  int players = 1;
  bool is_private = false;
  UdpEndpoint pub;
  // The server the host talks through (its router opened the path to that one only); empty
  // for this server.
  std::string server;
  kelprun::u64 last_host_ms = 0;
};

// Where the server keeps the hosted rooms: in memory (MemoryRoomStore), or in a database
// several servers share, which then decides by its own clock which rooms are still listed.
class RoomStore {
 public:
  virtual ~RoomStore() = default;
  // A room that has not expired, listed or private.
  virtual std::optional<Room> find(const std::string& id, kelprun::u64 now_ms) const = 0;
  virtual std::optional<Room> find_by_code(const std::string& code, kelprun::u64 now_ms) const = 0;
  virtual std::size_t owned_by(const std::string& uuid, kelprun::u64 now_ms) const = 0;
  virtual std::size_t size() const = 0;
  // A new room, or a HOST again: listed for ROOM_LISTED_MS from now.
  virtual void put(const Room& room) = 0;
  virtual void erase(const std::string& id) = 0;
  // The listed public rooms, ordered by id.
  virtual std::vector<Room> listed(kelprun::u64 now_ms) const = 0;
  virtual void expire(kelprun::u64 now_ms) = 0;
};

class MemoryRoomStore final : public RoomStore {
 public:
  std::optional<Room> find(const std::string& id, kelprun::u64 now_ms) const override;
  std::optional<Room> find_by_code(const std::string& code, kelprun::u64 now_ms) const override;
  std::size_t owned_by(const std::string& uuid, kelprun::u64 now_ms) const override;
  std::size_t size() const override { return rooms_.size(); }
  void put(const Room& room) override { rooms_[room.id] = room; }
  void erase(const std::string& id) override { rooms_.erase(id); }
  std::vector<Room> listed(kelprun::u64 now_ms) const override;
  void expire(kelprun::u64 now_ms) override;

 private:
  std::map<std::string, Room> rooms_;
};

}  // namespace talvok
