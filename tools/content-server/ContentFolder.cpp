/*
 * Answers HTTP-style requests from a folder on disk: JSON endpoints below the project segment,
 * plain files for other paths. Answer chooses between the two, and Api maps each endpoint to a
 * JSON document, a paged picture list or a lookup of single pictures. The JSON files pass through
 * ReadWithOrigin, which fills in the server's own address, while static files go out unchanged.
 * Nothing is cached, so an edit in the folder shows in the next request. Bad requests come back as
 * status codes, but an unreadable or malformed JSON file throws to the caller.
 */
#include "tools/content-server/ContentFolder.h"

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

namespace tools {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The slashes on both sides make it match a whole path segment, so "/brindlemere-old/" does not
// count.
constexpr const char* kProjectSegment = "/brindlemere/";

ContentAnswer Plain(int status, std::string text) {
  return ContentAnswer{status, "text/plain", std::move(text)};
}

// Ids are pasted into file names, so only the characters picture and category
// ids are made of are accepted.
bool IsSafeId(const std::string& id) {
  // An empty id would name the file ".json". Dots and slashes fail in the loop, so an id such as
  // "../x" is refused at its first character.
  if (id.empty() || id.size() > 64) return false;
  for (char c : id) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool ReadFile(const fs::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  out = buffer.str();
  return true;
}

std::string ContentTypeOf(const fs::path& file) {
  static const std::map<std::string, std::string> types = {
      {".json", "application/json"}, {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"},
      {".png", "image/png"},         {".zip", "application/zip"}, {".txt", "text/plain"},
      {".webp", "image/webp"},       {".pdf", "application/pdf"}};
  auto it = types.find(file.extension().string());
  return it == types.end() ? "application/octet-stream" : it->second;
}

// Reads a non-negative paging number; a missing key gives `fallback`.
bool ReadCount(const std::string& query, const std::string& key, long long fallback,
               long long& out) {
  bool present = false;
  std::string text = QueryValue(query, key, &present);
  // An empty value counts as missing. The fallback skips the range check below, which lets
  // PictureList use -1 for "no limit" while a request that sends -1 is refused.
  if (!present || text.empty()) {
    out = fallback;
    return true;
  }
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be used up: "12x" stops at the x and fails, and a number too large for
  // long long comes back as an error.
  return error == std::errc() && end == text.data() + text.size() && out >= 0;
}

}  // namespace

std::string PercentDecode(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must be present and hex, or the percent sign is kept as it stands: "%41" gives
    // "A", while "%4" and "%zz" stay unchanged. A plus sign is not turned into a space.
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::string QueryValue(const std::string& query, const std::string& key, bool* present) {
  if (present) *present = false;
  std::size_t start = 0;
  while (start <= query.size()) {
    std::size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    std::string pair = query.substr(start, end - start);
    std::size_t eq = pair.find('=');
    std::string name = pair.substr(0, eq);
    // The first match wins, and its value is returned undecoded. Callers decode after the split,
    // so a "%26" inside a value is not taken for a separator.
    if (name == key) {
      if (present) *present = true;
      return eq == std::string::npos ? std::string() : pair.substr(eq + 1);
    }
    start = end + 1;
  }
  return {};
}

ContentFolder::ContentFolder(fs::path root, std::string origin)
    : root_(std::move(root)), origin_(std::move(origin)) {}

ContentAnswer ContentFolder::Answer(const std::string& method, const std::string& path,
                                    const std::string& query) const {
  if (method != "GET" && method != "HEAD") return Plain(405, "only GET is served\n");
  // Any prefix before the project segment is accepted: the app's server setting
  // ends in "/api" in development, and may be bare elsewhere.
  std::size_t at = path.find(kProjectSegment);
  // "/api/brindlemere/pop_ups/" hands "pop_ups/" to Api. HEAD gets the same answer as GET, body
  // included.
  if (at != std::string::npos) return Api(path.substr(at + std::string(kProjectSegment).size()), query);
  return StaticFile(path);
}

ContentAnswer ContentFolder::Api(const std::string& endpoint, const std::string& query) const {
  // Addresses are matched exactly as the app sends them, trailing and double
  // slashes included, so a client that builds them wrongly sees a 404.
  if (endpoint == "banner_and_category_and_collection/list/")
    return Document(root_ / "launch.json", "");
  if (endpoint == "pop_ups/") return Document(root_ / "pop_ups.json", "{}");
  if (endpoint == "paintingdaily/list/") return PictureList(root_ / "lists" / "daily.json", query);
  if (endpoint == "one_paint//") return OnePaint(query);
  if (endpoint == "painting/list/" || endpoint == "collectionpaint/list/") {
    std::string id = PercentDecode(QueryValue(query, "id"));
    if (!IsSafeId(id)) return Plain(400, "bad id\n");
    fs::path folder = endpoint == "painting/list/" ? "category" : "collection";
    return PictureList(root_ / "lists" / folder / (id + ".json"), query);
  }
  return Plain(404, "no such endpoint\n");
}

ContentAnswer ContentFolder::Document(const fs::path& file, const std::string& missingBody) const {
  if (!fs::exists(file)) {
    // An empty missingBody marks a file that must exist, such as launch.json; without pop_ups.json
    // the answer is still 200, with "{}".
    if (missingBody.empty()) return Plain(404, "missing " + file.filename().string() + "\n");
    return ContentAnswer{200, "application/json", missingBody};
  }
  return ContentAnswer{200, "application/json", ReadWithOrigin(file)};
}

std::string ContentFolder::ReadWithOrigin(const fs::path& file) const {
  std::string text;
  if (!ReadFile(file, text)) throw std::runtime_error("cannot read " + file.string());
  const std::string token = "{{origin}}";
  // The search resumes behind the inserted origin, so an origin that itself contained the token
  // could not make the loop endless.
  for (std::size_t at = text.find(token); at != std::string::npos;
       at = text.find(token, at + origin_.size())) {
    text.replace(at, token.size(), origin_);
  }
  return text;
}

ContentAnswer ContentFolder::PictureList(const fs::path& listFile, const std::string& query) const {
  long long offset = 0;
  long long limit = 0;
  if (!ReadCount(query, "offset", 0, offset) || !ReadCount(query, "limit", -1, limit))
    return Plain(400, "bad offset or limit\n");

  json ids = json::array();
  if (fs::exists(listFile)) ids = json::parse(ReadWithOrigin(listFile));
  json pictures = json::object();
  if (fs::exists(root_ / "pictures.json")) {
    for (auto& element : json::parse(ReadWithOrigin(root_ / "pictures.json")))
      pictures[element.at("id").get<std::string>()] = element;
  }

  json data = json::array();
  long long index = 0;
  for (auto& id : ids) {
    // The offset counts ids in the list, the limit counts pictures collected: for a, b, c, d with
    // offset 1 and limit 2, a is skipped, b and c are taken and d ends the loop. An id without an
    // entry in pictures.json is left out.
    if (index++ < offset) continue;
    if (limit >= 0 && static_cast<long long>(data.size()) >= limit) break;
    auto it = pictures.find(id.get<std::string>());
    if (it != pictures.end()) data.push_back(*it);
  }
  return ContentAnswer{200, "application/json", json{{"status", 0}, {"data", data}}.dump()};
}

ContentAnswer ContentFolder::OnePaint(const std::string& query) const {
  json pictures = json::array();
  if (fs::exists(root_ / "pictures.json")) pictures = json::parse(ReadWithOrigin(root_ / "pictures.json"));
  json data = json::array();
  for (const char* key : {"id1", "id2"}) {
    std::string id = PercentDecode(QueryValue(query, key));
    // The answer keeps the order id1, id2. A missing or unknown id is left out, so `data` holds
    // none, one or two pictures.
    if (id.empty()) continue;
    for (auto& element : pictures) {
      if (element.value("id", "") == id) {
        data.push_back(element);
        break;
      }
    }
  }
  return ContentAnswer{200, "application/json", json{{"status", 0}, {"data", data}}.dump()};
}

ContentAnswer ContentFolder::StaticFile(const std::string& path) const {
  // Static files live under files/; the raw path is decoded and every segment
  // checked, so no request reaches outside that folder.
  std::string decoded = PercentDecode(path);
  if (decoded.empty() || decoded[0] != '/') return Plain(400, "bad path\n");
  fs::path file = root_ / "files";
  std::size_t start = 1;
  while (start <= decoded.size()) {
    std::size_t end = decoded.find('/', start);
    if (end == std::string::npos) end = decoded.size();
    std::string segment = decoded.substr(start, end - start);
    // The checks see the decoded text, so "%2e%2e" counts as ".." and "%2F" as a separator. The
    // empty segment covers double and trailing slashes and the bare path "/".
    if (segment.empty() || segment == "." || segment == ".." ||
        segment.find('\\') != std::string::npos || segment.find('\0') != std::string::npos)
      return Plain(404, "not found\n");
    file /= segment;
    start = end + 1;
  }
  std::error_code error;
  // With an error code the check returns false instead of throwing, and a directory ends here as
  // well.
  if (!fs::is_regular_file(file, error)) return Plain(404, "not found\n");
  ContentAnswer answer{200, ContentTypeOf(file), {}};
  if (!ReadFile(file, answer.body)) return Plain(500, "cannot read file\n");
  return answer;
}

}  // namespace tools
