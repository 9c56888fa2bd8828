// The service registry: readiness awaited before registration, duplicates,
// failed initialisation, lookups by simple name; the init state's rules.

#include <string>
#include <thread>
#include <vector>

#include "CoreTestSupport.h"
#include "core/BenchmarkService.h"
#include "core/DataService.h"
#include "core/Exceptions.h"
#include "core/ServiceProvider.h"
#include "platform/engine/Device.h"

namespace {

class ManualService : public core::BaseService {
 public:
  void Init(std::any) override { initState.Start(); }  // confirmed later by the test
};

class CountingService : public core::BaseService {
 public:
  explicit CountingService(int tag) : tag(tag) {}
  int tag;
};

class FailingService : public core::BaseService {
 public:
  // Both steps happen inside Init, so the outcome is settled before the service reaches the
  // registry.
  void Init(std::any) override {
    initState.Start();
    initState.Fail();
  }
};

}  // namespace

namespace other {
// Same simple name as a service above, another class.
class CountingService : public core::BaseService {};
}  // namespace other

using coretest::CoreTest;

TEST_F(CoreTest, ReadinessAwaitedBeforeRegistrationCompletesOnlyAfterRegistrationAndInit) {
  core::ServiceProvider registry;
  std::vector<std::string> trace;
  // The coroutine reads its captures through this lambda object, so the lambda must have a name
  // and stay alive until the task ends. Calling a temporary lambda would leave the resumed body
  // with dangling references.
  auto waiter = [&]() -> engine::Task<> {
    bool ok = co_await registry.ServiceReady<ManualService>();
    trace.push_back(std::string("ready ") + (ok ? "true" : "false"));
    // The lookup runs in the same resumption as the wait, which shows that a waiter can use the
    // service at once.
    trace.push_back(registry.GetService<ManualService>() ? "found" : "missing");
  };
  auto task = waiter();
  EXPECT_TRUE(trace.empty());

  auto service = std::make_unique<ManualService>();
  service->Init({});
  // The registry takes ownership on registration. The raw pointer is taken before the move and
  // stays valid while the registry keeps the service.
  auto* raw = service.get();
  registry.RegisterService(std::move(service));
  EXPECT_EQ(registry.GetService<ManualService>(), raw) << "found as soon as it is registered";
  EXPECT_TRUE(trace.empty()) << "not ready before its initialisation completed";

  // Confirming on the main thread resumes the waiter inside this call, so the trace can be checked
  // without stepping a frame.
  raw->initState.Confirm();
  EXPECT_EQ(trace, (std::vector<std::string>{"ready true", "found"}));
  EXPECT_TRUE(task.IsDone());
}

TEST_F(CoreTest, AFailedInitialisationStillMakesTheServiceReady) {
  core::ServiceProvider registry;
  auto service = std::make_unique<FailingService>();
  service->Init({});
  // The task is fetched before the move, and it can still be read once the registry owns the
  // service.
  auto init = service->initTask();
  registry.RegisterService(std::move(service));
  ASSERT_TRUE(init.IsDone());
  // Failure is a result of false here, not a faulted task, so Result does not throw.
  EXPECT_FALSE(init.Result());
  // Ready means that initialisation is over, whatever its outcome. If only success counted, code
  // awaiting a failed service would wait for ever.
  EXPECT_TRUE(registry.ServiceReady<FailingService>().IsDone());
}

TEST_F(CoreTest, ASecondRegistrationOfOneNameIsRefusedAndTheFirstStays) {
  engine::LogCapture log;
  core::ServiceProvider registry;
  auto first = std::make_unique<CountingService>(1);
  first->Init({});
  registry.RegisterService(std::move(first));
  auto second = std::make_unique<CountingService>(2);
  second->Init({});
  // A refusal comes back through the returned task; the call itself does not throw. A caller that
  // drops the task sees nothing but the log entry checked below.
  auto task = registry.RegisterService(std::move(second));

  ASSERT_TRUE(task.IsFaulted());
  EXPECT_THROW(task.Result(), core::DuplicateServiceException);
  // The tag tells two objects of one class apart: 1 is the first registration, so the second has
  // not replaced it.
  EXPECT_EQ(registry.GetService<CountingService>()->tag, 1);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Unhandled exception in an asynchronous routine"));
  // Another class under the same simple name is a duplicate too, and is not found as itself.
  auto other = std::make_unique<other::CountingService>();
  other->Init({});
  EXPECT_TRUE(registry.RegisterService(std::move(other)).IsFaulted());
  // The name is taken, but by an object of the other class. The lookup gives null and not a
  // pointer of the wrong type.
  EXPECT_EQ(registry.GetService<other::CountingService>(), nullptr);
}

TEST_F(CoreTest, InitStateFirstOutcomeWinsAndCanBeConfirmedFromAWorker) {
  core::InitState failed;
  EXPECT_TRUE(failed.Start());
  // Start reports whether this call began the initialisation, so a repeated call gives false.
  EXPECT_FALSE(failed.Start());
  failed.Fail();
  // A confirmation after a failure is ignored without an exception, and the state stays Failed.
  failed.Confirm();
  EXPECT_EQ(failed.state(), core::InitState::StateEnum::Failed);
  EXPECT_FALSE(failed.InitTask().Result());
  // The assertion demands success: a failed state throws although its task is complete.
  EXPECT_THROW(failed.AssertOnInitializd(), core::UninitializedException);

  core::InitState fromWorker;
  bool resumed = false;
  auto waiter = [&]() -> engine::Task<> {
    co_await fromWorker.InitTask();
    // This records the thread and not just the fact: a resumption on the worker would store false
    // and fail the last check.
    resumed = engine::IsMainThread();
  };
  auto task = waiter();
  // Joining at once guarantees that Confirm has run before the flag is read. The continuation is
  // only queued by then, so the worker never touches the flag.
  std::thread([&] { fromWorker.Confirm(); }).join();
  EXPECT_FALSE(resumed) << "awaiters resume on the main thread, not on the worker";
  // The step runs the queued continuation on the main thread.
  player->Step();
  EXPECT_TRUE(resumed);
  EXPECT_NO_THROW(fromWorker.AssertOnInitializd());
}

TEST_F(CoreTest, DataServiceKeepsOneModelPerTypeAndBenchmarkWarnsOnUnmatchedEnds) {
  struct Model : core::BaseModel {
    Model() : core::BaseModel("Model") {}
  };
  core::DataService data;
  // Asking for a model that was never set throws; there is no null to test for.
  EXPECT_THROW(data.GetModel<Model>(), std::out_of_range);
  auto& m = data.SetModel(std::make_unique<Model>());
  EXPECT_EQ(data.GetModel<Model>(), &m);

  engine::LogCapture log;
  core::BenchmarkService::StartTiming("block");
  EXPECT_GE(core::BenchmarkService::EndTiming("block"), 0);
  // The first end used up the start, so this one finds no open block. It returns -1, which a real
  // measurement, being zero or more, cannot be confused with.
  EXPECT_EQ(core::BenchmarkService::EndTiming("block"), -1);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Unmatched end for block #block# !!"));
}

TEST_F(CoreTest, FrameworkSizes) {
  EXPECT_EQ(core::Framework::GetSize(core::Framework::SizeType::None), -1);
  EXPECT_EQ(core::Framework::GetSize(core::Framework::SizeType::ThumbnailSave), 512);
  // 240-pixel thumbnails: half of a 480-pixel screen.
  engine::Device::Get().SetScreen(480, 960);
  core::Framework::SetThumbnailRenderSpecifics(0.5f, 12);
  EXPECT_EQ(core::Framework::GetThumbnailPresentSize(), 240);
  EXPECT_EQ(core::Framework::GetDynamicTextureSize(), 1536);
  // The scale applies on top of the render specifics: 480 × 0.5 × 0.5 = 120.
  core::Framework::SetThumbnailScale(0.5f);
  EXPECT_EQ(core::Framework::GetThumbnailPresentSize(), 120);
  core::Framework::SetThumbnailRenderSpecifics(2.0f, 1);
  // Setting the scale replaces the earlier half. With the half still in force the size would come
  // out below 512 and the upper limit would not show; at 1, 480 × 2 = 960 is cut to 512.
  core::Framework::SetThumbnailScale(1);
  EXPECT_EQ(core::Framework::GetThumbnailPresentSize(), 512) << "at most 512";
}

namespace {

// Records its destruction and what it could still find in the registry then.
template <int N>
class OrderedService : public core::BaseService {
 public:
  // Both references are used again in the destructor, so the log and the registry must outlive the
  // service.
  OrderedService(std::vector<std::string>& log, core::ServiceProvider& registry) : log_(log), registry_(registry) {}
  // The destructor queries the registry while that is letting the service go. This works only if
  // the entry is removed before the object is destroyed and the registry can still answer lookups.
  ~OrderedService() override {
    // Its number, how many services remain, and whether it is still listed.
    log_.push_back(std::to_string(N) + ":" + std::to_string(registry_.registeredNames().size()) +
                   (registry_.GetService<OrderedService<N>>() ? " listed" : ""));
  }

 private:
  std::vector<std::string>& log_;
  core::ServiceProvider& registry_;
};

}  // namespace

TEST(Registry, ServicesAreDestroyedLastRegisteredFirstEachAfterLeavingTheRegistry) {
  // The log is declared outside the block because the last service writes to it while the registry
  // itself is being destroyed.
  std::vector<std::string> log;
  {
    core::ServiceProvider registry;
    // Registered against the order of the names, which the registry's map keeps.
    registry.RegisterService(std::make_unique<OrderedService<2>>(log, registry));
    // Each number makes a class of its own with its own registered name, so the three do not count
    // as duplicates.
    registry.RegisterService(std::make_unique<OrderedService<3>>(log, registry));
    registry.RegisterService(std::make_unique<OrderedService<1>>(log, registry));
    registry.DestroyServices();
    // Registered as 2, 3, 1, they go as 1, 3, 2, which is neither rising nor falling by name, so a
    // walk over the map could not pass. The second figure counts down the services left: 2, 1, 0.
    EXPECT_EQ(log, (std::vector<std::string>{"1:2", "3:1", "2:0"}));
    EXPECT_TRUE(registry.registeredNames().empty());
    EXPECT_FALSE(registry.GetService<OrderedService<2>>());
    // An emptied registry accepts services again, even under a name it held before. This one is
    // left for the registry's destructor.
    registry.RegisterService(std::make_unique<OrderedService<1>>(log, registry));
  }
  // The registry's own end keeps the same order.
  EXPECT_EQ(log.back(), "1:0");
}
