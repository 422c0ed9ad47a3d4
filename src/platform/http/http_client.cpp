/*
 * Runs transfers on one curl multi handle and turns their outcomes into HttpRequest state. Start
 * sets a request up and puts it in active_; Poll moves the bytes, which OnData gathers in body_,
 * and passes each ended transfer to Finish and then Release. While curl holds raw pointers into a
 * request, active_ holds a reference to it, so a request leaves active_ only after its handle has
 * left the multi handle. Errors while starting or finishing go through Fail, which leaves the
 * request done with a reason and no body.
 */
#include "platform/http/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>

#include "platform/engine/log.h"

namespace md {
namespace {

void GlobalInit() {
  // EncodeForm is static and may run before any client exists, so it and the constructor both come
  // here; the flag lets curl's global set-up run once.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool HasWebScheme(std::string_view url) {
  auto starts = [&](std::string_view p) {
    if (url.size() <= p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  return starts("http://") || starts("https://");
}

// Addresses in logs lose their query: forms and links may carry ids or tokens.
std::string ForLog(std::string_view url) {
  // Without a query the search gives npos, the largest size_t, so the minimum falls back to 200
  // characters.
  return std::string(url.substr(0, std::min(url.find_first_of("?#"), size_t{200})));
}

}  // namespace

// The size is checked before the append, so body_ never passes cap_. With a cap of 100 and 90
// bytes held, a chunk of 11 is refused whole; overCap_ then lets Finish give the real reason
// instead of curl's write error.
size_t HttpClient::OnData(char* data, size_t size, size_t count, void* user) {
  auto* r = static_cast<HttpRequest*>(user);
  size_t n = size * count;
  if (r->body_.size() + n > r->cap_) {
    r->overCap_ = true;
    return 0;  // makes curl stop the transfer with a write error
  }
  r->body_.append(data, n);
  return n;
}

// The bytes are copied from body_ on the first call after success and kept, so later calls return
// the same vector. Before that the shared empty vector is returned and nothing is cached.
const std::vector<uint8_t>& HttpRequest::Bytes() const {
  if (!ok_) return emptyBytes_;
  if (!bytesMade_) {
    bytes_.assign(body_.begin(), body_.end());
    bytesMade_ = true;
  }
  return bytes_;
}

HttpClient::HttpClient(HttpOptions options) : options_(options) {
  GlobalInit();
  multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
  // Each easy handle leaves the multi handle before it is cleaned up, and the multi handle goes
  // last, as curl requires. Callers may still hold these requests, so they are marked done and a
  // routine waiting on one can go on.
  for (const HttpRequestRef& r : active_) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(r->easy_));
    Release(*r);
    r->done_ = true;
    r->error_ = "cancelled";
  }
  active_.clear();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::string HttpClient::EncodeForm(const HttpForm& fields) {
  GlobalInit();
  std::string out;
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out += '&';
    char* n = curl_easy_escape(nullptr, name.data(), static_cast<int>(name.size()));
    char* v = curl_easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
    // curl_easy_escape returns null when it fails; that name or value is then left empty. Both
    // results are curl's memory and must go back through curl_free.
    out += n ? n : "";
    out += '=';
    out += v ? v : "";
    curl_free(n);
    curl_free(v);
  }
  return out;
}

HttpRequestRef HttpClient::Get(std::string_view url) {
  return Start(url, false, {});
}

// The minimum means a caller can lower the client's cap but not raise it. The lower cap is
// enforced by OnData, because Start has already given curl the client-wide limit.
HttpRequestRef HttpClient::Get(std::string_view url, size_t maxReplyBytes) {
  HttpRequestRef r = Start(url, false, {});
  // No byte has arrived yet: transfers move only when the client is polled.
  r->cap_ = std::min(r->cap_, maxReplyBytes);
  return r;
}

HttpRequestRef HttpClient::Get(std::string_view url, const HttpHeaders& headers,
                               size_t maxReplyBytes) {
  HttpRequestRef r = Start(url, false, {}, headers);
  r->cap_ = std::min(r->cap_, maxReplyBytes);
  return r;
}

HttpRequestRef HttpClient::Post(std::string_view url, const HttpForm& fields) {
  return Start(url, true, EncodeForm(fields));
}

HttpRequestRef HttpClient::Post(std::string_view url, const HttpForm& fields,
                                const HttpHeaders& headers) {
  return Start(url, true, EncodeForm(fields), headers);
}

// The easy handle goes first because it still points at the header list. Both pointers are then
// cleared, so a second call does nothing.
void HttpClient::Release(HttpRequest& r) {
  curl_easy_cleanup(static_cast<CURL*>(r.easy_));
  r.easy_ = nullptr;
  curl_slist_free_all(static_cast<curl_slist*>(r.headers_));
  r.headers_ = nullptr;
}

// Returns a request even when nothing could be started: it is then already done, carries its error
// and is not in active_, so callers handle it like any failed reply.
HttpRequestRef HttpClient::Start(std::string_view url, bool post, std::string body,
                                 const HttpHeaders& headers) {
  auto r = std::make_shared<HttpRequest>();
  // A weak reference, since a shared one would keep the request alive for ever. Wait locks it so
  // that the waiting condition holds the request.
  r->self_ = r;
  r->url_ = std::string(url);
  r->isPost_ = post;
  r->postBody_ = std::move(body);
  r->cap_ = options_.maxReplyBytes;
  if (!HasWebScheme(url)) {
    Fail(*r, "only http and https addresses are fetched");
    return r;
  }
  CURL* easy = curl_easy_init();
  if (!easy || !multi_) {
    if (easy) curl_easy_cleanup(easy);
    Fail(*r, "the transfer library could not start a request");
    return r;
  }
  r->easy_ = easy;
  curl_easy_setopt(easy, CURLOPT_URL, r->url_.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(options_.maxRedirects));
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(options_.connectTimeoutSeconds * 1000));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                   static_cast<long>(options_.totalTimeoutSeconds * 1000));
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(options_.maxReplyBytes));
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "metro-dash");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnData);
  // OnData and Poll get the request back from these raw pointers; they stay good because active_
  // holds the request until its transfer has ended.
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, r.get());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, r.get());
  for (const std::string& h : headers) {
    // A line break would start a header of its own.
    if (h.find_first_of("\r\n") != std::string::npos) continue;
    // A failed append returns null and leaves the old list intact, so headers_ is replaced only on
    // success; otherwise the earlier headers would be lost.
    curl_slist* list = curl_slist_append(static_cast<curl_slist*>(r->headers_), h.c_str());
    if (list) r->headers_ = list;
  }
  if (r->headers_) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, r->headers_);
  if (post) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // curl does not copy this body, so it lives in the request for as long as the transfer runs.
    // The size is given separately, so curl need not look for a terminating null.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r->postBody_.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(r->postBody_.size()));
  }
  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
    Release(*r);
    Fail(*r, "the transfer library refused the request");
    return r;
  }
  active_.push_back(r);
  return r;
}

void HttpClient::Poll() {
  if (!multi_ || active_.empty()) return;
  auto* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(multi, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    // The message does not survive curl_multi_remove_handle, so the handle and the result are read
    // out first.
    CURL* easy = msg->easy_handle;
    HttpRequest* raw = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &raw);
    int code = static_cast<int>(msg->data.result);
    curl_multi_remove_handle(multi, easy);
    auto it = std::find_if(active_.begin(), active_.end(),
                           [&](const HttpRequestRef& r) { return r.get() == raw; });
    if (it == active_.end()) {
      curl_easy_cleanup(easy);
      continue;
    }
    // This copy keeps the request alive once it is erased from active_, as the caller may have
    // dropped its own handle.
    HttpRequestRef r = *it;
    active_.erase(it);
    // Finish reads the status from the easy handle, so it must come before Release.
    Finish(*r, code);
    Release(*r);
  }
}

void HttpClient::RunUntilIdle(double seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!active_.empty() && std::chrono::steady_clock::now() < until) {
    Poll();
    if (active_.empty()) break;
    int fds = 0;
    // Sleeps until a socket has something to do, at most 20 ms, so the deadline is checked again
    // soon. Requests still running at the deadline stay in active_.
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, 20, &fds);
  }
}

void HttpClient::Finish(HttpRequest& r, int curlCode) {
  long status = 0;
  curl_easy_getinfo(static_cast<CURL*>(r.easy_), CURLINFO_RESPONSE_CODE, &status);
  r.status_ = static_cast<int>(status);
  if (curlCode != CURLE_OK) {
    std::string why = r.overCap_ || curlCode == CURLE_FILESIZE_EXCEEDED
                          ? "reply larger than " + std::to_string(r.cap_) + " bytes"
                          : curl_easy_strerror(static_cast<CURLcode>(curlCode));
    Fail(r, why);
    return;
  }
  // The transfer itself worked here, so a 404 counts as a failure but leaves 404 readable in
  // status_; its body is dropped by Fail.
  if (status < 200 || status >= 300) {
    Fail(r, "server answered " + std::to_string(status));
    return;
  }
  r.ok_ = true;
  r.done_ = true;
}

void HttpClient::Fail(HttpRequest& r, std::string why) {
  r.ok_ = false;
  r.done_ = true;
  r.body_.clear();
  r.error_ = std::move(why);
  // Once per address and reason: a server that is down would otherwise fill
  // the log every time a page asks again.
  std::string where = ForLog(r.url_);
  LogOnce(LogLevel::kWarning, "http|" + where + "|" + r.error_,
          "http: " + std::string(r.isPost_ ? "POST " : "GET ") + where + " failed: " + r.error_);
}

}  // namespace md
