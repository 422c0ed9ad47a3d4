// Load on the score server: a million players in 150 countries, board fetches
// mixed 60 % country, 20 % world, 20 % race over keep-alive connections from a
// small libcurl-multi client, then posts. Prints requests/s and latency
// percentiles per phase.
//
//   scores_load                       SQLite, one server in this process
//   scores_load --database postgresql://...   PostgreSQL, two server processes
//
// With PostgreSQL the process forks after seeding, before any thread exists,
// so the second server is a process of its own sharing only the database.
#include <curl/curl.h>
#include <libpq-fe.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "server/scores/score_server.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// There is no option for the country count. Both seeders and both request builders read it from
// here, so the codes asked for are the codes that were seeded.
struct Settings {
  int players = 1'000'000;
  int countries = 150;
  int connections = 8;
  double seconds = 5.0;
  std::string database;  // empty: SQLite in a temporary folder
};

// Counts in base 26 with two letters: 0 gives "AA", 27 gives "BB", and 149, the last with 150
// countries, gives "FT" (149 / 26 = 5, 149 % 26 = 19). The result stays within A to Z up to 675.
// SeedPostgres repeats this formula in SQL, so the two must change together.
std::string CountryCode(int i) {
  return {static_cast<char>('A' + i / 26), static_cast<char>('A' + i % 26)};
}

// Needs md_players to exist already. All rows go through one prepared statement inside one
// transaction, which spares a commit for each player.
bool SeedSqlite(const std::string& path, const Settings& s) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
  sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  // Parameter 5 is used twice, so score_time and win_time both get the player's index.
  sqlite3_prepare_v2(db,
                     "INSERT INTO md_players(id_user, name, avatar, country, score, score_time,"
                     " win, win_time, lose, fail, secret_hash)"
                     " VALUES(?1, ?2, 'Null', ?3, ?4, ?5, ?6, ?5, 0, 0, '')",
                     -1, &insert, nullptr);
  // The fixed seed gives the same scores and wins in each run with the same settings.
  std::mt19937_64 random(7);
  for (int i = 0; i < s.players; ++i) {
    char id[16];
    char name[24];
    std::snprintf(id, sizeof id, "p%d", i);
    std::snprintf(name, sizeof name, "Player %d", i);
    // Player 151 of 150 countries gets index 1, "AB". The post phase derives the country the same
    // way, so a posted player keeps the seeded one.
    const std::string country = CountryCode(i % s.countries);
    // SQLITE_TRANSIENT makes SQLite copy the text, since these buffers are gone by the next pass.
    sqlite3_bind_text(insert, 1, id, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, name, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, country.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert, 4, static_cast<std::int64_t>(random() % 500000));
    sqlite3_bind_int64(insert, 5, i);
    // About one player in four gets 0 to 59 wins. The second number is drawn only for those
    // players.
    sqlite3_bind_int64(insert, 6, random() % 4 == 0 ? static_cast<std::int64_t>(random() % 60) : 0);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  // The statement must be finalized before sqlite3_close, which refuses to close a connection that
  // still has one.
  sqlite3_finalize(insert);
  const bool ok = sqlite3_exec(db, "COMMIT; ANALYZE", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// Builds the rows inside the database from generate_series, so no player data crosses the
// connection. It empties the tables first: whatever the given database held in md_players and
// md_batches is lost.
bool SeedPostgres(const std::string& address, const Settings& s) {
  PGconn* c = PQconnectdb(address.c_str());
  if (PQstatus(c) != CONNECTION_OK) {
    std::fprintf(stderr, "scores_load: %s", PQerrorMessage(c));
    PQfinish(c);
    return false;
  }
  // PostgreSQL runs a string of several statements as one transaction, so a failed INSERT also
  // undoes the TRUNCATE. hashint4 can be negative; the mask 524287 brings it to 0 or more before
  // the remainder puts the score below 500000. The series includes its upper end, hence players -
  // 1.
  const std::string sql =
      "TRUNCATE md_players, md_batches;"
      "INSERT INTO md_players(id_user, name, avatar, country, score, score_time, win, win_time,"
      " lose, fail, secret_hash)"
      " SELECT 'p' || i, 'Player ' || i, 'Null',"
      " chr(65 + (i % " +
      std::to_string(s.countries) +
      ") / 26) ||"
      " chr(65 + (i % " +
      std::to_string(s.countries) +
      ") % 26),"
      " (hashint4(i) & 524287) % 500000, i,"
      " CASE WHEN i % 4 = 0 THEN ((hashint4(i) >> 20) & 63) ELSE 0 END, i, 0, 0, ''"
      " FROM generate_series(0, " +
      std::to_string(s.players - 1) +
      ") AS i;"
      "ANALYZE md_players;";
  // PQexec returns the result of the last statement, or the error that stopped the string, so one
  // check covers all three.
  PGresult* r = PQexec(c, sql.c_str());
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
  if (!ok) std::fprintf(stderr, "scores_load: seeding failed: %s", PQerrorMessage(c));
  PQclear(r);
  PQfinish(c);
  return ok;
}

// libcurl's write callback: counts the bytes and drops them. It must return the full count, as a
// smaller one makes libcurl abort the transfer.
size_t Discard(char*, size_t size, size_t count, void* bodyBytes) {
  *static_cast<size_t*>(bodyBytes) += size * count;
  return size * count;
}

// libcurl holds pointers to the slot and its bodyBytes, so a slot must not move once its handle is
// set up. LoadClient sizes the vector once for that reason.
struct Slot {
  CURL* easy = nullptr;
  std::string url;
  // CURLOPT_POSTFIELDS does not copy, so this string must stay unchanged until the transfer is
  // done.
  std::string body;
  size_t bodyBytes = 0;
  Clock::time_point sent;
};

// Failed requests are counted in requests and latenciesMs too, not only in errors.
struct PhaseResult {
  long requests = 0;
  long errors = 0;
  double seconds = 0;
  std::vector<double> latenciesMs;
};

// Keeps one request in flight on each connection. The connections live as
// long as the client, so a measured phase opens none (a burst of connects
// would meet the server's short listen queue and wait a second for a retry).
class LoadClient {
 public:
  LoadClient(std::vector<int> ports, int connections)
      : ports_(std::move(ports)), slots_(static_cast<size_t>(connections)) {
    multi_ = curl_multi_init();
    // The connection cache holds one connection per slot, so idle ones are kept for the next
    // request.
    curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, static_cast<long>(connections));
    for (Slot& slot : slots_) {
      slot.easy = curl_easy_init();
      curl_easy_setopt(slot.easy, CURLOPT_WRITEFUNCTION, Discard);
      curl_easy_setopt(slot.easy, CURLOPT_WRITEDATA, &slot.bodyBytes);
      curl_easy_setopt(slot.easy, CURLOPT_TCP_NODELAY, 1L);
      curl_easy_setopt(slot.easy, CURLOPT_PRIVATE, &slot);
    }
  }
  ~LoadClient() {
    for (Slot& slot : slots_) curl_easy_cleanup(slot.easy);
    curl_multi_cleanup(multi_);
  }

  // Runs for `seconds`; `next` fills a slot with its next request.
  template <typename Next>
  PhaseResult Run(double seconds, Next next) {
    // Fills and starts one slot. Its handle must be out of the multi handle by then, because url
    // and body are overwritten.
    auto launch = [&](Slot& slot) {
      // The slot's index picks the port, so a slot keeps to one server: with two ports the even
      // slots use the first and the odd ones the second.
      next(slot, ports_[static_cast<size_t>(&slot - slots_.data()) % ports_.size()]);
      // Discard only adds to this count, so it starts again from zero for each request.
      slot.bodyBytes = 0;
      curl_easy_setopt(slot.easy, CURLOPT_URL, slot.url.c_str());
      curl_easy_setopt(slot.easy, CURLOPT_POSTFIELDS, slot.body.c_str());
      curl_easy_setopt(slot.easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(slot.body.size()));
      slot.sent = Clock::now();
      curl_multi_add_handle(multi_, slot.easy);
    };
    PhaseResult result;
    result.latenciesMs.reserve(1 << 20);
    const Clock::time_point start = Clock::now();
    const Clock::time_point end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (Slot& slot : slots_) launch(slot);
    size_t inFlight = slots_.size();
    int running = 0;
    // A slot is relaunched as soon as it finishes until the end time; after that the loop drains
    // what is still in flight. Run thus returns with no handle left in the multi handle.
    while (inFlight > 0) {
      curl_multi_perform(multi_, &running);
      int queued = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Slot* slot = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&slot));
        const Clock::time_point now = Clock::now();
        long status = 0;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &status);
        ++result.requests;
        // An empty body is an error even with status 200.
        if (msg->data.result != CURLE_OK || status != 200 || slot->bodyBytes == 0) ++result.errors;
        result.latenciesMs.push_back(
            std::chrono::duration<double, std::milli>(now - slot->sent).count());
        // This makes msg invalid, so everything needed from it is read above. A handle must also
        // be removed before it can be added again.
        curl_multi_remove_handle(multi_, msg->easy_handle);
        if (now < end)
          launch(*slot);
        else
          --inFlight;
      }
      // Sleeps until a socket is ready, for at most 50 ms, instead of spinning.
      if (inFlight > 0) curl_multi_poll(multi_, nullptr, 0, 50, nullptr);
    }
    // Taken after the drain, so the rate divides by the time in which all counted requests really
    // finished.
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return result;
  }

 private:
  std::vector<int> ports_;
  std::vector<Slot> slots_;
  CURLM* multi_ = nullptr;
};

// Takes the result by value because it sorts the latencies.
void Report(const char* phase, const char* backend, PhaseResult r) {
  std::sort(r.latenciesMs.begin(), r.latenciesMs.end());
  // Rounds the rank down: with 1000 samples p99 is index 989 (0.99 * 999 = 989.01).
  auto at = [&](double q) {
    return r.latenciesMs.empty()
               ? 0.0
               : r.latenciesMs[static_cast<size_t>(q * (r.latenciesMs.size() - 1))];
  };
  std::printf(
      "%-7s %-10s %8ld requests %6.2f s %9.0f req/s  p50 %.3f ms  p99 %.3f ms  max %.3f ms  errors "
      "%ld\n",
      phase, backend, r.requests, r.seconds, r.requests / r.seconds, at(0.5), at(0.99),
      r.latenciesMs.empty() ? 0.0 : r.latenciesMs.back(), r.errors);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool more = i + 1 < argc;
    if (a == "--players" && more)
      s.players = std::atoi(argv[++i]);
    else if (a == "--connections" && more)
      s.connections = std::atoi(argv[++i]);
    else if (a == "--seconds" && more)
      s.seconds = std::atof(argv[++i]);
    else if (a == "--database" && more)
      s.database = argv[++i];
    else {
      std::fprintf(stderr,
                   "usage: scores_load [--players N] [--connections N] [--seconds S]"
                   " [--database postgresql://...]\n");
      return 2;
    }
  }
  md::SetLogLevel(md::LogLevel::kWarning);
  const bool postgres = md::scores::IsPostgresAddress(s.database);
  std::string folder;
  // Anything not recognised as a PostgreSQL address is replaced by a file in a new temporary
  // folder, so a SQLite run leaves existing databases alone.
  if (!postgres) {
    // mkdtemp replaces the X's in place, so the string afterwards holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "md-scores-load-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    folder = pattern;
    s.database = folder + "/scores.sqlite";
  }

  md::scores::ScoreServerOptions options;
  // Port 0 lets the system choose, so two servers cannot collide; the chosen ports are read back
  // with port().
  options.port = 0;
  options.database = s.database;
  options.assetDir = MD_ASSET_DIR;
  options.threads = s.connections + 2;

  // The schema comes from the store itself: open it once, then seed.
  std::string error;
  {
    options.host = "127.0.0.1";
    auto probe = md::scores::ScoreServer::Start(options, error);
    if (!probe) {
      std::fprintf(stderr, "scores_load: %s\n", error.c_str());
      return 1;
    }
  }
  const Clock::time_point seedStart = Clock::now();
  if (!(postgres ? SeedPostgres(s.database, s) : SeedSqlite(s.database, s))) return 1;
  std::printf("seeded %d players in %d countries in %.1f s (%s)\n", s.players, s.countries,
              std::chrono::duration<double>(Clock::now() - seedStart).count(),
              postgres ? "PostgreSQL" : "SQLite");

  std::vector<int> ports;
  pid_t child = 0;
  if (postgres) {
    // The child sends its server's port to the parent through this pipe.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return 1;
    child = ::fork();
    if (child == 0) {
      ::close(pipeFds[0]);
      // SIGTERM is blocked before the server starts, because threads inherit the mask of their
      // creator. No thread is then killed by the signal, and one that arrives early stays pending
      // for sigwait.
      sigset_t set;
      sigemptyset(&set);
      sigaddset(&set, SIGTERM);
      pthread_sigmask(SIG_BLOCK, &set, nullptr);
      auto second = md::scores::ScoreServer::Start(options, error);
      // Port 0 tells the parent that the start failed.
      const int port = second ? second->port() : 0;
      if (::write(pipeFds[1], &port, sizeof port) != sizeof port) ::_exit(1);
      int signal = 0;
      // The child serves until the parent's SIGTERM. It leaves by _exit, so output buffered before
      // the fork is not printed a second time.
      if (second) sigwait(&set, &signal);
      ::_exit(0);
    }
    ::close(pipeFds[1]);
    int port = 0;
    // The parent has closed its own write end, so if the child dies without writing, this read
    // returns 0 instead of waiting forever.
    if (::read(pipeFds[0], &port, sizeof port) != sizeof port || port == 0) {
      std::fprintf(stderr, "scores_load: the second server did not start\n");
      return 1;
    }
    ::close(pipeFds[0]);
    ports.push_back(port);
  }
  auto server = md::scores::ScoreServer::Start(options, error);
  if (!server) {
    std::fprintf(stderr, "scores_load: %s\n", error.c_str());
    return 1;
  }
  ports.push_back(server->port());
  curl_global_init(CURL_GLOBAL_DEFAULT);

  const char* backend = postgres ? "PostgreSQL" : "SQLite";
  std::mt19937 random(11);
  auto fetch = [&](Slot& slot, int port) {
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    const unsigned roll = random() % 100;
    // The limits are cumulative: 0 to 59 is a country board, 60 to 79 the world board, 80 to 99
    // the race board.
    if (roll < 60) {
      slot.url = base + "/GetScoreCountryMD.php";
      slot.body = "table=useMetroDash&limit=30&country=" +
                  CountryCode(static_cast<int>(random() % static_cast<unsigned>(s.countries)));
    } else if (roll < 80) {
      slot.url = base + "/GetScoreMD.php";
      slot.body = "table=useMetroDash&limit=30";
    } else {
      slot.url = base + "/GetDataMultiplayerMD.php";
      slot.body = "table=useMetroDash&limit=30";
    }
  };
  LoadClient client(ports, s.connections);
  client.Run(2.0, fetch);  // opens the connections, warms the caches
  Report("fetch", backend, client.Run(s.seconds, fetch));

  // Numbers the batches across all slots, so no two posts of a run share one. It restarts at b1
  // with each run, which begins with a new SQLite file or an emptied md_batches.
  long batch = 0;
  auto post = [&](Slot& slot, int port) {
    slot.url = "http://127.0.0.1:" + std::to_string(port) + "/PostScoreMD.php";
    const int player = static_cast<int>(random() % static_cast<unsigned>(s.players));
    // The plus sign is a space in form encoding, so the name matches the seeded "Player 42".
    // Scores reach 599999 while seeded ones end at 499999, so some posts go above every seeded
    // score.
    slot.body = "table=useMetroDash&idUser=p" + std::to_string(player) + "&name=Player+" +
                std::to_string(player) + "&avatar=Null&score=" + std::to_string(random() % 600000) +
                "&country=" + CountryCode(player % s.countries) +
                "&win=" + std::to_string(random() % 2) + "&lose=0&fail=0&batch=b" +
                std::to_string(++batch);
  };
  Report("post", backend, client.Run(s.seconds, post));

  // The server stops before its database folder is deleted.
  server->Stop();
  if (child > 0) {
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
  }
  curl_global_cleanup();
  // The folder name is empty with PostgreSQL, so nothing is removed then. The error_code form
  // reports a failed removal without throwing.
  if (!folder.empty()) {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  return 0;
}
