/*
 * Accepts TLS connections on a loopback port, reads one request from each, records it, and answers
 * from a scripted step or through an internal cpp-httplib server that reads the content folder.
 * The accept thread starts one thread per connection and later joins those that report themselves
 * finished. mutex_ guards the scripts, counts, records and untrusted-certificate counter, while
 * connectionsMutex_ guards the connection threads and open descriptors. The front port must be
 * bound before the folder object is made, because the origin contains that port. Shutdown ends the
 * accept loop first, then the connections, and last the backend they may still be calling.
 */
#include "tools/content-server/ContentServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "tools/content-server/ContentFolder.h"

namespace tools {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// Tested before each further read, so a head may pass it by up to one 16 KiB read and still be
// accepted if it ends within that read.
constexpr std::size_t kMaxHead = 64 * 1024;
constexpr std::size_t kMaxBody = 1024 * 1024;
// The handshake gets this span as a whole. After it, each successful read or write starts the span
// again, so a slow but steady client is not cut off.
constexpr auto kIdleLimit = std::chrono::seconds(10);
// Must stay lower case: the forwarding filter compares it with lower-cased header names.
constexpr const char* kFrontHeader = "x-brindlemere-front";

// Reports the oldest queued error and drops the rest, so a later failure does not show a leftover
// message.
std::string OpenSslError() {
  unsigned long code = ERR_get_error();
  if (code == 0) return "unknown TLS error";
  char text[256];
  ERR_error_string_n(code, text, sizeof text);
  ERR_clear_error();
  return text;
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char above 127 can have.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Trim(const std::string& text) {
  std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  std::size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

// A script may use a status that is not in this table; it then gets the neutral word "Status" next
// to its number.
const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

// Content-Length is taken from the whole body here, so an answer that is cut short later still
// announces its full size.
std::string Response(int status, const std::string& contentType, const std::string& body,
                     const std::vector<std::pair<std::string, std::string>>& headers = {}) {
  std::string out = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
  out += "Content-Type: " + contentType + "\r\n";
  for (auto& [name, value] : headers) out += name + ": " + value + "\r\n";
  out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  out += "Connection: close\r\n\r\n";
  return out + body;
}

// A self-signed certificate for 127.0.0.1 that chains to nothing: tests use it
// to check that clients refuse a server they cannot verify.
std::pair<X509*, EVP_PKEY*> MakeUntrustedCertificate() {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  if (!key) throw std::runtime_error("cannot make a key: " + OpenSslError());
  X509* cert = X509_new();
  // The version field counts from zero, so 2 means X.509 v3, the version that allows the extension
  // added below.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  // Valid from one minute ago, which tolerates slightly different clocks, until one day (86400
  // seconds) after start-up.
  X509_gmtime_adj(X509_getm_notBefore(cert), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("untrusted test server"), -1,
                             -1, 0);
  X509_set_issuer_name(cert, name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  // With the address and host name in place, a client's refusal comes from the missing trust and
  // not from a name mismatch.
  if (X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name,
                                                "IP:127.0.0.1,DNS:localhost")) {
    X509_add_ext(cert, san, -1);
    // X509_add_ext stores a copy, so this one is still ours to free.
    X509_EXTENSION_free(san);
  }
  // Signing comes last because the signature covers all the fields and extensions set above.
  if (!X509_sign(cert, key, EVP_sha256())) {
    X509_free(cert);
    EVP_PKEY_free(key);
    throw std::runtime_error("cannot sign a certificate: " + OpenSslError());
  }
  // The caller owns both objects and must free them.
  return {cert, key};
}

// Writes everything, waiting out a full socket buffer.
bool SslWriteAll(SSL* ssl, const char* data, std::size_t size, const std::atomic<bool>& stopping) {
  auto deadline = Clock::now() + kIdleLimit;
  while (size > 0) {
    // One TLS record holds at most 16 KiB of data. 40000 bytes go out as 16384, 16384 and 7232.
    int chunk = static_cast<int>(std::min<std::size_t>(size, 16 * 1024));
    int n = SSL_write(ssl, data, chunk);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
      deadline = Clock::now() + kIdleLimit;
      continue;
    }
    // The socket's send time-out turns a full buffer into WANT_WRITE, so the loop gets to look at
    // `stopping` and the deadline. Data and size are left unchanged, since OpenSSL expects a retry
    // with the same arguments.
    int error = SSL_get_error(ssl, n);
    if ((error != SSL_ERROR_WANT_WRITE && error != SSL_ERROR_WANT_READ) || stopping ||
        Clock::now() > deadline)
      return false;
  }
  return true;
}

}  // namespace

struct ContentServer::Tls {
  SSL_CTX* trusted = nullptr;
  SSL_CTX* untrusted = nullptr;
  // Also runs when the ContentServer constructor throws half way; SSL_CTX_free accepts the null
  // pointers left then.
  ~Tls() {
    SSL_CTX_free(trusted);
    SSL_CTX_free(untrusted);
  }
};

// The cpp-httplib server behind the front, on its own loopback port. It only
// answers requests that carry the front's per-run token.
struct ContentServer::Backend {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  // Set before the listening thread starts, so the handler never finds it null.
  std::unique_ptr<ContentFolder> folder;
};

// When this throws, the destructor does not run, so the failure branches after the socket is
// opened close it themselves. Both threads start at the very end, once everything they read is in
// place.
ContentServer::ContentServer(ContentServerOptions options) : options_(std::move(options)) {
  if (!fs::is_directory(options_.root))
    throw std::runtime_error("content folder not found: " + options_.root.string());

  tls_ = std::make_unique<Tls>();
  tls_->trusted = SSL_CTX_new(TLS_server_method());
  if (SSL_CTX_use_certificate_chain_file(tls_->trusted, options_.certFile.c_str()) != 1)
    throw std::runtime_error("cannot load certificate " + options_.certFile.string() + ": " +
                             OpenSslError());
  // The second call catches a key that is readable but does not belong to the certificate.
  if (SSL_CTX_use_PrivateKey_file(tls_->trusted, options_.keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_check_private_key(tls_->trusted) != 1)
    throw std::runtime_error("cannot load key " + options_.keyFile.string() + ": " +
                             OpenSslError());
  auto [cert, key] = MakeUntrustedCertificate();
  tls_->untrusted = SSL_CTX_new(TLS_server_method());
  SSL_CTX_use_certificate(tls_->untrusted, cert);
  SSL_CTX_use_PrivateKey(tls_->untrusted, key);
  // The context took its own references, so ours are released here.
  X509_free(cert);
  EVP_PKEY_free(key);

  std::random_device random;
  for (int i = 0; i < 4; ++i) frontToken_ += std::to_string(random());

  // Loaded before any thread exists, so the very first request already meets its scripted step.
  if (!options_.scriptFile.empty()) LoadScript(options_.scriptFile);

  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int yes = 1;
  // Lets a restarted server bind the same port while old connections are still in TIME_WAIT.
  setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(options_.port));
  if (bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listenFd_, 64) != 0) {
    // The text is fetched before close, which may overwrite errno.
    std::string reason = std::strerror(errno);
    close(listenFd_);
    throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(options_.port) + ": " +
                             reason);
  }
  // With port 0 the kernel picks a free port, and getsockname tells which one.
  socklen_t length = sizeof address;
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);

  backend_ = std::make_unique<Backend>();
  backend_->folder = std::make_unique<ContentFolder>(options_.root, origin());
  auto handler = [this](const httplib::Request& request, httplib::Response& response) {
    if (request.get_header_value(kFrontHeader) != frontToken_) {
      response.status = 403;
      response.set_content("forbidden\n", "text/plain");
      return;
    }
    // Splits the raw target instead of using cpp-httplib's decoded path, because Answer expects
    // undecoded text. "/a?b=1" gives "/a" and "b=1"; without a "?" the whole target is the path
    // and the query stays empty.
    std::string path = request.target.substr(0, request.target.find('?'));
    std::string query;
    if (auto at = request.target.find('?'); at != std::string::npos) query = request.target.substr(at + 1);
    ContentAnswer answer;
    try {
      answer = backend_->folder->Answer(request.method, path, query);
    } catch (const std::exception& e) {
      answer = ContentAnswer{500, "text/plain", std::string("content folder error: ") + e.what() + "\n"};
    }
    response.status = answer.status;
    response.set_content(answer.body, answer.contentType);
  };
  backend_->server.Get(".*", handler);
  backend_->server.Post(".*", handler);
  // Binding apart from listening makes the port known before the thread starts, so Forward can
  // connect to it.
  backend_->port = backend_->server.bind_to_any_port("127.0.0.1");
  if (backend_->port <= 0) {
    close(listenFd_);
    throw std::runtime_error("cannot bind the internal content port");
  }
  backend_->thread = std::thread([this] { backend_->server.listen_after_bind(); });
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

ContentServer::~ContentServer() { Stop(); }

std::string ContentServer::origin() const { return "https://127.0.0.1:" + std::to_string(port_); }

// The exchange lets one call do the work; the destructor's call after an explicit Stop returns at
// once.
void ContentServer::Stop() {
  if (stopping_.exchange(true)) return;
  {
    // stopping_ is set without this lock, so a delay could have tested it just before and not yet
    // be asleep. Taking the lock first means the waiter either sees the flag or is already waiting
    // and gets the signal.
    std::lock_guard lock(mutex_);
    stopSignal_.notify_all();
  }
  // Joined before the map is emptied, so no connection can be added behind our back.
  if (acceptThread_.joinable()) acceptThread_.join();
  std::map<int, std::thread> connections;
  {
    std::lock_guard lock(connectionsMutex_);
    // Only shuts the sockets down, which wakes blocked reads and writes. Each connection thread
    // still closes its own descriptor.
    for (int fd : openFds_) shutdown(fd, SHUT_RDWR);
    // The threads are moved out and joined without the lock, because each needs that lock to
    // finish.
    connections.swap(connections_);
  }
  for (auto& [id, thread] : connections) thread.join();
  if (listenFd_ >= 0) close(listenFd_);
  listenFd_ = -1;
  if (backend_) {
    backend_->server.stop();
    if (backend_->thread.joinable()) backend_->thread.join();
  }
}

void ContentServer::Script(const std::string& path, std::vector<ScriptStep> steps) {
  std::lock_guard lock(mutex_);
  for (auto& step : steps) scripts_[path].push_back(std::move(step));
}

// Sets the number and does not add to it: a second call replaces what was left of the first.
void ContentServer::ServeUntrustedCertificate(int connections) {
  std::lock_guard lock(mutex_);
  untrustedLeft_ = connections;
}

// The steps {"status": 500} and {"delayMs": 200} for one path give a 500 first, then the folder's
// answer after 200 ms, then the plain folder's answer again.
void ContentServer::LoadScript(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read script " + file.string());
  json script = json::parse(in);
  const json routes = script.contains("routes") ? script.at("routes") : json::object();
  for (auto& [path, steps] : routes.items()) {
    std::vector<ScriptStep> parsed;
    for (auto& step : steps) {
      ScriptStep s;
      s.status = step.value("status", 0);
      s.delayMs = step.value("delayMs", 0);
      s.truncateAfter = step.value("truncateAfter", -1LL);
      // An empty string counts as a body and gives an empty answer, while a missing key leaves the
      // optional unset.
      if (step.contains("body")) s.body = step.at("body").get<std::string>();
      s.contentType = step.value("contentType", std::string("text/plain"));
      if (step.contains("headers"))
        for (auto& [name, value] : step.at("headers").items()) s.headers.emplace_back(name, value.get<std::string>());
      parsed.push_back(std::move(s));
    }
    Script(path, std::move(parsed));
  }
  if (script.contains("untrustedCertificate"))
    ServeUntrustedCertificate(script.at("untrustedCertificate").get<int>());
}

std::vector<RequestRecord> ContentServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

int ContentServer::CountFor(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = counts_.find(path);
  return it == counts_.end() ? 0 : it->second;
}

// sequence_ runs on, so later records keep rising numbers. Clearing the counts also restarts the
// limit per path; scripts stay as they are.
void ContentServer::ClearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
  counts_.clear();
}

void ContentServer::AcceptLoop() {
  while (!stopping_) {
    pollfd waiting{listenFd_, POLLIN, 0};
    // The 100 ms limit bounds how long Stop waits for this loop, and lets finished threads be
    // joined when no client connects.
    int ready = poll(&waiting, 1, 100);
    {
      // Threads of finished connections are joined here, so a long development
      // session does not pile them up.
      std::lock_guard lock(connectionsMutex_);
      for (int id : finished_) {
        auto it = connections_.find(id);
        if (it != connections_.end()) {
          // Joining under the lock cannot block for long: the thread added its id as its last step
          // while holding this lock, so it needs the lock no more.
          it->second.join();
          connections_.erase(it);
        }
      }
      finished_.clear();
    }
    if (ready <= 0) continue;
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard lock(connectionsMutex_);
    if (stopping_) {
      close(fd);
      break;
    }
    int id = nextConnection_++;
    openFds_.insert(fd);
    // The lock is held until the thread is in the map, so even a very short connection cannot
    // report itself finished before its entry exists.
    connections_[id] = std::thread([this, fd, id] {
      ServeConnection(fd);
      // Erasing and closing under one lock keeps Stop from shutting down a number that the system
      // has already given to another socket.
      std::lock_guard done(connectionsMutex_);
      openFds_.erase(fd);
      close(fd);
      finished_.push_back(id);
    });
  }
}

// Numbering, storing and logging under one lock keeps the sequence, the list and the log in the
// same order. The number is given once the whole request has been read, not when the connection
// opens.
void ContentServer::Record(RequestRecord& record) {
  std::lock_guard lock(mutex_);
  record.sequence = ++sequence_;
  ++counts_[record.path];
  requests_.push_back(record);
  if (!options_.logFile.empty()) {
    json headers = json::array();
    // Pairs in an array keep the order and repeated names, which a JSON object would lose.
    for (auto& [name, value] : record.headers) headers.push_back({name, value});
    json line = {{"sequence", record.sequence}, {"method", record.method},
                 {"path", record.path},         {"query", record.query},
                 {"headers", headers},          {"bodyBytes", record.body.size()}};
    std::ofstream out(options_.logFile, std::ios::app);
    out << line.dump() << "\n";
  }
}

// Takes the step out of the queue, so two simultaneous requests never share one. A used-up queue
// counts the same as no script.
std::optional<ScriptStep> ContentServer::NextStep(const std::string& path) {
  std::lock_guard lock(mutex_);
  auto it = scripts_.find(path);
  if (it == scripts_.end() || it->second.empty()) return std::nullopt;
  ScriptStep step = std::move(it->second.front());
  it->second.pop_front();
  return step;
}

// True when the full delay has passed, false when Stop cut it short. The wait releases mutex_, so
// other requests go on meanwhile.
bool ContentServer::WaitDelay(int ms) {
  std::unique_lock lock(mutex_);
  return !stopSignal_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_.load(); });
}

// Reads until the backend closes the connection, which relies on the "Connection: close" in
// `head`. A failed connection or an empty reply becomes a 502.
std::string ContentServer::Forward(const std::string& head, const std::string& body) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(backend_->port));
  std::string reply;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    std::string request = head + body;
    const char* data = request.data();
    std::size_t left = request.size();
    while (left > 0) {
      // MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE could end the
      // process. send may take only part, hence the loop.
      ssize_t n = send(fd, data, left, MSG_NOSIGNAL);
      if (n <= 0) break;
      data += n;
      left -= static_cast<std::size_t>(n);
    }
    char buffer[64 * 1024];
    while (true) {
      ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      reply.append(buffer, static_cast<std::size_t>(n));
    }
  }
  close(fd);
  if (reply.empty()) return Response(502, "text/plain", "content backend did not answer\n");
  return reply;
}

// Returns without an answer when the handshake fails, the client goes away or Stop begins.
// SSL_set_fd does not take ownership, so `fd` is closed by the thread that called this.
void ContentServer::ServeConnection(int fd) {
  // Short socket time-outs keep every blocking call responsive to Stop.
  timeval tick{0, 200 * 1000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tick, sizeof tick);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tick, sizeof tick);

  SSL_CTX* ctx = tls_->trusted;
  {
    std::lock_guard lock(mutex_);
    // Counted per accepted connection before its handshake, so a client that refuses the
    // certificate has used one up.
    if (untrustedLeft_ > 0) {
      --untrustedLeft_;
      ctx = tls_->untrusted;
    }
  }
  std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(ctx), SSL_free);
  SSL_set_fd(ssl.get(), fd);
  auto deadline = Clock::now() + kIdleLimit;
  while (true) {
    int n = SSL_accept(ssl.get());
    if (n == 1) break;
    int error = SSL_get_error(ssl.get(), n);
    if ((error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) || stopping_ ||
        Clock::now() > deadline) {
      ERR_clear_error();
      return;
    }
  }

  // One request per connection: every answer says "Connection: close".
  std::string received;
  std::size_t headEnd = std::string::npos;
  // Serves both the head and the body. False means the peer closed, an error, Stop, or ten seconds
  // without data; a mere 200 ms socket time-out goes round again.
  auto readMore = [&]() {
    char buffer[16 * 1024];
    while (true) {
      int n = SSL_read(ssl.get(), buffer, sizeof buffer);
      if (n > 0) {
        received.append(buffer, static_cast<std::size_t>(n));
        deadline = Clock::now() + kIdleLimit;
        return true;
      }
      int error = SSL_get_error(ssl.get(), n);
      if ((error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) || stopping_ ||
          Clock::now() > deadline) {
        ERR_clear_error();
        return false;
      }
    }
  };
  auto reply = [&](const std::string& bytes) {
    SslWriteAll(ssl.get(), bytes.data(), bytes.size(), stopping_);
    // Sends close_notify, which marks the answer as complete; the truncated case below leaves it
    // out.
    SSL_shutdown(ssl.get());
  };

  while ((headEnd = received.find("\r\n\r\n")) == std::string::npos) {
    if (received.size() > kMaxHead) return reply(Response(431, "text/plain", "head too large\n"));
    if (!readMore()) return;
  }

  RequestRecord record;
  std::string head = received.substr(0, headEnd);
  std::size_t lineEnd = head.find("\r\n");
  std::string requestLine = head.substr(0, lineEnd);
  // First and last space: "GET /a b HTTP/1.1" has them at 3 and 8, so the target is the four
  // characters "/a b". A line with a single space gives equal positions and a 400.
  std::size_t sp1 = requestLine.find(' ');
  std::size_t sp2 = requestLine.rfind(' ');
  if (sp1 == std::string::npos || sp2 == sp1) return reply(Response(400, "text/plain", "bad request line\n"));
  record.method = requestLine.substr(0, sp1);
  record.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
  std::size_t question = record.target.find('?');
  record.path = record.target.substr(0, question);
  if (question != std::string::npos) record.query = record.target.substr(question + 1);

  long long contentLength = 0;
  bool chunked = false;
  std::size_t at = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
  while (at < head.size()) {
    std::size_t end = head.find("\r\n", at);
    if (end == std::string::npos) end = head.size();
    std::string line = head.substr(at, end - at);
    at = end + 2;
    std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    std::string value = Trim(line.substr(colon + 1));
    // Used for comparing only; the record keeps the name as the client spelled it.
    std::string lower = Lower(name);
    if (lower == "content-length") contentLength = std::atoll(value.c_str());
    if (lower == "transfer-encoding") chunked = true;
    record.headers.emplace_back(name, value);
  }
  // The body is read by its length, so any Transfer-Encoding is refused. This and the size check
  // come before Record, so such requests appear neither in the list nor in the counts.
  if (chunked) return reply(Response(411, "text/plain", "send a Content-Length\n"));
  if (contentLength < 0 || static_cast<std::size_t>(contentLength) > kMaxBody)
    return reply(Response(413, "text/plain", "body too large\n"));
  // The 4 skips the blank line: with headEnd 100 and a length of 10, reading goes on until 114
  // bytes are there.
  while (received.size() - (headEnd + 4) < static_cast<std::size_t>(contentLength)) {
    if (!readMore()) return;
  }
  record.body = received.substr(headEnd + 4, static_cast<std::size_t>(contentLength));

  Record(record);
  // The count includes this request, so number 1000 is answered and number 1001 refused. A refused
  // request is still on record but uses no scripted step.
  if (CountFor(record.path) > kMaxRequestsPerPath)
    return reply(Response(503, "text/plain", "too many requests for this path\n"));

  std::optional<ScriptStep> step = NextStep(record.path);
  if (step && step->delayMs > 0 && !WaitDelay(step->delayMs)) return;

  std::string answer;
  // A step with only a delay or a truncation still gets the folder's answer. A body without a
  // status means 200, and a status without a body sends a line such as "scripted 404".
  if (step && (step->status != 0 || step->body)) {
    int status = step->status != 0 ? step->status : 200;
    answer = Response(status, step->contentType,
                      step->body ? *step->body : "scripted " + std::to_string(status) + "\n", step->headers);
  } else {
    // The backend sees the request as sent, minus what would make it keep the
    // connection or compress, plus the token that proves it came through here.
    std::string forwarded = requestLine + "\r\n";
    for (auto& [name, value] : record.headers) {
      std::string lower = Lower(name);
      // A copy of the front's header sent by the client is dropped, so the handler compares only
      // the one added below.
      if (lower == "connection" || lower == "keep-alive" || lower == "accept-encoding" ||
          lower == kFrontHeader)
        continue;
      forwarded += name + ": " + value + "\r\n";
    }
    forwarded += std::string(kFrontHeader) + ": " + frontToken_ + "\r\nConnection: close\r\n\r\n";
    answer = Forward(forwarded, record.body);
  }

  if (step && step->truncateAfter >= 0) {
    std::size_t bodyStart = answer.find("\r\n\r\n");
    bodyStart = bodyStart == std::string::npos ? answer.size() : bodyStart + 4;
    // With the body starting at byte 120 and truncateAfter 10, 130 bytes go out. 0 sends the head
    // alone, and a value beyond the body sends everything.
    std::size_t keep = std::min(answer.size(), bodyStart + static_cast<std::size_t>(step->truncateAfter));
    // No close_notify: the client sees the connection drop mid-body.
    SslWriteAll(ssl.get(), answer.data(), keep, stopping_);
    return;
  }
  reply(answer);
}

}  // namespace tools
