// Two metro-dash-scores processes on one real PostgreSQL, started by the test
// on a temporary directory (as the postgres user when the test runs as root,
// since PostgreSQL refuses to run as root). Skipped, saying why, when no
// PostgreSQL can be started here.
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <glob.h>
#include <algorithm>
#include <thread>

#include <nlohmann/json.hpp>

#include "score_fixture.h"
#include "server/scores/pg_store.h"

// POSIX leaves this declaration to the program. It is passed on so that the spawned server gets
// the test's own environment.
extern char** environ;

namespace md::scores::test {
namespace {

namespace fs = std::filesystem;

// Looks through PATH first and then in Debian's folders. Returns an empty string when the tool is
// in neither place, which Postgres::Start takes as a reason to skip.
std::string FindPostgresTool(const std::string& name) {
  if (const char* path = std::getenv("PATH")) {
    std::string_view rest = path;
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      const fs::path candidate = fs::path(std::string(rest.substr(0, colon))) / name;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
      // Drops the folder just tried. "/usr/bin:/bin" leaves "/bin", and when no colon is left, the
      // view becomes empty and ends the loop.
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
  }
  // Debian keeps the server's tools out of PATH, one folder per version.
  glob_t found{};
  // glob sorts its matches by name, and the last one is taken: with folders 15 and 16 that is the
  // tool from 16.
  std::string best;
  if (::glob(("/usr/lib/postgresql/*/bin/" + name).c_str(), 0, nullptr, &found) == 0 &&
      found.gl_pathc > 0)
    best = found.gl_pathv[found.gl_pathc - 1];
  ::globfree(&found);
  return best;
}

// Runs `argv` to its end, as `user` when given; true when it exited with 0.
bool Run(const std::vector<std::string>& argv, const passwd* user) {
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // The group has to change first, because after setuid the process no longer has the right to
    // change it. The child leaves with _exit so that it does not run the exit handlers or flush
    // the buffers it copied from the test.
    if (user && (::setgid(user->pw_gid) != 0 || ::setuid(user->pw_uid) != 0)) ::_exit(126);
    const int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, 1);
    ::dup2(devnull, 2);
    // execv wants pointers to non-const characters, although it does not write to them. It also
    // does no PATH search, so argv[0] must be the full path that FindPostgresTool returns.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed by a signal counts as failed, as does one that could not change user (126) or
  // could not be executed (127).
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A throw-away PostgreSQL cluster reached only through a socket in its own
// folder, so it takes no TCP port and meets no other test's server.
class Postgres {
 public:
  // Creates and starts the cluster inside root, which must already exist. On failure it puts the
  // reason in why; the comma operator lets one return statement do that and still yield false.
  bool Start(const std::string& root, std::string& why) {
    const std::string initdb = FindPostgresTool("initdb");
    pgCtl_ = FindPostgresTool("pg_ctl");
    if (initdb.empty() || pgCtl_.empty()) return why = "initdb or pg_ctl not found", false;
    if (::geteuid() == 0) {
      // getpwnam returns a pointer to storage owned by the C library, which a later lookup may
      // overwrite. user_ is therefore only good while nothing else in the process looks up users.
      user_ = ::getpwnam("postgres");
      if (!user_) return why = "running as root and there is no postgres user", false;
      // The tools run as postgres from here on, and that user has to create the data folder, the
      // log and the socket inside root.
      if (::chown(root.c_str(), user_->pw_uid, user_->pw_gid) != 0)
        return why = "cannot hand the folder to postgres", false;
    }
    data_ = root + "/data";
    socketDir_ = root;
    // Trust authentication allows connections without a password, the C locale makes sorting the
    // same on every machine, and --no-sync saves time on data that will be thrown away.
    if (!Run({initdb, "-D", data_, "-U", "postgres", "-A", "trust", "-E", "UTF8", "--locale=C",
              "--no-sync"},
             user_))
      return why = "initdb failed", false;
    // -w makes pg_ctl wait, for at most 20 seconds, until the server accepts connections, so no
    // retry is needed afterwards. With listen_addresses empty, the port only becomes part of the
    // socket's file name. -F turns fsync off.
    if (!Run({pgCtl_, "-D", data_, "-l", root + "/server.log", "-w", "-t", "20", "-o",
              "-c listen_addresses='' -k " + socketDir_ + " -p 5432 -F", "start"},
             user_))
      return why = "the server did not start (see " + root + "/server.log)", false;
    // Set only after a successful start, so the destructor does not try to stop a cluster that
    // never ran.
    started_ = true;
    return true;
  }

  ~Postgres() {
    // Immediate mode skips the orderly shutdown, which is fine for data about to be deleted. -w
    // waits for the end, so the folder is not removed under a running server.
    if (started_) Run({pgCtl_, "-D", data_, "-m", "immediate", "-w", "stop"}, user_);
  }

  std::string Address() const {
    // libpq treats a host that begins with a slash as the folder of a Unix socket, and the port
    // picks the socket file in it.
    return "postgresql://postgres@/postgres?host=" + socketDir_ + "&port=5432";
  }

 private:
  std::string pgCtl_, data_, socketDir_;
  passwd* user_ = nullptr;
  bool started_ = false;
};

// A metro-dash-scores process on a free port; its first line names the port.
class ServerProcess {
 public:
  // Starts the server with its standard output on a pipe and waits for the line that names the
  // port. After a true result, port() can be connected to.
  bool Start(const std::string& database, std::string& why) {
    int out[2];
    if (::pipe(out) != 0) return why = "pipe failed", false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Port 0 lets the system choose a free port, so the two processes and other tests running at
    // the same time do not collide.
    std::vector<std::string> argv = {
        MD_SCORES_SERVER, "--listen", "127.0.0.1:0", "--database", database, "--threads", "8"};
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    const int rc = ::posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
      ::close(out[0]);
      // After a failed spawn the content of pid_ is not specified. Zero keeps the destructor from
      // signalling some other process.
      pid_ = 0;
      return why = "cannot start metro-dash-scores", false;
    }
    // The parent has closed its write end by now, so a server that exits early ends the read at
    // once. Otherwise each character may take up to 10 seconds to arrive.
    std::string line;
    pollfd p{out[0], POLLIN, 0};
    char c;
    while (::poll(&p, 1, 10000) > 0 && ::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    const std::size_t colon = line.rfind(':');
    port_ = colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
    if (port_ <= 0) return why = "metro-dash-scores said: " + line, false;
    return true;
  }

  ~ServerProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // Waiting collects the child and makes sure that it has let go of the database before the
    // cluster is stopped.
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }

  int port() const { return port_; }

 private:
  pid_t pid_ = 0;
  int port_ = 0;
};

std::string PostForm(httplib::Client& client, const httplib::Params& form) {
  httplib::Result r = client.Post("/PostScoreMD.php", form);
  // The text for a missing reply differs from every answer the tests expect, so a lost connection
  // is counted as a failure.
  return r ? r->body : "(no reply)";
}

// A throw-away PostgreSQL and two server processes on it.
struct TwoServers {
  // Kept apart from StartServers because the results mean different things: without PostgreSQL the
  // tests are skipped, but a server that does not start is a failure.
  bool StartPostgres(std::string& why) {
    if (dir.path.empty()) return why = "no temporary folder", false;
    return postgres.Start(dir.path, why);
  }
  bool StartServers(std::string& why) {
    for (ServerProcess& s : servers)
      if (!s.Start(postgres.Address(), why)) return false;
    return true;
  }
  // The order of these members matters. They are destroyed from last to first: the servers stop,
  // then PostgreSQL, and then the folder that holds its data and socket goes.
  TempDir dir;
  Postgres postgres;
  ServerProcess servers[2];
};

TEST(PostgresStore, TwoServerProcessesAddEveryWinExactlyOnce) {
  TwoServers two;
  std::string why;
  if (!two.StartPostgres(why)) GTEST_SKIP() << "PostgreSQL could not be started: " << why;
  ASSERT_TRUE(two.StartServers(why)) << why;
  // Binds a reference to the array, so the threads use the same two processes and nothing is
  // copied.
  ServerProcess(&servers)[2] = two.servers;

  // Each of 4 threads per process posts wins to one shared player, every batch
  // twice (once through each process, as a retry after a lost reply would).
  constexpr int kThreads = 4;
  constexpr int kPosts = 20;
  std::vector<std::thread> threads;
  std::atomic<int> notDone{0};
  std::atomic<std::int64_t> best{0};
  for (int p = 0; p < 2; ++p) {
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, p, t] {
        httplib::Client mine("127.0.0.1", servers[p].port());
        httplib::Client other("127.0.0.1", servers[1 - p].port());
        for (int i = 0; i < kPosts; ++i) {
          // Mixes the scores so that the best one does not simply come last: thread 3 of process 1
          // ends with (1000 + 300 + 703) % 997 = 9.
          const std::int64_t score = (p * 1000 + t * 100 + i * 37) % 997;
          std::int64_t seen = best.load();
          // Raises best to score without a lock. A failed exchange loads the current value into
          // seen, and the loop ends once that is no longer below score.
          while (score > seen && !best.compare_exchange_weak(seen, score)) {
          }
          const httplib::Params form = {
              {"table", "useMetroDash"},
              {"idUser", "shared"},
              {"name", "S"},
              {"avatar", "Null"},
              {"score", std::to_string(score)},
              {"country", "US"},
              {"win", "1"},
              {"lose", "0"},
              {"fail", "0"},
              {"secret", "s3"},
              {"batch", std::to_string(p) + "-" + std::to_string(t) + "-" + std::to_string(i)}};
          // The second post starts only after the first was answered, and it carries the same
          // batch, such as "1-3-19". It must be answered "Done" but add no second win.
          if (PostForm(mine, form) != "Done") ++notDone;
          if (PostForm(other, form) != "Done") ++notDone;
        }
      });
    }
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(notDone.load(), 0);

  httplib::Client reader("127.0.0.1", servers[0].port());
  const httplib::Params board = {{"table", "useMetroDash"}, {"limit", "30"}};
  httplib::Result race = reader.Post("/GetDataMultiplayerMD.php", board);
  ASSERT_TRUE(race);
  // 2 * 4 * 20 gives 160 wins from 320 posts. A larger number means a retry was counted, a smaller
  // one that concurrent additions were lost.
  EXPECT_EQ(race->body, "S;Null;" + std::to_string(2 * kThreads * kPosts) + "\n");
  httplib::Result world = reader.Post("/GetScoreMD.php", board);
  ASSERT_TRUE(world);
  EXPECT_EQ(world->body, "S;Null;" + std::to_string(best.load()) + "\n");

  // The secret holds across processes too.
  httplib::Client second("127.0.0.1", servers[1].port());
  // The player's first posts set the secret to "s3", and this process has to refuse another one
  // because both read the same database.
  EXPECT_EQ(PostForm(second, {{"table", "useMetroDash"},
                              {"idUser", "shared"},
                              {"score", "5000"},
                              {"secret", "other"}}),
            "Refused");
}

// The social accounts on PostgreSQL: made through one process, befriended,
// scored and read through the other.
TEST(PostgresStore, SocialAccountsAndFriendshipsAreSharedByTheProcesses) {
  TwoServers processes;
  std::string why;
  if (!processes.StartPostgres(why)) GTEST_SKIP() << "PostgreSQL could not be started: " << why;
  ASSERT_TRUE(processes.StartServers(why)) << why;
  httplib::Client one("127.0.0.1", processes.servers[0].port());
  httplib::Client two("127.0.0.1", processes.servers[1].port());

  auto json = [](const httplib::Result& r) {
    // No reply gives a null value and a broken body a discarded one, so the checks below fail
    // without an exception from the parser.
    return r ? nlohmann::json::parse(r->body, nullptr, false) : nlohmann::json();
  };
  auto bearer = [](const std::string& token) {
    return httplib::Headers{{"Authorization", "Bearer " + token}};
  };
  const nlohmann::json ann =
      json(one.Post("/graph/accounts", httplib::Params{{"first_name", "Ann"}, {"portrait", "2"}}));
  const nlohmann::json bob =
      json(two.Post("/graph/accounts", httplib::Params{{"first_name", "Bob"}, {"portrait", "5"}}));
  // Stops here when a registration failed, because indexing a const object with a missing key is
  // undefined.
  ASSERT_TRUE(ann.contains("token") && bob.contains("token"));
  const std::string annToken = ann["token"], bobToken = bob["token"];
  const std::string annId = ann["id"], bobId = bob["id"];

  // Ann was registered through the first process and asks the second, so her token has to be found
  // in the database. The cluster is new, so Bob is the only account to offer.
  const nlohmann::json offered = json(two.Get("/graph/me/invitable", bearer(annToken)));
  ASSERT_EQ(offered["data"].size(), 1u);
  EXPECT_EQ(offered["data"][0]["id"], bobId);
  EXPECT_EQ(
      json(two.Post("/graph/me/invitations", bearer(annToken), httplib::Params{{"to", bobId}})),
      nlohmann::json({{"to", bobId}}));
  // Bob's token was made by the second process and is used on the first, the opposite direction to
  // Ann's request.
  httplib::Result posted =
      one.Post("/graph/me/scores", bearer(bobToken), httplib::Params{{"score", "640"}});
  ASSERT_TRUE(posted);
  EXPECT_EQ(posted->status, 200);

  const nlohmann::json board =
      json(two.Get("/graph/app/scores?fields=score,user.limit(30)", bearer(annToken)));
  bool bobListed = false;
  for (const nlohmann::json& e : board["data"])
    bobListed |= e["user"]["id"] == bobId && e["score"] == 640;
  EXPECT_TRUE(bobListed) << board.dump();
  EXPECT_EQ(json(one.Get("/graph/" + bobId + "/scores", bearer(annToken)))["data"][0]["score"],
            640);
  // Ann's invitation went through the other process, yet Bob has nobody left to invite here: the
  // friendship is stored for both sides.
  EXPECT_EQ(json(one.Get("/graph/me/invitable", bearer(bobToken)))["data"].size(), 0u);

  httplib::Result refused =
      two.Post("/graph/me/scores", bearer(std::string(32, 'a')), httplib::Params{{"score", "1"}});
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 401);
  httplib::Result picture = one.Get("/graph/" + annId + "/picture");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->status, 200);
  EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
}

}  // namespace
}  // namespace md::scores::test

namespace md::scores::test {
namespace {

TEST(PostgresStore, AFailedOpenNeverShowsThePassword) {
  // None of these needs a running PostgreSQL, since the folder does not exist. The second address
  // has a broken percent escape inside the password, so it already fails while being parsed. The
  // third uses the keyword form, where the password is a plain field.
  const std::string addresses[] = {
      "postgresql://md:Hunter2secret@/md?host=/nonexistent-md-folder&port=1",
      "postgresql://md:Hunter2%zzsecret@/md?host=/nonexistent-md-folder",
      "host=/nonexistent-md-folder port=1 user=md password=Hunter2secret",
  };
  for (const std::string& address : addresses) {
    std::string error;
    EXPECT_FALSE(PgStore::Open(address, error));
    EXPECT_FALSE(error.empty());
    // Both halves are searched for separately, because the second address has the broken escape
    // between them and a message could quote just one part.
    EXPECT_EQ(error.find("Hunter2"), std::string::npos) << error;
    EXPECT_EQ(error.find("secret"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace md::scores::test
