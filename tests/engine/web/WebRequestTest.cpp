// The web request's own rules, run on the scripted backend and on local files:
// creation checks, event timing and order, abort, dispose, time-outs on game
// time. Real HTTPS is exercised in tests/tools.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/graphics/ImageCodec.h"
#include "platform/engine/web/FakeWebBackend.h"
#include "platform/engine/web/WebRequest.h"
#include "platform/engine/web/WebTransferSupport.h"

namespace {

using engine::FakeWebAnswer;
using engine::FakeWebBackend;
using engine::WebRequest;
using engine::WebRequestError;
using engine::WebRequestResult;

// The backend is shared by all requests, so each test installs a fresh fake and takes it away at
// the end. Requests are locals of the test body and are gone before TearDown() runs.
class WebRequestFake : public ::testing::Test {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<FakeWebBackend>();
    // Taken before the move, because the request class owns the backend afterwards. The pointer
    // must not be used once the backend has been replaced.
    fake = owned.get();
    WebRequest::SetBackend(std::move(owned));
  }
  void TearDown() override { WebRequest::SetBackend(nullptr); }

  engine::HeadlessPlayer player;
  FakeWebBackend* fake = nullptr;
};

TEST(WebRequestCreation, RefusesAddressesItCannotFetch) {
  // In turn: a scheme it does not handle, a name with no scheme, an empty address, a space in the
  // host, and a file address without an absolute path. The checks happen on creation, so a bad
  // address never gets as far as being sent.
  for (const char* url : {"ftp://127.0.0.1/a", "tempLevel_aa_img_null", "", "https://exa mple/", "file://relative"}) {
    SCOPED_TRACE(url);
    EXPECT_THROW(WebRequest::Get(url), WebRequestError);
  }
  // A port is allowed, the scheme may be in capitals, and a plain absolute path works like a file
  // address.
  for (const char* url : {"https://127.0.0.1:8443/a", "HTTP://127.0.0.1/a", "file:///tmp/x", "/tmp/x"}) {
    SCOPED_TRACE(url);
    EXPECT_NO_THROW(WebRequest::Get(url));
  }
}

TEST(WebRequestCreation, RefusesHeadersThatWouldBreakTheHead) {
  auto request = WebRequest::Get("https://127.0.0.1/a");
  // A line break in the value would end this header and start another of the caller's making.
  // Names may neither hold a space nor be empty.
  EXPECT_THROW(request->SetRequestHeader("x-a", "1\r\nInjected: yes"), WebRequestError);
  EXPECT_THROW(request->SetRequestHeader("bad name", "1"), WebRequestError);
  EXPECT_THROW(request->SetRequestHeader("", "1"), WebRequestError);
  request->SetRequestHeader("X-A", "1");
  // Header names ignore case, so this replaces the first value instead of adding a second header,
  // and the lookup finds it under a third spelling.
  request->SetRequestHeader("x-a", "2");
  EXPECT_EQ(request->GetRequestHeader("X-a"), "2");
}

TEST(WebRequestCreation, EncodesFormFields) {
  // A space becomes %20 and not a plus sign. The & and = inside the value are escaped so that they
  // cannot be taken for separators, and é is written as its two UTF-8 bytes.
  EXPECT_EQ(engine::EncodeWebForm({{"a", "1"}, {"two words", "x&y=z/é"}}),
            "a=1&two%20words=x%26y%3Dz%2F%C3%A9");
}

// The slow request is sent first but needs 0.05 seconds, three frames, while the fast one is ready
// for the very next step. The order of the events therefore follows finishing, not sending.
TEST_F(WebRequestFake, CompletionEventsFireInTheNextPlatformStepInFinishOrder) {
  fake->Script("https://h/slow", {FakeWebAnswer::Ok("slow", 0.05)});
  fake->Script("https://h/fast", {FakeWebAnswer::Ok("fast")});
  auto slow = WebRequest::Get("https://h/slow");
  auto fast = WebRequest::Get("https://h/fast");
  std::vector<std::string> order;
  slow->SendWebRequest().OnCompleted([&] { order.push_back("slow:" + slow->text()); });
  fast->SendWebRequest().OnCompleted([&] {
    order.push_back("fast:" + fast->text());
    // Checked from inside the callback, because the loop's current step is only meaningful while
    // the frame is running.
    EXPECT_EQ(engine::FrameLoop::Current().Step(), 2);
  });
  EXPECT_FALSE(fast->isDone());  // never inside the send
  player.Step();
  EXPECT_EQ(order, std::vector<std::string>{"fast:fast"});
  player.StepFrames(5);
  EXPECT_EQ(order, (std::vector<std::string>{"fast:fast", "slow:slow"}));
  // Waiting over several frames must not send the request again.
  EXPECT_EQ(fake->Attempts("https://h/slow"), 1);

}

TEST_F(WebRequestFake, AThrowingCallbackIsLoggedAndTheOtherCompletionsStillFire) {
  fake->SetDefault(FakeWebAnswer::Ok("ok"));
  // Collects what is logged while it is in scope, so it has to exist before the step that logs.
  engine::LogCapture log;
  auto first = WebRequest::Get("https://h/first");
  auto second = WebRequest::Get("https://h/second");
  std::vector<std::string> ran;
  // The operation belongs to its request, so this reference is good only while the request exists.
  auto& operation = first->SendWebRequest();
  operation.OnCompleted([] { throw std::runtime_error("the caller's callback broke"); });
  operation.OnCompleted([&] { ran.push_back("first, after the broken one"); });
  second->SendWebRequest().OnCompleted([&] { ran.push_back("second"); });
  player.Step();
  // Both transfers finished in one batch: the failure takes neither the
  // first request's other callback nor the second request with it.
  EXPECT_EQ(ran, (std::vector<std::string>{"first, after the broken one", "second"}));
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "the caller's callback broke"));
  // The operation is already complete, so this callback runs inside OnCompleted. Its exception
  // must be caught there as well and not reach the caller.
  EXPECT_NO_THROW(operation.OnCompleted([] { throw std::runtime_error("late"); }));
}

// Runs every transfer's step on a thread of its own, as the libcurl backend's
// worker does, with a step that throws.
class ThrowingThreadBackend : public engine::WebBackend {
 public:
  // Destroying a std::thread that has not been joined ends the program. Joining here also means
  // that whoever removes the backend waits for every step to finish.
  ~ThrowingThreadBackend() override {
    for (auto& t : threads) t.join();
  }
  void Start(std::shared_ptr<engine::WebTransfer> transfer) override {
    // The thread holds its own share of the transfer, so the transfer outlives Start() whatever
    // the caller does with its copy.
    threads.emplace_back([transfer] {
      engine::RunTransferStep(*transfer, WebRequestResult::DataProcessingError,
                              [] { throw std::runtime_error("the decoder ran out of memory"); });
      // Reached only if RunTransferStep kept the exception to itself. One that escaped the
      // thread's function would end the whole process.
      survived = true;
    });
  }
  // Nothing to do, as each step ends by itself and the destructor waits for it.
  void Abort(const std::shared_ptr<engine::WebTransfer>&) override {}
  std::vector<std::thread> threads;
  // Static, because the test reads it after the backend has been destroyed, and atomic because the
  // worker thread writes it.
  static inline std::atomic<bool> survived{false};
};

TEST(WebRequestWorker, AStepThatThrowsOnTheWorkerFailsItsRequestAndTheThreadGoesOn) {
  engine::HeadlessPlayer player;
  engine::LogCapture log;
  WebRequest::SetBackend(std::make_unique<ThrowingThreadBackend>());
  auto request = WebRequest::Get("https://h/picture.png");
  auto& operation = request->SendWebRequest();
  WebRequest::SetBackend(nullptr);  // joins the thread, which must have come back from its step
  EXPECT_TRUE(ThrowingThreadBackend::survived);
  // The worker only records the outcome. The completion is delivered by the player's step, which
  // works even though the backend is already gone.
  player.Step();
  ASSERT_TRUE(operation.isDone()) << "the failed transfer still completes its request";
  // The kind of failure is the one handed to RunTransferStep, and the error text carries the
  // exception's message.
  EXPECT_EQ(request->result(), WebRequestResult::DataProcessingError);
  EXPECT_NE(request->error().find("the decoder ran out of memory"), std::string::npos) << request->error();
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "https://h/picture.png"));
}

TEST_F(WebRequestFake, ACallbackAddedAfterCompletionRunsAtOnce) {
  fake->SetDefault(FakeWebAnswer::Ok(""));
  auto request = WebRequest::Get("https://h/a");
  auto& operation = request->SendWebRequest();
  player.Step();
  ASSERT_TRUE(operation.isDone());
  EXPECT_EQ(operation.progress(), 1.0f);
  bool late = false;
  operation.OnCompleted([&] { late = true; });
  // No step runs in between, so the callback must have been called within OnCompleted itself.
  EXPECT_TRUE(late);
}

TEST_F(WebRequestFake, AnAwaitingTaskResumesInsideTheEvent) {
  fake->Script("https://h/a", {FakeWebAnswer::Ok("payload")});
  auto request = WebRequest::Get("https://h/a");
  auto& operation = request->SendWebRequest();
  std::string seen;
  // The operation and the output are parameters because a coroutine keeps its parameters in its
  // own frame, while captures would stay in the lambda object.
  auto wait = [](engine::WebRequestAsyncOperation& op, std::string& out) -> engine::Task<> {
    co_await op.AsTask();
    out = op.webRequest().text();
  };
  // The task runs up to its co_await during this call, which puts its continuation ahead of the
  // Dispose callback added next. With the order reversed it would find the body already released.
  engine::Task<> task = wait(operation, seen);
  // Disposing in a later callback of the same event comes after the task read the body.
  operation.OnCompleted([&] { request->Dispose(); });
  player.Step();
  EXPECT_TRUE(task.IsDone());
  EXPECT_EQ(seen, "payload");
  EXPECT_TRUE(request->data().empty());
}

// A request is good for one send. Disposing of it uses it up too, even if it was never sent.
TEST_F(WebRequestFake, SendingTwiceOrAfterDisposeThrows) {
  auto request = WebRequest::Get("https://h/a");
  request->SendWebRequest();
  EXPECT_THROW(request->SendWebRequest(), WebRequestError);
  auto disposed = WebRequest::Get("https://h/a");
  disposed->Dispose();
  EXPECT_THROW(disposed->SendWebRequest(), WebRequestError);
}

TEST_F(WebRequestFake, ResultKindsErrorsAndBodies) {
  struct Case {
    FakeWebAnswer answer;
    WebRequestResult result;
    const char* name;
    long code;
    std::string body;
  };
  // A 404 is an answer, so its code and body are kept although the result is an error. A failed
  // connection has neither, which leaves code 0 and an empty text.
  const Case cases[] = {
      {FakeWebAnswer::Ok("hello"), WebRequestResult::Success, "Success", 200, "hello"},
      {FakeWebAnswer::Status(404, "page"), WebRequestResult::ProtocolError, "ProtocolError", 404, "page"},
      {FakeWebAnswer::ConnectionFailure("refused"), WebRequestResult::ConnectionError, "ConnectionError", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake->Script("https://h/x", {c.answer});
    auto request = WebRequest::Get("https://h/x");
    request->SendWebRequest();
    player.Step();
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), c.result);
    EXPECT_STREQ(request->resultName(), c.name);
    EXPECT_EQ(request->responseCode(), c.code);
    EXPECT_EQ(request->text(), c.body);
    // The error text is empty for a success and filled in for both kinds of failure.
    EXPECT_EQ(request->error().empty(), c.result == WebRequestResult::Success);
  }
}

// The answer would take 30 seconds and the limit is 10. Each Step(5.0) moves game time on by five
// seconds, so the test needs no real waiting. The extra step gives the completion a frame to be
// delivered in.
TEST_F(WebRequestFake, TimeOutIsMeasuredInGameTime) {
  fake->Script("https://h/slow", {FakeWebAnswer::Ok("late", 30)});
  auto request = WebRequest::Get("https://h/slow");
  request->timeout = 10;
  request->SendWebRequest();
  player.Step(5.0);
  EXPECT_FALSE(request->isDone());
  player.Step(5.0);
  player.Step();
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
  // The limit is passed on to the backend as well.
  EXPECT_EQ(fake->received().at(0).timeoutSeconds, 10);
}

TEST_F(WebRequestFake, AbortStillDeliversTheEventAsAConnectionError) {
  // A held answer never finishes by itself, so only Abort() can end this request.
  fake->Script("https://h/held", {FakeWebAnswer::Held()});
  auto request = WebRequest::Get("https://h/held");
  int events = 0;
  request->SendWebRequest().OnCompleted([&] { ++events; });
  player.StepFrames(3);
  EXPECT_FALSE(request->isDone());
  request->Abort();
  request->Abort();  // harmless
  EXPECT_FALSE(request->isDone());  // the event comes at the next platform step
  player.Step();
  // Two calls to Abort() still give exactly one event.
  EXPECT_EQ(events, 1);
  EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(request->error(), "Request aborted");
  EXPECT_EQ(fake->Running(), 0);
}

TEST_F(WebRequestFake, DisposeReleasesTheBodyAndDestroyingStopsTheEvent) {
  fake->Script("https://h/a", {FakeWebAnswer::Ok("body")});
  auto request = WebRequest::Get("https://h/a");
  request->SendWebRequest();
  player.Step();
  ASSERT_EQ(request->text(), "body");
  request->Dispose();
  EXPECT_TRUE(request->data().empty());
  EXPECT_EQ(request->result(), WebRequestResult::Success);  // the outcome stays readable

  fake->Script("https://h/b", {FakeWebAnswer::Ok("never seen", 0.1)});
  bool fired = false;
  auto gone = WebRequest::Get("https://h/b");
  gone->SendWebRequest().OnCompleted([&] { fired = true; });
  // The answer is due after 0.1 seconds, about six frames, so the request is destroyed while still
  // under way. Twenty frames leave ample time for a wrongly kept callback to fire.
  gone.reset();
  player.StepFrames(20);
  EXPECT_FALSE(fired);
}

TEST_F(WebRequestFake, ACallbackMayDestroyItsOwnRequest) {
  fake->SetDefault(FakeWebAnswer::Ok("x"));
  auto first = WebRequest::Get("https://h/1");
  auto second = WebRequest::Get("https://h/2");
  int events = 0;
  first->SendWebRequest().OnCompleted([&] {
    ++events;
    // Destroys the operation whose callbacks are being run, and this closure with it, so nothing
    // may touch the captures afterwards. The second request finishes in the same batch and must
    // still get its event.
    first.reset();
  });
  second->SendWebRequest().OnCompleted([&] { ++events; });
  player.Step();
  EXPECT_EQ(events, 2);
  EXPECT_EQ(first, nullptr);
}

TEST_F(WebRequestFake, HeadersAndBodiesReachTheBackendInOrder) {
  fake->SetDefault(FakeWebAnswer::Ok(""));
  auto request = WebRequest::PostJson("https://h/deeplink", "{\"a\":1}");
  request->SetRequestHeader("accept", "application/json");
  // PostJson has already set this header. The new value replaces it in place, so it stays ahead of
  // accept, which was added in between.
  request->SetRequestHeader("Content-Type", "application/json; charset=utf-8");
  request->SendWebRequest();
  // No step has run: the backend receives the request during the send itself.
  ASSERT_EQ(fake->received().size(), 1u);
  const auto& received = fake->received()[0];
  EXPECT_EQ(received.method, "POST");
  EXPECT_EQ(received.body, "{\"a\":1}");
  using Headers = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(received.headers, (Headers{{"Content-Type", "application/json; charset=utf-8"},
                                       {"accept", "application/json"}}));
  // The head has gone out by now, so a later header is refused instead of being silently dropped.
  EXPECT_THROW(request->SetRequestHeader("late", "1"), WebRequestError);
}

TEST_F(WebRequestFake, TexturesBelongToTheRequestAndGoWithDispose) {
  std::vector<engine::Color32> pixels(4 * 3, engine::Color32{10, 20, 30, 255});
  auto png = engine::EncodePng(pixels.data(), 4, 3);
  fake->Script("https://h/t.png", {FakeWebAnswer::Ok(std::string(png.begin(), png.end()))});
  fake->Script("https://h/notimage.png", {FakeWebAnswer::Ok("<html>")});
  auto drawn = WebRequest::GetTexture("https://h/t.png", /*nonReadable=*/true);
  auto broken = WebRequest::GetTexture("https://h/notimage.png");
  drawn->SendWebRequest();
  broken->SendWebRequest();
  player.Step();
  ASSERT_EQ(drawn->result(), WebRequestResult::Success);
  // A share held past Dispose() so that the texture can still be examined afterwards.
  std::shared_ptr<engine::Texture2D> texture = drawn->texture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->height(), 3);
  EXPECT_FALSE(texture->isReadable());
  // The transfer itself worked and only the decoding failed, which makes this a data error and not
  // a connection error.
  EXPECT_EQ(broken->result(), WebRequestResult::DataProcessingError);
  EXPECT_EQ(broken->text(), "<html>");  // the body stays readable
  EXPECT_EQ(broken->texture(), nullptr);

  drawn->Dispose();
  EXPECT_EQ(drawn->texture(), nullptr);
  // Holding a share does not keep the texture in use: disposing of the request marks it for
  // destruction, so code that wants to keep a picture must not dispose of its request.
  EXPECT_TRUE(texture->IsDestroyPending());
}

TEST_F(WebRequestFake, LocalFilesAreReadWhateverTheBackend) {
  // The process id keeps test runs going on at the same time out of each other's files.
  auto dir = std::filesystem::temp_directory_path() / ("brindlemere-web-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    // The unnamed stream closes at the end of the statement, so the bytes are on disk before the
    // request reads them.
    std::ofstream(dir / "a.txt") << "local bytes";
  }
  auto present = WebRequest::Get("file://" + (dir / "a.txt").string());
  auto plain = WebRequest::Get((dir / "a.txt").string());
  auto missing = WebRequest::Get("file://" + (dir / "none.txt").string());
  // Goes through plain pointers because the owning ones cannot be copied into the list.
  for (auto* r : {present.get(), plain.get(), missing.get()}) r->SendWebRequest();
  player.Step();
  EXPECT_EQ(present->result(), WebRequestResult::Success);
  EXPECT_EQ(present->text(), "local bytes");
  EXPECT_EQ(plain->text(), "local bytes");
  // A file that does not exist is reported like a server that cannot be reached.
  EXPECT_EQ(missing->result(), WebRequestResult::ConnectionError);
  EXPECT_TRUE(fake->received().empty());  // files never reach the network backend
  std::filesystem::remove_all(dir);
}

}  // namespace
