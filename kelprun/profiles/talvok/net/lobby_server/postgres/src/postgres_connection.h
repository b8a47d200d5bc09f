#pragma once
#include <libpq-fe.h>

#include <memory>
#include <string>
#include <vector>

namespace talvok {

// One statement's result, freed with it; it has no rows when the statement failed.
class PostgresResult {
 public:
  explicit PostgresResult(PGresult* result) : result_(result) {}
  ~PostgresResult() { PQclear(result_); }
  PostgresResult(const PostgresResult&) = delete;
  PostgresResult& operator=(const PostgresResult&) = delete;
  PostgresResult(PostgresResult&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }

  bool ok() const;
  int rows() const { return ok() ? PQntuples(result_) : 0; }
  std::string text(int row, int column) const { return PQgetvalue(result_, row, column); }
  int number(int row, int column) const;
  // The rows an INSERT, UPDATE or DELETE changed, 0 when it failed.
  int changed_rows() const;
  // The one number of a "SELECT count(*)", 0 when it failed.
  std::size_t count() const;

 private:
  PGresult* result_;
};

// A connection to the shared database; statements take their values as bound parameters only.
class PostgresConnection {
 public:
  // Nothing (and the reason on standard error, without the URL) when it cannot connect.
  static std::unique_ptr<PostgresConnection> open(const std::string& url);
  ~PostgresConnection() { PQfinish(connection_); }
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  // A failed statement is logged; a dropped connection is opened again once first.
  PostgresResult run(const std::string& statement, const std::vector<std::string>& parameters = {}) const;
  pg_conn* raw() const { return connection_; }

 private:
  explicit PostgresConnection(pg_conn* connection) : connection_(connection) {}
  pg_conn* connection_;
};

}  // namespace talvok
