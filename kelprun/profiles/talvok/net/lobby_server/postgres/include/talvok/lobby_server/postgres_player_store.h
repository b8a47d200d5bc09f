#pragma once
#include <map>
#include <memory>
#include <string>

#include "talvok/lobby_server/player_store.h"

namespace talvok {

class PostgresConnection;
class PostgresResult;

// The players in a PostgreSQL database that several servers share: every request reads the
// table, every change is written at once, with bound parameters only. A uuid's first binding
// wins; a later record with another token hash leaves the row as it is.
class PostgresPlayerStore final : public PlayerStore {
 public:
  // Connects and makes the table when it is missing; nothing (and the reason on standard
  // error, without the URL) when that fails.
  static std::unique_ptr<PostgresPlayerStore> connect(const std::string& url);
  ~PostgresPlayerStore() override;
  PostgresPlayerStore(const PostgresPlayerStore&) = delete;
  PostgresPlayerStore& operator=(const PostgresPlayerStore&) = delete;

  const PlayerRecord* find(const std::string& uuid) const override;
  std::size_t player_count() const override;
  bool tag_taken(const std::string& name, const std::string& tag) const override;
  bool put(const PlayerRecord& record) override;
  void set_standing(const std::string& uuid, const PlayerStanding& standing) override;
  // In one transaction that locks both rows, so that two servers counting results of one
  // player at once add both.
  std::optional<CountedStandings> count_result(const std::string& winner, const std::string& loser,
                                               const ResultRule& rule) override;
  std::vector<const PlayerRecord*> top_ranked(std::size_t count) const override;
  std::size_t ranked_count() const override;
  std::size_t ranked_position(const PlayerRecord& player) const override;
  bool save() const override { return true; }

 private:
  explicit PostgresPlayerStore(std::unique_ptr<PostgresConnection> connection);
  const PlayerRecord* keep(const PostgresResult& rows, int row) const;
  bool write_standing(const std::string& uuid, const PlayerStanding& standing);

  std::unique_ptr<PostgresConnection> connection_;
  // The records handed out, by uuid: refreshed by every read, so that pointers stay valid.
  mutable std::map<std::string, PlayerRecord> seen_;
};

}  // namespace talvok
