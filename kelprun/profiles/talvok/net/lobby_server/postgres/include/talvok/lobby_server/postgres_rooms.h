#pragma once
#include <memory>
#include <string>

#include "talvok/lobby_server/room_store.h"
#include "talvok/lobby_server/server_program.h"

namespace talvok {

class PostgresConnection;
class PostgresResult;

// The rooms in a PostgreSQL database that several servers share, listed by the database's
// clock (ROOM_LISTED_MS after their last HOST), and the link between those servers: a
// datagram for another server's player is handed to it with NOTIFY on its own channel, which
// it LISTENs to. The room of a HOST stays its owner's while it is listed, whichever server
// the HOST came through.
class PostgresRooms final : public RoomStore, public ServerLink {
 public:
  static std::unique_ptr<PostgresRooms> connect(const std::string& url, const std::string& server_id);
  ~PostgresRooms() override;

  std::optional<Room> find(const std::string& id, kelprun::u64 now_ms) const override;
  std::optional<Room> find_by_code(const std::string& code, kelprun::u64 now_ms) const override;
  std::size_t owned_by(const std::string& uuid, kelprun::u64 now_ms) const override;
  std::size_t size() const override;
  void put(const Room& room) override;
  void erase(const std::string& id) override;
  std::vector<Room> listed(kelprun::u64 now_ms) const override;
  void expire(kelprun::u64 now_ms) override;

  void send_via(const OutDatagram& datagram) override;
  int wake_fd() const override;
  void take_handed(std::vector<OutDatagram>& out) override;

 private:
  explicit PostgresRooms(std::unique_ptr<PostgresConnection> connection);
  std::vector<Room> rooms_of(const PostgresResult& rows) const;

  std::unique_ptr<PostgresConnection> connection_;
};

}  // namespace talvok
