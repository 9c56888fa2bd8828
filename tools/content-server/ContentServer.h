#pragma once
// The local content server used in development and by every network test. It
// serves a content folder (see ContentFolder and the README) over HTTPS on
// 127.0.0.1 only.
//
// Two layers: a TLS front of our own accepts the connection, reads the request
// head as it arrived (headers in order, raw target), records it and applies the
// test scripts (status sequences, delays, truncated bodies, a certificate no one
// trusts); everything it does not answer itself it hands to a cpp-httplib
// server on an internal loopback port, which answers from the folder. The front
// exists because cpp-httplib keeps headers in a sorted map, and tests must see
// the order a client sent them in.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tools {

// One scripted answer for a path; steps are used in order, then the path is
// answered normally again.
struct ScriptStep {
  int status = 0;                     // 0: the folder's own answer (or 200 with `body`)
  int delayMs = 0;                    // wait before the answer's headers
  long long truncateAfter = -1;       // close after this many body bytes; Content-Length stays whole
  std::optional<std::string> body = std::nullopt;  // replaces the body
  std::string contentType = "text/plain";
  std::vector<std::pair<std::string, std::string>> headers = {};  // added to a scripted answer (a redirect's Location)
};

struct RequestRecord {
  int64_t sequence = 0;               // 1, 2, … in arrival order over the whole server
  std::string method;
  std::string target;                 // raw request-target
  std::string path;                   // target before the first "?"
  std::string query;                  // target after the first "?", raw
  std::vector<std::pair<std::string, std::string>> headers;  // as sent, in order
  std::string body;
};

struct ContentServerOptions {
  std::filesystem::path root;
  int port = 0;  // 0: an ephemeral port, read back with port()
  std::filesystem::path certFile;
  std::filesystem::path keyFile;
  std::filesystem::path scriptFile;  // optional test script (JSON, see README)
  std::filesystem::path logFile;     // optional JSON-lines request log
};

class ContentServer {
 public:
  // Loads the certificate, binds 127.0.0.1 and starts serving; throws
  // std::runtime_error with a readable reason when any of that fails.
  explicit ContentServer(ContentServerOptions options);
  ~ContentServer();
  ContentServer(const ContentServer&) = delete;
  ContentServer& operator=(const ContentServer&) = delete;

  int port() const { return port_; }
  // "https://127.0.0.1:{port}"
  std::string origin() const;

  // Appends steps to the script of `path` (the raw path, without the query).
  void Script(const std::string& path, std::vector<ScriptStep> steps);
  // The next `connections` TLS handshakes present a self-signed certificate
  // made at start-up, which no client trusts.
  void ServeUntrustedCertificate(int connections);
  void LoadScript(const std::filesystem::path& file);

  std::vector<RequestRecord> Requests() const;
  int CountFor(const std::string& path) const;
  void ClearRequests();

  // Stops accepting, ends open connections and delays, joins every thread.
  void Stop();

  // Answers per path before the server refuses with 503: a client that repeats
  // a failing request at frame rate shows up as a failed test, not a hang.
  static constexpr int kMaxRequestsPerPath = 1000;

 private:
  struct Tls;
  void AcceptLoop();
  void ServeConnection(int fd);
  void Record(RequestRecord& record);
  std::optional<ScriptStep> NextStep(const std::string& path);
  bool WaitDelay(int ms);
  std::string Forward(const std::string& head, const std::string& body);

  ContentServerOptions options_;
  std::unique_ptr<Tls> tls_;
  int listenFd_ = -1;
  int port_ = 0;
  std::string frontToken_;

  struct Backend;
  std::unique_ptr<Backend> backend_;

  std::atomic<bool> stopping_{false};
  std::thread acceptThread_;
  std::mutex connectionsMutex_;
  std::map<int, std::thread> connections_;  // by connection number
  std::vector<int> finished_;
  std::set<int> openFds_;
  int nextConnection_ = 1;

  mutable std::mutex mutex_;
  std::condition_variable stopSignal_;
  std::map<std::string, std::deque<ScriptStep>> scripts_;
  int untrustedLeft_ = 0;
  std::vector<RequestRecord> requests_;
  std::map<std::string, int> counts_;
  int64_t sequence_ = 0;
};

}  // namespace tools
