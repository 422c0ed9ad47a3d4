/*
 * Runs HttpClient against a real HTTP server on the loopback address and checks what a finished
 * request reports. TestServer offers one route per behaviour, such as echoing a body, sending too
 * much, answering late or redirecting, and HttpTest gives every test its own instance. A request
 * is started with Get or Post and completes while the client is being driven, by RunUntilIdle, by
 * Poll, or by the engine loop when the client is added as a system. Replies are then read from the
 * request handle, which can outlive the client.
 */
#include "platform/http/http_client.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "platform/engine/component.h"
#include "platform/engine/log.h"

namespace md::test {
namespace {

// A local server on a port the system picks, running on its own thread.
struct TestServer {
  TestServer() {
    server.Get("/text", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello;world", "text/plain");
    });
    server.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
      // The length is given explicitly because the third byte is zero, and a plain C string would
      // end there.
      res.set_content(std::string("\xff\xd8\x00\x01", 4), "image/jpeg");
    });
    server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    server.Get("/header", [](const httplib::Request& req, httplib::Response& res) {
      // The bars keep the three positions visible when a header is absent, so a request without
      // any of them reads "||".
      res.set_content(req.get_header_value("Authorization") + "|" + req.get_header_value("X-Two") +
                          "|" + req.get_header_value("X-Injected"),
                      "text/plain");
    });
    server.Post("/header", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Authorization") + "|" + req.body, "text/plain");
    });
    server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(64 * 1024, 'x'), "text/plain");
    });
    server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      // No length announced: the cap has to be enforced while reading.
      res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
        std::string block(8 * 1024, 'y');
        // Sixteen blocks of 8 KiB make 128 KiB, well over the 16 KiB cap that the failure test
        // sets.
        for (int i = 0; i < 16; ++i) sink.write(block.data(), block.size());
        sink.done();
        return true;
      });
    });
    server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      // This outlasts the 0.5 s total time-out of the failure test, and keeps a request in flight
      // while its client is destroyed in the last test.
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      res.set_content("late", "text/plain");
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    server.Get("/to-text",
               [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
    server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
    // Binding happens on the constructing thread, so the port is known before the server thread
    // starts and before Url() is used.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    // stop() before the accept loop has begun would be lost and join forever.
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TestServer() {
    // Stopping the server ends listen_after_bind on the other thread, which lets join return. The
    // join is required: destroying a std::thread that is still joinable terminates the program.
    server.stop();
    thread.join();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
  }
  httplib::Server server;
  int port = 0;
  std::thread thread;
};

struct HttpTest : ::testing::Test {
  HttpTest() { SetLogLevel(LogLevel::kError); }
  TestServer server;
};

TEST_F(HttpTest, GetsTextAndBytes) {
  HttpClient http;
  HttpRequestRef text = http.Get(server.Url("/text"));
  HttpRequestRef bytes = http.Get(server.Url("/bytes"));
  // Starting a request does not complete it, even against a local server; the result arrives once
  // the client is driven.
  EXPECT_FALSE(text->Done());
  http.RunUntilIdle(5);
  ASSERT_TRUE(text->Ok()) << text->Error();
  EXPECT_EQ(text->Text(), "hello;world");
  EXPECT_EQ(text->Status(), 200);
  ASSERT_TRUE(bytes->Ok());
  EXPECT_EQ(bytes->Bytes(), (std::vector<uint8_t>{0xff, 0xd8, 0x00, 0x01}));
}

TEST_F(HttpTest, PostsAnEncodedFormInOrder) {
  HttpClient http;
  HttpRequestRef r =
      http.Post(server.Url("/echo"), {{"name", "Play 12&x=1"}, {"score", "2500"}, {"empty", ""}});
  http.RunUntilIdle(5);
  ASSERT_TRUE(r->Ok()) << r->Error();
  // The space becomes %20 rather than a plus sign, the ampersand and equals sign inside the value
  // are escaped so they cannot split the field, and an empty value still sends its name.
  EXPECT_EQ(r->Text(),
            "application/x-www-form-urlencoded|name=Play%2012%26x%3D1&score=2500&empty=");
}

TEST_F(HttpTest, SendsTheCallersHeadersButNoneThatWouldSplitIntoTwo) {
  HttpClient http;
  HttpRequestRef get =
      http.Get(server.Url("/header"),
               {"Authorization: Bearer abc", "X-Two: 2", "X-Bad: 1\r\nX-Injected: yes"}, 64);
  HttpRequestRef post =
      http.Post(server.Url("/header"), {{"score", "12"}}, {"Authorization: Bearer def"});
  HttpRequestRef plain = http.Get(server.Url("/header"));
  http.RunUntilIdle(5);
  ASSERT_TRUE(get->Ok()) << get->Error();
  // The third position is empty because X-Bad contains a line break. Sent as it stands, it would
  // have reached the server as a separate X-Injected header with the value "yes".
  EXPECT_EQ(get->Text(), "Bearer abc|2|");
  ASSERT_TRUE(post->Ok()) << post->Error();
  EXPECT_EQ(post->Text(), "Bearer def|score=12");
  EXPECT_EQ(plain->Text(), "||");
}

// Every way of failing reads as the empty text, with the reason kept.
TEST_F(HttpTest, FailuresReadAsTheEmptyText) {
  HttpOptions options;
  options.maxReplyBytes = 16 * 1024;
  options.totalTimeoutSeconds = 0.5;
  HttpClient http(options);
  struct Case {
    const char* what;
    HttpRequestRef request;
  };
  // The requests are issued while the array is being built, so one RunUntilIdle covers them
  // together instead of waiting out each failure in turn.
  Case cases[] = {
      {"reply over the cap", http.Get(server.Url("/big"))},
      {"chunked reply over the cap", http.Get(server.Url("/big-chunked"))},
      {"total time-out", http.Get(server.Url("/slow"))},
      {"server error status", http.Get(server.Url("/missing"))},
      {"redirect to a file", http.Get(server.Url("/to-file"))},
      {"file address", http.Get("file:///etc/hostname")},
      {"other scheme", http.Get("ftp://127.0.0.1/")},
      {"nothing listening", http.Get("http://127.0.0.1:1/")},
  };
  http.RunUntilIdle(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(c.request->Done());
    EXPECT_FALSE(c.request->Ok());
    EXPECT_EQ(c.request->Text(), "");
    EXPECT_TRUE(c.request->Bytes().empty());
    EXPECT_FALSE(c.request->Error().empty());
  }
  // Index 3 is the "server error status" row, so keep its place when adding cases. The status
  // survives although the body "not here" is withheld from Text().
  EXPECT_EQ(cases[3].request->Status(), 404);
  EXPECT_EQ(http.Pending(), 0u);
}

TEST_F(HttpTest, FollowsRedirectsBetweenWebAddresses) {
  HttpClient http;
  HttpRequestRef r = http.Get(server.Url("/to-text"));
  http.RunUntilIdle(5);
  ASSERT_TRUE(r->Ok()) << r->Error();
  EXPECT_EQ(r->Text(), "hello;world");
}

// The game's way: a routine waits on the request while the loop polls the
// client once per frame.
class Fetcher : public Component {
  MD_COMPONENT(Fetcher)
 public:
  HttpClient* http = nullptr;
  // The starting value of got differs from the empty text that a failed request gives, so a
  // routine that did not finish can be told from one whose request failed.
  std::string url, got = "unset";
  bool finished = false;
  static void Describe(TypeBuilder<Fetcher>&) {}
  Routine Fetch() {
    // The handle is a local of the coroutine, so it lives in the coroutine's frame across the wait
    // and can still be read afterwards.
    HttpRequestRef r = http->Get(url);
    co_await r->Wait();
    got = r->Text();
    finished = true;
  }
};

TEST_F(HttpTest, ARoutineAwaitsTheReplyWhileTheLoopPolls) {
  Engine engine;
  HttpClient http;
  engine.AddSystem(&http);
  auto* f = engine.CreateObject("fetcher")->AddComponent<Fetcher>();
  f->http = &http;
  f->url = server.Url("/text");
  // The client and address must be set before this, because a routine runs at once up to its first
  // wait and Fetch uses both before then.
  f->StartRoutine(f->Fetch());
  for (int frame = 0; frame < 500 && !f->finished; ++frame) {
    engine.RunFrame(100);
    // Simulated frames take almost no real time, so the pause gives the server thread a chance to
    // answer. With up to 500 frames of at least 2 ms, the loop allows about a second before the
    // test fails.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(f->finished);
  EXPECT_EQ(f->got, "hello;world");
}

TEST_F(HttpTest, DestroyingTheClientEndsWhatIsStillRunning) {
  HttpRequestRef r;
  {
    HttpClient http;
    r = http.Get(server.Url("/slow"));
    // One poll lets the client work on the request, then the scope ends long before the 1.5 s
    // reply. The handle declared outside must still read as finished, with empty text, so that
    // nothing waits on it forever.
    http.Poll();
  }
  EXPECT_TRUE(r->Done());
  EXPECT_EQ(r->Text(), "");
}

}  // namespace
}  // namespace md::test
