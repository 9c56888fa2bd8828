#pragma once
// Test fixtures for real HTTPS on loopback: a certificate authority and a
// server certificate made for this run with the openssl program (keys stay in
// a temporary folder and are never committed), a fresh content folder, and the
// content server started in-process on a free port with the authority given
// to the web requests as their extra trusted file.

#include <filesystem>
#include <memory>
#include <string>

#include "tools/content-server/ContentServer.h"

namespace tools::testing {

// A temporary folder removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// One authority and server certificate per test program; a second, unrelated
// authority for the refusal tests.
struct Certificates {
  std::filesystem::path authority;       // ca.pem
  std::filesystem::path serverCert;      // server.pem, signed by the authority, for 127.0.0.1
  std::filesystem::path serverKey;
  std::filesystem::path otherAuthority;  // trusted by no server
  std::filesystem::path otherHostCert;   // signed by the authority, but for another host name
  std::filesystem::path otherHostKey;
  static const Certificates& ForThisRun();
};

void WriteFile(const std::filesystem::path& file, const std::string& bytes);

// A running server on a content folder of its own.
class TestServer {
 public:
  // `otherHost`: serve the certificate made for another host name.
  explicit TestServer(bool otherHost = false);
  ~TestServer();
  ContentServer& server() { return *server_; }
  const std::filesystem::path& root() const { return dir_.path(); }
  std::string Url(const std::string& path) const { return server_->origin() + path; }

 private:
  TempDir dir_;
  std::unique_ptr<ContentServer> server_;
};

}  // namespace tools::testing
