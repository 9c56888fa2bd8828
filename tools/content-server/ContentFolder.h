#pragma once
// The answers of the development content server, read from a plain folder of
// JSON files and static files (layout in tools/content-server/README.md). It
// knows nothing of sockets: the server hands it a method, a raw path and a raw
// query and sends back what it returns, so the routes can be read and tested
// on their own.

#include <filesystem>
#include <string>

namespace tools {

struct ContentAnswer {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
};

class ContentFolder {
 public:
  // `origin` ("https://127.0.0.1:8443") replaces every "{{origin}}" in the JSON
  // documents, so a folder works whatever port the server was given.
  ContentFolder(std::filesystem::path root, std::string origin);

  const std::filesystem::path& root() const { return root_; }

  // `path` and `query` are the raw request-target split at the first "?".
  ContentAnswer Answer(const std::string& method, const std::string& path,
                       const std::string& query) const;

 private:
  ContentAnswer Api(const std::string& endpoint, const std::string& query) const;
  ContentAnswer PictureList(const std::filesystem::path& listFile, const std::string& query) const;
  ContentAnswer OnePaint(const std::string& query) const;
  ContentAnswer StaticFile(const std::string& path) const;
  ContentAnswer Document(const std::filesystem::path& file, const std::string& missingBody) const;
  std::string ReadWithOrigin(const std::filesystem::path& file) const;

  std::filesystem::path root_;
  std::string origin_;
};

// Splits a raw query ("a=1&b=&c") into its keys and values in order, without
// decoding: the app sends most values raw, and the routes decode what they use.
std::string QueryValue(const std::string& query, const std::string& key, bool* present = nullptr);
std::string PercentDecode(const std::string& text);

}  // namespace tools
