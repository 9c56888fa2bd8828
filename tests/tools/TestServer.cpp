/*
 * Gives HTTPS tests a running content server whose certificate the engine's web requests accept.
 * The certificates are created on first use by running openssl and are then shared by the whole
 * test program, while each server gets a temporary folder of its own. Starting a server also sets
 * the process-wide extra authority for web requests, and destroying one clears it, even if another
 * server is still alive. Failures in making folders or certificates are thrown as exceptions.
 */
#include "tests/tools/TestServer.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "platform/engine/web/WebRequest.h"

namespace tools::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
  // mkdtemp replaces the X's in place, so it needs a writable buffer, which afterwards holds the
  // real path.
  std::string pattern = (fs::temp_directory_path() / "brindlemere-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << bytes;
}

namespace {

void Run(const std::string& command) {
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
    throw std::runtime_error("failed: " + command);
}

void MakeAuthority(const fs::path& dir, const std::string& name) {
  std::string d = dir.string();
  Run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -sha256 -days 1"
      " -subj '/CN=Brindlemere test authority " + name + "'"
      " -addext 'basicConstraints=critical,CA:TRUE' -addext 'keyUsage=critical,keyCertSign,cRLSign'"
      " -keyout '" + d + "/" + name + ".key' -out '" + d + "/" + name + ".pem'");
}

}  // namespace

const Certificates& Certificates::ForThisRun() {
  // Made once per test program; the folder lives until the program ends.
  static TempDir dir;
  // Being declared after the folder, this is initialised after it. The lambda runs once, on the
  // first call, and later calls return the same paths.
  static Certificates certificates = [] {
    std::string d = dir.path().string();
    MakeAuthority(dir.path(), "ca");
    MakeAuthority(dir.path(), "other");
    WriteFile(dir.path() / "server.ext",
              "subjectAltName=DNS:localhost,IP:127.0.0.1\nextendedKeyUsage=serverAuth\n"
              "basicConstraints=CA:FALSE\n");
    WriteFile(dir.path() / "elsewhere.ext",
              "subjectAltName=DNS:elsewhere.invalid\nextendedKeyUsage=serverAuth\nbasicConstraints=CA:FALSE\n");
    // Both certificates are signed by "ca" and differ in the host they name, so refusing
    // "elsewhere" is down to its name and not its signer. "other" signs neither.
    for (std::string name : {"server", "elsewhere"}) {
      Run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj '/CN=" + name + "'"
          " -keyout '" + d + "/" + name + ".key' -out '" + d + "/" + name + ".csr'");
      Run("openssl x509 -req -sha256 -days 1 -in '" + d + "/" + name + ".csr' -CA '" + d + "/ca.pem' -CAkey '" +
          d + "/ca.key' -CAcreateserial -extfile '" + d + "/" + name + ".ext' -out '" + d + "/" + name + ".pem'");
    }
    Certificates c;
    c.authority = dir.path() / "ca.pem";
    c.serverCert = dir.path() / "server.pem";
    c.serverKey = dir.path() / "server.key";
    c.otherAuthority = dir.path() / "other.pem";
    c.otherHostCert = dir.path() / "elsewhere.pem";
    c.otherHostKey = dir.path() / "elsewhere.key";
    return c;
  }();
  return certificates;
}

TestServer::TestServer(bool otherHost) {
  const Certificates& certificates = Certificates::ForThisRun();
  ContentServerOptions options;
  options.root = dir_.path();
  options.certFile = otherHost ? certificates.otherHostCert : certificates.serverCert;
  options.keyFile = otherHost ? certificates.otherHostKey : certificates.serverKey;
  server_ = std::make_unique<ContentServer>(options);
  engine::WebRequest::SetExtraCaFile(certificates.authority);
}

TestServer::~TestServer() {
  // The server goes first, while its content folder still exists.
  server_.reset();
  engine::WebRequest::SetExtraCaFile({});
}

}  // namespace tools::testing
