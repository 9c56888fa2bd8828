// The request queue over the scripted backend: budgets per level, stack order,
// repeats and their bus messages, time-outs, disposal and the client headers.

#include <filesystem>
#include <fstream>

#include "core/Exceptions.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "tests/net/NetTestSupport.h"

namespace {

using engine::FakeWebAnswer;
using net::BaseQueuedWebRequest;
using net::EngineHttpRequest;
using net::EngineHttpRequestText;
using State = BaseQueuedWebRequest::State;

// Each test builds requests through a shared queue, moves it on with explicit frame steps and then
// checks request states, slot counts, logs and what the scripted backend received. Running a
// request only queues it. Its first attempt goes out in a later step, so the order of Run, Step
// and Dispose decides which state a test meets. Answers must be scripted before the step that
// starts the request. Completion is seen through the returned task or through a continuation that
// copies results into locals.
class WebRequestServiceTest : public nettest::NetTest {
 protected:
  std::unique_ptr<EngineHttpRequestText> Make(int priority, const std::string& url, int retryCount = 0) {
    auto request = web->BuildRequest<EngineHttpRequestText>(priority);
    request->url = url;
    request->retryCount = retryCount;
    return request;
  }
  std::vector<std::string> ReceivedUrls() const {
    std::vector<std::string> urls;
    for (const auto& r : backend->received()) urls.push_back(r.url);
    return urls;
  }
};

// Distinct addresses let a test script answers and count attempts per request.
std::string Url(int i) { return "https://example.test/item/" + std::to_string(i); }

// Eleven requests meet a budget of ten. Starting from the newest, Url(10) down to Url(1) go out
// and Url(0) is the one left queued.
TEST_F(WebRequestServiceTest, ALevelStartsAtMostItsBudgetAndTheNewestFirst) {
  backend->SetDefault(FakeWebAnswer::Held());
  std::vector<std::unique_ptr<EngineHttpRequestText>> requests;
  for (int i = 0; i < 11; ++i) {
    requests.push_back(Make(4, Url(i)));
    requests.back()->Run().Forget();
  }
  Step();
  auto urls = ReceivedUrls();
  ASSERT_EQ(urls.size(), 10u);
  EXPECT_EQ(urls.front(), Url(10));  // last in, first out
  EXPECT_EQ(std::count(urls.begin(), urls.end(), Url(0)), 0);
  EXPECT_EQ(web->running(4), 10);
  EXPECT_EQ(requests[0]->state(), State::Queued);

  // The default must change before the slots come free. Otherwise request 0 would start in a later
  // step and be held as well.
  backend->SetDefault(FakeWebAnswer::Ok("done"));
  backend->ReleaseHeld();
  Step(2);
  EXPECT_EQ(ReceivedUrls().back(), Url(0));
  EXPECT_EQ(requests[1]->state(), State::Finished);
  EXPECT_TRUE(requests[1]->succeeded());
}

TEST_F(WebRequestServiceTest, AFullLevelHoldsBackNoOtherLevel) {
  backend->SetDefault(FakeWebAnswer::Held());
  std::vector<std::unique_ptr<EngineHttpRequestText>> requests;
  for (int i = 0; i < 12; ++i) {
    requests.push_back(Make(5, Url(i)));
    requests.back()->Run().Forget();
  }
  // This step fills level 5 before the level 4 request exists, so that request arrives while the
  // other level is already full: ten running and two of the twelve pending.
  Step();
  auto level4 = Make(4, Url(99));
  level4->Run().Forget();
  Step();
  EXPECT_EQ(level4->state(), State::Running);
  EXPECT_EQ(web->running(5), 10);
  EXPECT_EQ(web->pending(5), 2u);
}

// Levels run from 0 to 5: 9 becomes 5, -2 becomes 0, and 4 stays as it is. The three request types
// show that clamping does not depend on the type built.
TEST_F(WebRequestServiceTest, PrioritiesOutsideTheLevelsAreClampedOnce) {
  EXPECT_EQ(web->BuildRequest<EngineHttpRequest>(9)->priority(), 5);
  EXPECT_EQ(web->BuildRequest<net::EngineHttpRequestTexture>(-2)->priority(), 0);
  EXPECT_EQ(web->BuildRequest<net::EngineHttpRequestPost>(4)->priority(), 4);
}

TEST_F(WebRequestServiceTest, DisposingAWaitingRequestMakesNoCallAndGivesItsTurnBack) {
  backend->SetDefault(FakeWebAnswer::Ok("x"));
  auto request = Make(0, Url(1));
  bool resumed = false;
  // Starts as true so that the later false can only have been written by the continuation.
  bool succeededSeen = true;
  request->Run().ContinueWith([&] {
    resumed = true;
    succeededSeen = request->succeeded();
  });
  // No frame has passed since Run, so the request is still queued. Disposal resumes the waiting
  // caller inside this call, which is why both flags are checked before the next step.
  request->Dispose();
  EXPECT_TRUE(resumed);
  EXPECT_FALSE(succeededSeen);
  EXPECT_EQ(request->state(), State::Idle);
  Step();
  EXPECT_TRUE(backend->received().empty());
  EXPECT_EQ(web->running(0), 0);
  EXPECT_EQ(web->pending(0), 0u);
}

// The destructor has to do what disposal does, in both states. The running request is stepped
// before the other one is queued. With the opposite order both would have started and nothing
// would be waiting.
TEST_F(WebRequestServiceTest, ARequestDestroyedWhileWaitingOrRunningGivesItsSlotBack) {
  backend->SetDefault(FakeWebAnswer::Held());
  auto waiting = Make(3, Url(1));
  auto running = Make(3, Url(2));
  running->Run().Forget();
  Step();
  waiting->Run().Forget();
  EXPECT_EQ(web->running(3), 1);
  running.reset();
  waiting.reset();
  // The slot is back at once, without a frame in between. The step that follows shows that the
  // queue neither starts the destroyed waiting request nor returns a slot twice.
  EXPECT_EQ(web->running(3), 0);
  Step();
  EXPECT_EQ(web->running(3), 0);
  EXPECT_EQ(backend->received().size(), 1u);
}

TEST_F(WebRequestServiceTest, ANotFoundWithoutRepeatsEndsOnceWithAWarningAndNoBusMessage) {
  engine::LogCapture log;
  backend->Script(Url(1), {FakeWebAnswer::Status(404)});
  auto request = Make(5, Url(1), 0);
  auto run = request->Run();
  // Three frames rather than one leave room for an unwanted second attempt to show up in the
  // count.
  Step(3);
  ASSERT_TRUE(run.IsDone());
  EXPECT_EQ(backend->Attempts(Url(1)), 1);
  EXPECT_FALSE(request->succeeded());
  EXPECT_EQ(request->data(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, ">>> Web request finished with error [" + Url(1) + "] \n >>> "));
  EXPECT_TRUE(retries.states.empty());
}

// A retry count of -1 repeats without limit. Three failures followed by a success make four
// attempts and pauses of 3.5 s in total, about 210 frames.
TEST_F(WebRequestServiceTest, UnlimitedRepeatsOfAFailingServerReportTheFirstRepeatAndTheSuccess) {
  engine::LogCapture log;
  backend->Script(Url(1), {FakeWebAnswer::Status(500), FakeWebAnswer::Status(500), FakeWebAnswer::Status(500),
                           FakeWebAnswer::Ok("fine")});
  auto request = Make(0, Url(1), -1);
  std::string body;
  // The body is also the loop's stop signal, so the scripted success must not be empty.
  request->Run().ContinueWith([&] { body = request->text(); });
  // Repeats pause 0.5 s, 1 s and 2 s; at 60 frames a second that is well within 300 frames.
  for (int i = 0; i < 300 && body.empty(); ++i) Step();
  EXPECT_EQ(body, "fine");
  EXPECT_EQ(backend->Attempts(Url(1)), 4);
  // Three repeats took place, yet the bus hears of the start and the failure once each: later
  // repeats add no messages until the success.
  EXPECT_EQ(retries.states, (std::vector<std::string>{"request", "request_fail", "request_success"}));
  EXPECT_FALSE(log.Contains(engine::LogType::Warning, ">>> Web request"));
  // The pause doubles: the later repeats start further apart.
  const auto& received = backend->received();
  ASSERT_EQ(received.size(), 4u);
  // The gap between two starts holds the failed attempt as well as the pause, so only a lower
  // bound can be checked.
  EXPECT_GE(received[1].startTime - received[0].startTime, 0.5);
  EXPECT_GE(received[3].startTime - received[2].startTime, 2.0);
}

// A limit of 2 means one first attempt plus two repeats. The fourth answer would succeed, so it
// reveals any attempt beyond the limit.
TEST_F(WebRequestServiceTest, LimitedRepeatsComeOnePerFrameAndEndWithTheLastFailure) {
  engine::LogCapture log;
  backend->Script(Url(1), {FakeWebAnswer::ConnectionFailure(), FakeWebAnswer::ConnectionFailure(),
                           FakeWebAnswer::ConnectionFailure(), FakeWebAnswer::Ok("late")});
  auto request = Make(2, Url(1), 2);
  auto run = request->Run();
  // Ten frames are about 0.17 s, less than the shortest pause of 0.5 s for unlimited repeats.
  // Finishing within them proves that limited repeats do not wait.
  Step(10);
  ASSERT_TRUE(run.IsDone());
  EXPECT_EQ(backend->Attempts(Url(1)), 3);
  EXPECT_FALSE(request->succeeded());
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, ">>> Web request connection error [" + Url(1) + "]"));
  EXPECT_EQ(retries.states, (std::vector<std::string>{"request", "request_fail"}));
}

// Both requests may repeat without limit, but a 404 ends after one attempt while a 429 is tried
// again. The second answer for each address would succeed, so success tells whether a repeat took
// place.
TEST_F(WebRequestServiceTest, AClientErrorIsFinalEvenWithoutARepeatLimit) {
  backend->Script(Url(1), {FakeWebAnswer::Status(404), FakeWebAnswer::Ok("never")});
  backend->Script(Url(2), {FakeWebAnswer::Status(429), FakeWebAnswer::Ok("later")});
  auto missing = Make(0, Url(1), -1);
  auto throttled = Make(0, Url(2), -1);
  auto a = missing->Run();
  auto b = throttled->Run();
  // 120 frames are 2 s, enough for the first pause of 0.5 s.
  for (int i = 0; i < 120 && !b.IsDone(); ++i) Step();
  EXPECT_TRUE(a.IsDone());
  EXPECT_FALSE(missing->succeeded());
  EXPECT_EQ(backend->Attempts(Url(1)), 1);
  EXPECT_TRUE(throttled->succeeded());
  EXPECT_EQ(backend->Attempts(Url(2)), 2);
}

TEST_F(WebRequestServiceTest, ATimeOutIsAConnectionError) {
  engine::LogCapture log;
  backend->Script(Url(1), {FakeWebAnswer::Ok("slow", 30)});
  auto request = Make(5, Url(1), 0);
  request->timeout = 15;
  auto run = request->Run();
  // The bound of 1200 frames is 20 s, beyond the limit of 15 but short of the answer's 30. The run
  // can therefore end in this loop only through the time-out.
  for (int i = 0; i < 60 * 20 && !run.IsDone(); ++i) Step();
  ASSERT_TRUE(run.IsDone());
  EXPECT_FALSE(request->succeeded());
  EXPECT_EQ(backend->received().at(0).timeoutSeconds, 15);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, ">>> Web request connection error"));
}

// The first throw is met while the request is queued and the second while it is running. The
// rejected calls leave the original run alone, so one attempt reaches the backend.
TEST_F(WebRequestServiceTest, RunningTwiceWithoutWaitingThrows) {
  backend->SetDefault(FakeWebAnswer::Held());
  auto request = Make(0, Url(1));
  request->Run().Forget();
  EXPECT_THROW(request->Run(), core::WebRequestAlreadingRunningException);
  Step();
  EXPECT_THROW(request->Run(), core::WebRequestAlreadingRunningException);
  EXPECT_EQ(backend->received().size(), 1u);
}

TEST_F(WebRequestServiceTest, AnAutoDisposedRequestHandsItsBodyToTheCallerAndIsIdleAfterwards) {
  backend->Script(Url(1), {FakeWebAnswer::Ok("payload")});
  auto request = Make(0, Url(1));
  request->autoDispose = true;
  std::string body;
  // The body has to be copied inside the continuation, because disposal follows it and drops the
  // engine request.
  request->Run().ContinueWith([&] { body = request->text(); });
  Step(3);
  EXPECT_EQ(body, "payload");
  EXPECT_EQ(request->state(), State::Idle);
  EXPECT_EQ(request->engineRequest(), nullptr);
}

// The continuation runs before the automatic disposal of the first run. By then the request is
// already queued again, and that late disposal must leave the second run alone.
TEST_F(WebRequestServiceTest, AnAutoDisposalDoesNotCancelARunStartedByTheCaller) {
  backend->Script(Url(1), {FakeWebAnswer::Ok("first"), FakeWebAnswer::Ok("second")});
  auto request = Make(0, Url(1));
  request->autoDispose = true;
  std::vector<std::string> bodies;
  // Declared outside the continuation so that the second run's task outlives the lambda that
  // starts it.
  engine::Task<> second;
  request->Run().ContinueWith([&] {
    bodies.push_back(request->text());
    request->Dispose();
    second = request->Run();
    second.ContinueWith([&] { bodies.push_back(request->text()); });
  });
  Step(5);
  EXPECT_EQ(bodies, (std::vector<std::string>{"first", "second"}));
}

TEST_F(WebRequestServiceTest, DisposingARunningRequestAbandonsItsAttempt) {
  backend->SetDefault(FakeWebAnswer::Held());
  // Unlimited repeats make the check stricter: an aborted attempt must not count as a failure
  // worth repeating.
  auto request = Make(1, Url(1), -1);
  auto run = request->Run();
  Step();
  ASSERT_EQ(request->state(), State::Running);
  request->Dispose();
  EXPECT_TRUE(run.IsDone());
  EXPECT_EQ(request->engineRequest(), nullptr);
  Step(3);  // the aborted attempt's event comes back and gives the slot back
  EXPECT_EQ(web->running(1), 0);
  EXPECT_EQ(backend->received().size(), 1u);
}

TEST_F(WebRequestServiceTest, APhoneSendsTheClientHeadersInOrderAndALocalFileNone) {
  engine::Device::Get().platform = engine::RuntimePlatform::Android;
  engine::Prefs::Get().SetString("distinctId", "user-7");
  backend->SetDefault(FakeWebAnswer::Ok("{}"));
  auto remote = Make(0, Url(1));
  remote->Run().Forget();
  auto file = std::filesystem::temp_directory_path() / "brindlemere-net-local.txt";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // request reads it.
  std::ofstream(file) << "local";
  auto local = Make(0, "file://" + file.string());
  std::string localText;
  local->Run().ContinueWith([&] { localText = local->text(); });
  Step(3);
  ASSERT_EQ(backend->received().size(), 1u);  // the file is read without the network
  std::vector<std::string> names;
  std::string os, taid, timestamp;
  // Names are collected in the order received because the comparison below covers order as well as
  // presence.
  for (const auto& [name, value] : backend->received()[0].headers) {
    names.push_back(name);
    if (name == "x-client-os") os = value;
    if (name == "x-user-taid") taid = value;
    if (name == "x-client-timestamp") timestamp = value;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"x-client-version", "x-user-taid", "x-client-os", "x-client-timestamp",
                                             "x-client-language", "x-client-country", "x-client-zone"}));
  EXPECT_EQ(os, "Android");
  EXPECT_EQ(taid, "user-7");
  EXPECT_EQ(timestamp, std::to_string(nettest::kNoonMarch10));
  EXPECT_TRUE(EngineHttpRequest::ClientHeaders("file://" + file.string()).empty());
  EXPECT_EQ(localText, "local");
  std::filesystem::remove(file);

  // The same remote address that carried seven headers on Android gets none on the Linux player,
  // so the platform alone decides here.
  engine::Device::Get().platform = engine::RuntimePlatform::LinuxPlayer;
  EXPECT_TRUE(EngineHttpRequest::ClientHeaders(Url(1)).empty());
}

// Repeats are unlimited, yet a refused address ends in the first step, with an error in the log
// instead of a warning.
TEST_F(WebRequestServiceTest, AnAddressTheEngineRefusesFinishesUnsucceededWithoutRepeats) {
  engine::LogCapture log;
  auto request = Make(0, "ftp://example.test/x", -1);
  auto run = request->Run();
  Step();
  EXPECT_TRUE(run.IsDone());
  EXPECT_EQ(request->state(), State::Finished);
  EXPECT_FALSE(request->succeeded());
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "[ftp://example.test/x]"));
  // Sixty frames are 1 s, longer than the first repeat pause, so a repeat taking up a slot would
  // have had time to begin.
  Step(60);
  EXPECT_EQ(web->running(0), 0);
}

// The base type has no address to fetch, yet it passes through the queue like the others: queued
// after Run, finished one step later, with its slot returned.
TEST_F(WebRequestServiceTest, TheBaseRequestFinishesAtTheEndOfItsFrame) {
  BaseQueuedWebRequest request(*web, 2);
  auto run = request.Run();
  EXPECT_EQ(request.state(), State::Queued);
  Step();
  EXPECT_TRUE(run.IsDone());
  EXPECT_EQ(request.state(), State::Finished);
  EXPECT_EQ(web->running(2), 0);
}

}  // namespace
