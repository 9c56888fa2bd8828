// Real HTTPS round trips between the engine's web requests (libcurl backend)
// and the content server on 127.0.0.1. Every wait is bounded in frames and
// time; nothing leaves the loopback interface.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/MainQueue.h"
#include "platform/engine/graphics/ImageCodec.h"
#include "platform/engine/web/WebRequest.h"
#include "tests/tools/TestServer.h"

namespace {

using engine::WebRequest;
using engine::WebRequestResult;
using tools::ScriptStep;
using tools::testing::Certificates;
using tools::testing::TestServer;
using tools::testing::WriteFile;

// Repeats the alphabet, so Bytes(28) ends in "zab". Because the content depends on position, a
// lost or shifted piece changes the comparison, which a constant fill would not show unless the
// length changed.
std::string Bytes(std::size_t size) {
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 26);
  return text;
}

// Unlike the route tests, these start with an empty root. Each test writes the files it needs or
// scripts the replies.
class WebRequestHttps : public ::testing::Test {
 protected:
  void SetUp() override { WebRequest::SetBackend(nullptr); }

  // Sends and steps frames (5 ms apart, at most 1200 of them) until the
  // request completes.
  bool Finish(WebRequest& request) {
    request.SendWebRequest();
    // False means that the request was still running after about 6 seconds, so callers assert on
    // it before reading any result.
    return player.StepUntil([&] { return request.isDone(); }, 1200, 5);
  }

  engine::HeadlessPlayer player;
  TestServer server;
};

TEST_F(WebRequestHttps, GetReturnsBodyAndProgressAndCompletesInThePlatformStep) {
  // 307200 bytes cannot fit in one TLS record, which holds at most 16 KiB, so the body has to be
  // put together from at least 19 of them.
  std::string body = Bytes(300 * 1024);
  WriteFile(server.root() / "files/zip/big.zip", body);
  auto request = WebRequest::Get(server.Url("/zip/big.zip"));
  EXPECT_EQ(request->result(), WebRequestResult::InProgress);
  EXPECT_EQ(request->downloadProgress(), 0.0f);

  bool fired = false;
  // Completion is delivered while the player steps frames, not from a transfer thread. The handler
  // therefore checks that it runs on the main thread and in step 2 of the frame loop.
  request->SendWebRequest().OnCompleted([&] {
    fired = true;
    EXPECT_TRUE(engine::IsMainThread());
    EXPECT_EQ(engine::FrameLoop::Current().Step(), 2);
  });
  ASSERT_TRUE(player.StepUntil([&] { return request->isDone(); }, 1200, 5));
  EXPECT_TRUE(fired);
  EXPECT_EQ(request->result(), WebRequestResult::Success);
  EXPECT_STREQ(request->resultName(), "Success");
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->text(), body);
  EXPECT_EQ(request->downloadProgress(), 1.0f);
}

TEST_F(WebRequestHttps, MissingFileIsAProtocolErrorWithItsStatusLine) {
  auto request = WebRequest::Get(server.Url("/thumbnail/none.jpg"));
  ASSERT_TRUE(Finish(*request));
  // An answer with an error status is a ProtocolError, since the exchange itself worked.
  // ConnectionError is kept for exchanges that did not complete.
  EXPECT_EQ(request->result(), WebRequestResult::ProtocolError);
  EXPECT_EQ(request->responseCode(), 404);
  EXPECT_EQ(request->error(), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(request->text(), "not found\n");  // the error page stays readable
}

TEST_F(WebRequestHttps, ServerErrorsThreeTimesThenSuccess) {
  const std::string path = "/api/brindlemere/pop_ups/";
  // Each attempt uses up one step, so the fourth finds the script empty and gets the route's
  // normal answer. The limit of 10 in the loop only stops a server that never recovers.
  server.server().Script(path, {ScriptStep{.status = 500}, ScriptStep{.status = 500}, ScriptStep{.status = 500}});
  std::vector<WebRequestResult> results;
  for (int attempt = 0; attempt < 10; ++attempt) {
    auto request = WebRequest::Get(server.Url(path));
    ASSERT_TRUE(Finish(*request));
    results.push_back(request->result());
    if (request->result() == WebRequestResult::Success) {
      EXPECT_EQ(request->text(), "{}");  // no pop_ups.json in the folder: no pop-up
      break;
    }
    EXPECT_EQ(request->error(), "HTTP/1.1 500 Internal Server Error");
  }
  EXPECT_EQ(results, (std::vector<WebRequestResult>{WebRequestResult::ProtocolError, WebRequestResult::ProtocolError,
                                                    WebRequestResult::ProtocolError, WebRequestResult::Success}));
  EXPECT_EQ(server.server().CountFor(path), 4);
}

TEST_F(WebRequestHttps, SlowServerTimesOutAsAConnectionError) {
  WriteFile(server.root() / "files/slow.txt", "late");
  server.server().Script("/slow.txt", {ScriptStep{.delayMs = 4000}});
  auto request = WebRequest::Get(server.Url("/slow.txt"));
  // The timeout is in seconds and the script's delay in milliseconds. At 1 against 4000 the
  // request gives up first. If the timeout were ignored, the reply would still arrive within the 6
  // seconds of Finish, and the test would fail on the result instead of on the wait.
  request->timeout = 1;
  ASSERT_TRUE(Finish(*request));
  EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
  EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
  EXPECT_TRUE(request->data().empty());
}

TEST_F(WebRequestHttps, TruncatedBodyIsAConnectionErrorWithPartialProgress) {
  WriteFile(server.root() / "files/zip/cut.zip", Bytes(4000));
  // 1000 of 4000 bytes arrive, which gives the progress of 0.25 expected below. The progress keeps
  // its last value after the failure, but the partial bytes are not handed out as data.
  server.server().Script("/zip/cut.zip", {ScriptStep{.truncateAfter = 1000}});
  auto request = WebRequest::Get(server.Url("/zip/cut.zip"));
  ASSERT_TRUE(Finish(*request));
  EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
  EXPECT_FALSE(request->error().empty());
  EXPECT_TRUE(request->data().empty());
  EXPECT_NEAR(request->downloadProgress(), 0.25f, 1e-6);
}

TEST_F(WebRequestHttps, CertificatesAreCheckedAgainstTheTrustedAuthorities) {
  WriteFile(server.root() / "files/a.txt", "a");
  struct Case {
    const char* name;
    bool untrustedServer;
    std::filesystem::path extraAuthority;
    WebRequestResult expected;
  };
  const Certificates& certificates = Certificates::ForThisRun();
  // The first three cases use the same server certificate and change only the trusted file, so the
  // outcome depends on trust alone. The last keeps the right authority and changes what the server
  // presents.
  const Case cases[] = {
      {"our authority as the extra file", false, certificates.authority, WebRequestResult::Success},
      {"system authorities only", false, {}, WebRequestResult::ConnectionError},
      {"an unrelated extra authority", false, certificates.otherAuthority, WebRequestResult::ConnectionError},
      {"a self-signed server certificate", true, certificates.authority, WebRequestResult::ConnectionError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the authority that the fixture's server set when it started. It has to be set again
    // in each round, as the setting outlasts a single request.
    WebRequest::SetExtraCaFile(c.extraAuthority);
    if (c.untrustedServer) server.server().ServeUntrustedCertificate(1);
    auto request = WebRequest::Get(server.Url("/a.txt"));
    ASSERT_TRUE(Finish(*request));
    EXPECT_EQ(request->result(), c.expected) << request->error();
    if (c.expected != WebRequestResult::Success) {
      // Many faults end in ConnectionError. The wording shows that this one came from the
      // certificate check and not, say, from a refused connection.
      EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
    }
  }
}

TEST_F(WebRequestHttps, ACertificateForAnotherHostIsRefused) {
  TestServer elsewhere(/*otherHost=*/true);
  WriteFile(elsewhere.root() / "files/a.txt", "a");
  auto request = WebRequest::Get(elsewhere.Url("/a.txt"));
  ASSERT_TRUE(Finish(*request));
  EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
  EXPECT_NE(request->error().find("127.0.0.1"), std::string::npos) << request->error();
}

TEST_F(WebRequestHttps, AbortEndsARunningRequestAndItsEventStillFires) {
  WriteFile(server.root() / "files/slow.txt", "late");
  // The delay is far longer than the 200 steps of 5 ms, about 1 second, allowed after the abort.
  // Completion within that time can only come from the abort.
  server.server().Script("/slow.txt", {ScriptStep{.delayMs = 10000}});
  auto request = WebRequest::Get(server.Url("/slow.txt"));
  int events = 0;
  request->SendWebRequest().OnCompleted([&] { ++events; });
  // Until the server has the request, the abort would not be exercised mid-transfer.
  ASSERT_TRUE(player.StepUntil([&] { return server.server().CountFor("/slow.txt") == 1; }, 1200, 5));
  request->Abort();
  ASSERT_TRUE(player.StepUntil([&] { return request->isDone(); }, 200, 5));
  // Exactly one event: the abort must neither swallow the completion nor deliver it twice.
  EXPECT_EQ(events, 1);
  EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(request->error(), "Request aborted");
}

TEST_F(WebRequestHttps, TextureRequestsDecodeImagesAndReportBrokenOnes) {
  // A 2 x 2 PNG whose top-left pixel is red: texture row 1 (the top) starts red.
  std::vector<engine::Color32> pixels = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 128}};
  auto png = engine::EncodePng(pixels.data(), 2, 2);
  WriteFile(server.root() / "files/thumbnail/ok.png", std::string(png.begin(), png.end()));
  // The bytes start like a PNG but cannot be decoded. The download itself succeeds, so the status
  // stays 200 and the failure is reported as DataProcessingError.
  WriteFile(server.root() / "files/thumbnail/broken.png", "\x89PNG but not really");

  auto good = WebRequest::GetTexture(server.Url("/thumbnail/ok.png"));
  ASSERT_TRUE(Finish(*good));
  ASSERT_EQ(good->result(), WebRequestResult::Success) << good->error();
  ASSERT_NE(good->texture(), nullptr);
  EXPECT_EQ(good->texture()->width(), 2);
  EXPECT_EQ(good->texture()->GetPixels32()[2], (engine::Color32{255, 0, 0, 255}));
  EXPECT_EQ(good->texture()->GetPixels32()[1], (engine::Color32{9, 9, 9, 128}));

  auto broken = WebRequest::GetTexture(server.Url("/thumbnail/broken.png"));
  ASSERT_TRUE(Finish(*broken));
  EXPECT_EQ(broken->result(), WebRequestResult::DataProcessingError);
  EXPECT_STREQ(broken->resultName(), "DataProcessingError");
  EXPECT_EQ(broken->responseCode(), 200);
  EXPECT_EQ(broken->texture(), nullptr);
  EXPECT_FALSE(broken->error().empty());
}

TEST_F(WebRequestHttps, HeadersArriveInTheOrderTheyWereSet) {
  auto request = WebRequest::Get(server.Url("/api/brindlemere/pop_ups/"));
  // The mix of upper and lower case, the unsorted names and the empty value would expose a client
  // that sorts headers, changes their case or drops those without a value.
  const std::vector<std::pair<std::string, std::string>> sent = {
      {"x-client-version", "1.0.0"}, {"x-user-taid", ""},    {"x-client-os", "Android"},
      {"x-client-timestamp", "1700000000000"}, {"Zulu", "last letter, set early"}, {"alpha", "1"}};
  for (auto& [name, value] : sent) request->SetRequestHeader(name, value);
  request->SetRequestHeader("x-client-os", "iOS");  // replaced in place
  ASSERT_TRUE(Finish(*request));
  ASSERT_EQ(request->result(), WebRequestResult::Success);

  auto records = server.server().Requests();
  ASSERT_EQ(records.size(), 1u);
  std::vector<std::pair<std::string, std::string>> received;
  for (auto& header : records[0].headers) {
    // Leaves out headers that the transport adds itself, such as Host, so that only the order of
    // the test's own headers is compared. The names must match exactly, case included.
    bool ours = std::any_of(sent.begin(), sent.end(), [&](auto& s) { return s.first == header.first; });
    if (ours) received.push_back(header);
  }
  auto expected = sent;
  // Setting x-client-os again changes the value at index 2 without moving it to the end or sending
  // it twice.
  expected[2].second = "iOS";
  EXPECT_EQ(received, expected);
}

TEST_F(WebRequestHttps, PostsSendTheirBodiesAndContentTypes) {
  const std::string path = "/api/deeplink/query";
  // One step for each of the two posts, used in the order they are sent: the JSON reply first,
  // then "ok".
  server.server().Script(path, {ScriptStep{.body = "{\"data\":\"\"}"}, ScriptStep{.body = "ok"}});

  auto json = WebRequest::PostJson(server.Url(path), R"({"pkg":"app","appEventType":"first_open"})");
  json->SetRequestHeader("accept", "application/json");
  ASSERT_TRUE(Finish(*json));
  EXPECT_EQ(json->result(), WebRequestResult::Success);
  EXPECT_EQ(json->text(), "{\"data\":\"\"}");

  auto form = WebRequest::PostForm(server.Url(path), {{"name", "two words"}, {"sign", "a&b=c"}});
  ASSERT_TRUE(Finish(*form));
  EXPECT_EQ(form->result(), WebRequestResult::Success);

  auto records = server.server().Requests();
  ASSERT_EQ(records.size(), 2u);
  auto header = [](const tools::RequestRecord& r, const std::string& name) {
    for (auto& [n, v] : r.headers)
      if (n == name) return v;
    // An absent header gets a visible value, so the Expect check below can prove that it was not
    // sent. The explicit std::string is needed because both returns of the lambda must deduce the
    // same type.
    return std::string("(absent)");
  };
  EXPECT_EQ(records[0].method, "POST");
  EXPECT_EQ(records[0].body, R"({"pkg":"app","appEventType":"first_open"})");
  EXPECT_EQ(header(records[0], "Content-Type"), "application/json");
  EXPECT_EQ(header(records[0], "accept"), "application/json");
  // libcurl can add an Expect header to a post by itself and then wait for the server's go-ahead
  // before sending the body.
  EXPECT_EQ(header(records[0], "Expect"), "(absent)");
  // A space becomes %20 and not a plus sign. The & and = inside the value become %26 and %3D, so
  // they cannot be taken for the separators between fields.
  EXPECT_EQ(records[1].body, "name=two%20words&sign=a%26b%3Dc");
  EXPECT_EQ(header(records[1], "Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(WebRequestHttps, RedirectsAreFollowedUpToFive) {
  WriteFile(server.root() / "files/target.txt", "arrived");
  auto redirect = [&](const std::string& to) {
    return ScriptStep{.status = 302, .headers = {{"Location", server.Url(to)}}};
  };
  server.server().Script("/old.txt", {redirect("/target.txt")});
  auto followed = WebRequest::Get(server.Url("/old.txt"));
  ASSERT_TRUE(Finish(*followed));
  EXPECT_EQ(followed->result(), WebRequestResult::Success);
  EXPECT_EQ(followed->text(), "arrived");

  // A secure request is never led to plain http.
  std::string plain = "http" + server.Url("/target.txt").substr(5);
  server.server().Script("/down.txt", {ScriptStep{.status = 302, .headers = {{"Location", plain}}}});
  auto downgraded = WebRequest::Get(server.Url("/down.txt"));
  ASSERT_TRUE(Finish(*downgraded));
  EXPECT_EQ(downgraded->result(), WebRequestResult::ConnectionError) << downgraded->error();

  // Six hops in a row: one more than a request follows.
  for (int i = 0; i < 6; ++i) server.server().Script("/loop.txt", {redirect("/loop.txt")});
  auto looping = WebRequest::Get(server.Url("/loop.txt"));
  ASSERT_TRUE(Finish(*looping));
  EXPECT_EQ(looping->result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(server.server().CountFor("/loop.txt"), 6);
}

}  // namespace
