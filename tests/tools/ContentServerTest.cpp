// The content server's routes, request log and program, over real HTTPS on
// loopback through the engine's web requests, on the sample folder that ships
// with the server.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/web/WebRequest.h"
#include "tests/tools/TestServer.h"

namespace {

namespace fs = std::filesystem;
using engine::WebRequest;
using engine::WebRequestResult;
using nlohmann::json;
using tools::testing::Certificates;
using tools::testing::TestServer;
using tools::testing::WriteFile;

// The four ids have to match the documents in the sample folder. The expectations below need
// kForYou to list kFirst and then kSecond, and kFestival to list kSecond alone.
const std::string kForYou = "1ce68d70-d2ee-3199-9fa1-d3af2afe6ef9";
const std::string kFestival = "5ed58a5d-36c8-3738-b036-35f0e4c8055d";
const std::string kFirst = "0b7c2d4e-1f3a-4b5c-8d9e-0a1b2c3d4e5f";
const std::string kSecond = "3f2a9c1d-6b7e-4d8f-a0b1-c2d3e4f5a6b7";

// Each test gets its own player and its own server on its own copy of the sample, so files
// written, scripts loaded and requests counted by one test cannot show up in another.
class ContentServerRoutes : public ::testing::Test {
 protected:
  void SetUp() override {
    WebRequest::SetBackend(nullptr);
    // The server member is already running on an empty root when the sample is copied in, so these
    // tests depend on documents being found after start-up. The root folder itself exists too,
    // which is why the copy merges into it.
    fs::copy(fs::path(BRINDLEMERE_SOURCE_DIR) / "tools/content-server/sample", server.root(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }

  // Steps the player until the request is done, for at most 1200 steps of 5 ms, about 6 seconds.
  // HTTP errors come back to the caller to judge. After a timeout the test is marked failed, but
  // the unfinished request is still returned, because a function with a return value cannot use
  // ASSERT.
  std::unique_ptr<WebRequest> Fetch(const std::string& target) {
    auto request = WebRequest::Get(server.Url(target));
    request->SendWebRequest();
    EXPECT_TRUE(player.StepUntil([&] { return request->isDone(); }, 1200, 5));
    return request;
  }

  // Reduces a list reply to its ids in document order. A failed request also yields an empty list,
  // which would equal an expected empty page, so the check on the result is what fails the test in
  // that case.
  std::vector<std::string> Ids(const std::string& target) {
    auto request = Fetch(target);
    EXPECT_EQ(request->result(), WebRequestResult::Success) << target << ": " << request->error();
    std::vector<std::string> ids;
    if (request->result() != WebRequestResult::Success) return ids;
    json document = json::parse(request->text());
    EXPECT_EQ(document.at("status"), 0);
    for (auto& element : document.at("data")) ids.push_back(element.at("id"));
    return ids;
  }

  engine::HeadlessPlayer player;
  TestServer server;
};

TEST_F(ContentServerRoutes, PictureListsPageByOffsetAndLimit) {
  using IdList = std::vector<std::string>;
  const std::string library = "/api/brindlemere/painting/list/?version=1.0.0&id=" + kForYou;
  struct Case {
    std::string target;
    IdList expected;
  };
  // With two pictures in the category, offset 1 leaves kSecond, limit 1 leaves kFirst, and offset
  // 5 lies past the end. An offset past the end and an unknown category both give a successful
  // reply with status 0 and no elements, not an error. For one_paint an empty id2 adds nothing,
  // and two ids come back in the order asked.
  const Case cases[] = {
      {library + "&offset=0&limit=60&day=1&userid=u&date=1700000000&insertPos1=6", IdList{kFirst, kSecond}},
      {library + "&offset=1&limit=60", IdList{kSecond}},
      {library + "&offset=0&limit=1", IdList{kFirst}},
      {library + "&offset=5&limit=60", IdList{}},
      {"/api/brindlemere/painting/list/?version=1.0.0&id=unknown-category&offset=0&limit=60", IdList{}},
      {"/api/brindlemere/collectionpaint/list/?version=1.0.0&id=" + kFestival + "&offset=0&limit=999", IdList{kSecond}},
      {"/api/brindlemere/paintingdaily/list/?version=1.0.0&id=&offset=0&limit=40&day=1&time_zone=utc", IdList{kFirst}},
      {"/api/brindlemere/one_paint//?version=1.0.0&id1=" + kSecond + "&id2=&date=1", IdList{kSecond}},
      {"/api/brindlemere/one_paint//?version=1.0.0&id1=" + kFirst + "&id2=" + kSecond + "&date=1",
       IdList{kFirst, kSecond}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(Ids(c.target), c.expected);
  }
}

TEST_F(ContentServerRoutes, DocumentsNameTheServersOwnOrigin) {
  auto launch = Fetch("/api/brindlemere/banner_and_category_and_collection/list/?version=1.0.0&newreport=true&language=en&date=1");
  ASSERT_EQ(launch->result(), WebRequestResult::Success);
  json document = json::parse(launch->text());
  // The server's port is known only at run time, so the expected address is built from its origin.
  // An address stored with a fixed host and port would not match.
  EXPECT_EQ(document.at(0).at("banner_data").at(0).at("image"), server.server().origin() + "/banner/1.jpg");

  auto popup = Fetch("/api/brindlemere/pop_ups/");
  ASSERT_EQ(popup->result(), WebRequestResult::Success);
  EXPECT_EQ(json::parse(popup->text()).at("pop_data").at("image"), server.server().origin() + "/pop/1.png");

  auto list = Fetch("/api/brindlemere/painting/list/?id=" + kForYou + "&offset=0&limit=1");
  EXPECT_EQ(json::parse(list->text()).at("data").at(0).at("i512_url"),
            server.server().origin() + "/thumbnail/0b7c2d4e.jpg");
}

TEST_F(ContentServerRoutes, BadRequestsAreRefusedWithoutLeavingTheFolder) {
  // This file sits in the root, one level above the served files/ folder. From files/thumbnail,
  // two steps up reach it, which is what the encoded paths below try. Its word "outside" is the
  // marker searched for in each reply.
  WriteFile(server.root() / "secret.txt", "outside files/");
  WriteFile(server.root() / "files/thumbnail/t.jpg", "jpeg bytes");
  struct Case {
    std::string target;
    long status;
  };
  // The first case is the control: it shows that the thumbnail route works, so the 404s after it
  // come from the paths themselves. Malformed parameters on a known route give 400, while an
  // unknown path, including a list address without its final slash, gives 404.
  const Case cases[] = {
      {"/thumbnail/t.jpg", 200},
      {"/thumbnail/%2e%2e/%2e%2e/secret.txt", 404},
      {"/thumbnail/..%2f..%2fsecret.txt", 404},
      {"/api/brindlemere/painting/list/?id=..%2f..%2fpictures&offset=0&limit=60", 400},
      {"/api/brindlemere/painting/list/?id=" + kForYou + "&offset=-1&limit=60", 400},
      {"/api/brindlemere/painting/list/?id=" + kForYou + "&offset=x&limit=60", 400},
      {"/api/brindlemere/one_paint/?id1=" + kFirst, 404},  // the app's address ends in a double slash
      {"/api/brindlemere/painting/list?id=" + kForYou, 404},
      {"/api/brindlemere/nothing/", 404},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    auto request = Fetch(c.target);
    EXPECT_EQ(request->responseCode(), c.status);
    EXPECT_EQ(request->text().find("outside"), std::string::npos);
  }
}

TEST_F(ContentServerRoutes, TheLogKeepsRawQueriesAndCountsPerPath) {
  // The last parameter is percent-encoded on purpose. A log that decoded it would hold {"a"} and
  // fail the exact comparison with this string.
  const std::string query = "version=1.0.0&id=" + kForYou + "&offset=0&limit=60&userid=u&k=v&recommend=%7B%22a%22%7D";
  Fetch("/api/brindlemere/painting/list/?" + query);
  Fetch("/api/brindlemere/painting/list/?" + query);
  Fetch("/api/brindlemere/pop_ups/");
  auto records = server.server().Requests();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].method, "GET");
  EXPECT_EQ(records[0].path, "/api/brindlemere/painting/list/");
  EXPECT_EQ(records[0].query, query);
  // Sequence numbers start at 1, so the record at index 2 carries 3.
  EXPECT_EQ(records[2].sequence, 3);
  EXPECT_EQ(server.server().CountFor("/api/brindlemere/painting/list/"), 2);
  EXPECT_EQ(server.server().CountFor("/api/brindlemere/pop_ups/"), 1);
}

TEST_F(ContentServerRoutes, ScriptFilesDriveTheTestMode) {
  WriteFile(server.root() / "files/a.txt", "a");
  fs::path script = server.root() / "script.json";
  // Each request to the route uses up one step, in order: a bare 503, a scripted body, then a
  // reply cut before its first body byte. The fourth request finds no step left and gets the real
  // file, "a".
  WriteFile(script, R"({"routes":{"/a.txt":[{"status":503},{"body":"scripted","contentType":"text/plain"},
                       {"truncateAfter":0}]}})");
  server.server().LoadScript(script);
  std::vector<long> codes;
  std::vector<std::string> bodies;
  for (int i = 0; i < 4; ++i) {
    auto request = Fetch("/a.txt");
    // A connection error is recorded as -1, whatever status line may have arrived before the cut,
    // so it cannot be confused with an HTTP status.
    codes.push_back(request->result() == WebRequestResult::ConnectionError ? -1 : request->responseCode());
    bodies.push_back(request->text());
  }
  EXPECT_EQ(codes, (std::vector<long>{503, 200, -1, 200}));
  EXPECT_EQ(bodies[1], "scripted");
  EXPECT_EQ(bodies[3], "a");
}

// The program itself: the README's command, on a free port, stopped by SIGTERM.
TEST(ContentServerProgram, ServesAFolderUntilTerminated) {
  engine::HeadlessPlayer player;
  WebRequest::SetBackend(nullptr);
  const Certificates& certificates = Certificates::ForThisRun();
  tools::testing::TempDir dir;
  WriteFile(dir.path() / "files/hello.txt", "hello");
  fs::path log = dir.path() / "requests.jsonl";

  // Port 0 lets the system choose the port, so the parent can learn it only from what the child
  // prints through this pipe.
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    execl(BRINDLEMERE_CONTENT_SERVER, BRINDLEMERE_CONTENT_SERVER, "--root", dir.path().c_str(), "--port", "0",
          "--cert", certificates.serverCert.c_str(), "--key", certificates.serverKey.c_str(), "--log",
          log.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit skips the exit handlers and buffered output that the
    // child inherited from the test program.
    _exit(127);
  }
  // With the parent's write end closed, fgets below sees end of file if the child dies early,
  // instead of waiting forever.
  close(out[1]);
  FILE* stream = fdopen(out[0], "r");
  char line[256] = {};
  ASSERT_NE(fgets(line, sizeof line, stream), nullptr);
  std::string first = line;
  ASSERT_EQ(first.rfind("listening on https://127.0.0.1:", 0), 0u) << first;
  std::string origin = first.substr(std::string("listening on ").size());
  origin.pop_back();

  WebRequest::SetExtraCaFile(certificates.authority);
  auto request = WebRequest::Get(origin + "/hello.txt");
  request->SetRequestHeader("x-client-version", "1.0.0");
  request->SendWebRequest();
  EXPECT_TRUE(player.StepUntil([&] { return request->isDone(); }, 1200, 5));
  EXPECT_EQ(request->text(), "hello");
  WebRequest::SetExtraCaFile({});

  kill(pid, SIGTERM);
  int status = 0;
  // Waiting for the exit before opening the log means that the program has finished writing it.
  waitpid(pid, &status, 0);
  fclose(stream);
  // The program has to catch SIGTERM and exit with 0 by itself. If the signal killed it, WIFEXITED
  // would be false.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  std::ifstream logged(log);
  std::string entry;
  ASSERT_TRUE(std::getline(logged, entry));
  json record = json::parse(entry);
  EXPECT_EQ(record.at("path"), "/hello.txt");
  // The caller's header is expected last, after those the transport adds itself.
  EXPECT_EQ(record.at("headers").back(), json::array({"x-client-version", "1.0.0"}));
}

}  // namespace
