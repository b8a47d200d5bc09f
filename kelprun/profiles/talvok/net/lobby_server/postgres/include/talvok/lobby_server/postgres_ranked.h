#pragma once
#include <memory>
#include <string>

#include "talvok/lobby_server/ranked_store.h"

namespace talvok {

class PostgresConnection;
class PostgresResult;

// The ranked queue and matches in a PostgreSQL database that several servers share, timed by
// the database's clock. A pair leaves the queue in one transaction (so that no player is paired
// twice), a report's winner is kept in one statement, and one server marks a result counted.
class PostgresRanked final : public RankedStore {
 public:
  static std::unique_ptr<PostgresRanked> connect(const std::string& url);
  ~PostgresRanked() override;

  void queue(const QueuedPlayer& player, kelprun::u64 now_ms) override;
  void unqueue(const std::string& uuid) override;
  std::vector<QueuedPlayer> waiting(kelprun::u64 now_ms) const override;
  bool take_pair(const std::string& first, const std::string& second) override;
  void put_match(const RankedMatch& match, kelprun::u64 now_ms) override;
  std::optional<RankedMatch> match(const std::string& id) const override;
  std::optional<RankedMatch> fresh_match_of(const std::string& uuid, kelprun::u64 now_ms) const override;
  std::optional<RankedMatch> claim(const std::string& id, const std::string& reporter,
                                   const std::string& winner) override;
  bool begin_count(const std::string& id, const std::string& winner) override;
  void set_results(const std::string& id, const PlayerResult& host, const PlayerResult& guest) override;
  void expire(kelprun::u64 now_ms) override;

 private:
  explicit PostgresRanked(std::unique_ptr<PostgresConnection> connection);
  std::unique_ptr<PostgresConnection> connection_;
};

}  // namespace talvok
