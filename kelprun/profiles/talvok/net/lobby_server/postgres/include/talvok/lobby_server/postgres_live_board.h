#pragma once
#include <memory>
#include <string>

#include "talvok/lobby_server/live_board.h"

namespace talvok {

class PostgresConnection;

// The live matches in a PostgreSQL database that several servers share, each row its relaying
// server's, listed by the database's clock (LIVE_LISTED_MS after its last announcement).
class PostgresLiveBoard final : public LiveBoard {
 public:
  // Connects and makes the table when it is missing; nothing when that fails.
  static std::unique_ptr<PostgresLiveBoard> connect(const std::string& url, const std::string& server_id);
  ~PostgresLiveBoard() override;
  PostgresLiveBoard(const PostgresLiveBoard&) = delete;
  PostgresLiveBoard& operator=(const PostgresLiveBoard&) = delete;

  void put(const SharedLiveMatch& match) override;
  void remove(const std::string& id) override;
  std::vector<SharedLiveMatch> listed_elsewhere() const override;
  bool listed_elsewhere(const std::string& id) const override;
  void expire() override;

 private:
  PostgresLiveBoard(std::unique_ptr<PostgresConnection> connection, std::string server_id);

  std::unique_ptr<PostgresConnection> connection_;
  std::string server_id_;
};

}  // namespace talvok
