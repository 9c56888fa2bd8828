#include "platform/engine/web/CurlWebBackend.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <stdexcept>

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "platform/engine/Log.h"
#include "platform/engine/web/WebRequest.h"
#include "platform/engine/web/WebTransferSupport.h"

namespace engine {

namespace {

// One transfer in the multi handle; owned by the worker.
struct Running {
  std::shared_ptr<WebTransfer> transfer;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::vector<uint8_t> body;
  std::string statusLine;
  std::string extraAuthorities;  // PEM text of the extra CA file, read when the transfer began
  bool tooLarge = false;
  std::exception_ptr callbackError;  // thrown inside a libcurl callback
  char errorText[CURL_ERROR_SIZE] = {};

  ~Running() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

// libcurl's callbacks are called from C: an exception must not cross them, so
// a failure ends the transfer (returning a short count) and is reported by
// Complete as the transfer's error.
size_t OnBody(char* data, size_t size, size_t count, void* user) noexcept {
  auto& running = *static_cast<Running*>(user);
  size_t bytes = size * count;
  if (running.body.size() + bytes > kMaxWebResponseBytes) {
    running.tooLarge = true;
    return 0;  // ends the transfer
  }
  try {
    running.body.insert(running.body.end(), data, data + bytes);
  } catch (...) {
    running.callbackError = std::current_exception();
    return 0;
  }
  return bytes;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) noexcept {
  auto& running = *static_cast<Running*>(user);
  size_t bytes = size * count;
  // Keep the last status line: after redirects, the final response's.
  if (bytes >= 5 && std::memcmp(data, "HTTP/", 5) == 0) {
    try {
      std::string line(data, bytes);
      while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
      running.statusLine = line;
    } catch (...) {
      running.callbackError = std::current_exception();
      return 0;
    }
  }
  return bytes;
}

int OnProgress(void* user, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t, curl_off_t) noexcept {
  auto& running = *static_cast<Running*>(user);
  running.transfer->receivedBytes = static_cast<uint64_t>(downloaded);
  running.transfer->expectedBytes = static_cast<uint64_t>(downloadTotal);
  return running.transfer->abortRequested ? 1 : 0;
}

// Adds the extra authorities to the store curl has already filled with the
// system's ones, so both are trusted. Peer and host checks stay on.
CURLcode OnSslContext(CURL*, void* sslContext, void* user) noexcept {
  auto& running = *static_cast<Running*>(user);
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
  BIO* bio = BIO_new_mem_buf(running.extraAuthorities.data(), static_cast<int>(running.extraAuthorities.size()));
  int added = 0;
  while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
    X509_STORE_add_cert(store, cert);
    X509_free(cert);
    ++added;
  }
  BIO_free(bio);
  return added > 0 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void Complete(Running& running, int code);
std::unique_ptr<Running> Begin(const std::shared_ptr<WebTransfer>& transfer);

WebTransferOutcome Aborted() {
  WebTransferOutcome outcome;
  outcome.result = WebRequestResult::ConnectionError;
  outcome.error = "Request aborted";
  return outcome;
}

}  // namespace

CurlWebBackend::CurlWebBackend() {
  InitCurlOnce();
  multi_ = curl_multi_init();
  worker_ = std::thread([this] { Run(); });
}

CurlWebBackend::~CurlWebBackend() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  worker_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlWebBackend::Start(std::shared_ptr<WebTransfer> transfer) {
  {
    std::lock_guard lock(mutex_);
    incoming_.push_back(std::move(transfer));
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void CurlWebBackend::Abort(const std::shared_ptr<WebTransfer>&) {
  // The flag is already set; the worker looks at it on every turn.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

// The worker's loop. Each transfer's steps run under RunTransferStep, so a
// throwing step fails only that transfer; anything else that throws in a turn
// is logged and the loop goes on, so no exception ends the thread.
void CurlWebBackend::Run() {
  CURLM* multi = static_cast<CURLM*>(multi_);
  std::map<CURL*, std::unique_ptr<Running>> running;
  while (true) {
    try {
      std::deque<std::shared_ptr<WebTransfer>> incoming;
      bool stopping;
      {
        std::lock_guard lock(mutex_);
        incoming.swap(incoming_);
        stopping = stopping_;
      }
      if (stopping) {
        for (auto& transfer : incoming)
          RunTransferStep(*transfer, WebRequestResult::ConnectionError, [&] { transfer->Finish(Aborted()); });
        for (auto& [easy, entry] : running) {
          curl_multi_remove_handle(multi, easy);
          RunTransferStep(*entry->transfer, WebRequestResult::ConnectionError,
                          [&] { entry->transfer->Finish(Aborted()); });
        }
        return;
      }

      for (auto& transfer : incoming) {
        RunTransferStep(*transfer, WebRequestResult::ConnectionError, [&] {
          auto entry = Begin(transfer);
          if (!entry) return;  // finished already
          CURL* easy = entry->easy;
          running[easy] = std::move(entry);
          if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
            running.erase(easy);
            throw std::runtime_error("libcurl refused the transfer");
          }
        });
      }

      for (auto it = running.begin(); it != running.end();) {
        if (it->second->transfer->abortRequested) {
          curl_multi_remove_handle(multi, it->first);
          it->second->transfer->Finish(Aborted());
          it = running.erase(it);
        } else {
          ++it;
        }
      }

      int stillRunning = 0;
      curl_multi_perform(multi, &stillRunning);
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto it = running.find(message->easy_handle);
        if (it == running.end()) continue;
        CURLcode code = message->data.result;
        curl_multi_remove_handle(multi, it->first);
        Running& done = *it->second;
        RunTransferStep(*done.transfer, WebRequestResult::DataProcessingError, [&] { Complete(done, code); });
        running.erase(it);
      }
    } catch (...) {
      try {
        Logger::Get().Log(LogType::Error, "The network worker's turn failed; it goes on");
        Logger::Get().LogException(std::current_exception());
      } catch (...) {
        std::fputs("The network worker's turn failed\n", stderr);
      }
    }
    curl_multi_poll(multi, nullptr, 0, 100, nullptr);
  }
}

namespace {

// Makes the easy handle of a new transfer, or finishes the transfer at once
// (aborted before it began, a local file, an unreadable authority file) and
// returns null.
std::unique_ptr<Running> Begin(const std::shared_ptr<WebTransfer>& transfer) {
  if (transfer->abortRequested) {
    transfer->Finish(Aborted());
    return nullptr;
  }
  if (auto path = LocalPathOf(transfer->spec().url)) {
    WebTransferOutcome outcome = ReadLocalFile(*path);
    transfer->receivedBytes = outcome.data.size();
    transfer->expectedBytes = outcome.data.size();
    DecodeImageBody(transfer->spec(), outcome);
    transfer->Finish(std::move(outcome));
    return nullptr;
  }
  auto entry = std::make_unique<Running>();
  entry->transfer = transfer;
  const WebTransferSpec& spec = transfer->spec();
  std::filesystem::path extra = WebRequest::ExtraCaFile();
  if (!extra.empty()) {
    std::ifstream in(extra, std::ios::binary);
    entry->extraAuthorities.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) entry->extraAuthorities.clear();
    if (entry->extraAuthorities.empty()) {
      WebTransferOutcome outcome;
      outcome.result = WebRequestResult::ConnectionError;
      outcome.error = "Cannot read the extra certificate authority file " + extra.string();
      transfer->Finish(std::move(outcome));
      return nullptr;
    }
  }

  CURL* easy = curl_easy_init();
  if (!easy) throw std::runtime_error("libcurl cannot make a transfer");
  entry->easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, spec.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // A secure request stays secure: its redirects may only lead to https.
  bool secure = strncasecmp(spec.url.c_str(), "https://", 8) == 0;
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxWebRedirects);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxWebResponseBytes));
  if (spec.timeoutSeconds > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(spec.timeoutSeconds));
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!entry->extraAuthorities.empty()) {
    // A cached store would keep one run's authority for the next; build it
    // afresh for every connection instead.
    curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, OnSslContext);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, entry.get());
  }
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, entry->errorText);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, entry.get());
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, entry.get());
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, entry.get());

  bool hasExpect = false;
  for (auto& [name, value] : spec.headers) {
    // "Name;" is how curl sends a header with an empty value; "Name:" would remove it.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    entry->headers = curl_slist_append(entry->headers, line.c_str());
    if (strcasecmp(name.c_str(), "Expect") == 0) hasExpect = true;
  }
  if (spec.method == "POST") {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(spec.body.size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, spec.body.c_str());
    // No "Expect: 100-continue" round trip unless the caller asks for one.
    if (!hasExpect) entry->headers = curl_slist_append(entry->headers, "Expect:");
  }
  if (entry->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, entry->headers);
  return entry;
}

void Complete(Running& running, int code) {
  WebTransferOutcome outcome;
  long status = 0;
  curl_easy_getinfo(running.easy, CURLINFO_RESPONSE_CODE, &status);
  outcome.responseCode = status;
  if (running.transfer->abortRequested) {
    running.transfer->Finish(Aborted());
    return;
  }
  if (code == CURLE_OK) {
    outcome.data = std::move(running.body);
    if (status >= 400) {
      outcome.result = WebRequestResult::ProtocolError;
      outcome.error = running.statusLine.empty() ? "HTTP " + std::to_string(status) : running.statusLine;
    } else {
      outcome.result = WebRequestResult::Success;
      running.transfer->receivedBytes = outcome.data.size();
      if (running.transfer->expectedBytes == 0) running.transfer->expectedBytes = outcome.data.size();
      DecodeImageBody(running.transfer->spec(), outcome);
    }
  } else {
    outcome.result = WebRequestResult::ConnectionError;
    if (running.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      outcome.error = "Response body larger than 64 MiB";
    } else if (running.callbackError) {
      outcome.error = "The response could not be received: " + DescribeException(running.callbackError);
    } else if (running.errorText[0] != '\0') {
      outcome.error = running.errorText;
    } else {
      outcome.error = curl_easy_strerror(static_cast<CURLcode>(code));
    }
  }
  running.transfer->Finish(std::move(outcome));
}

}  // namespace

}  // namespace engine
