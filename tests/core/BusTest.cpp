// The event bus: delivery order, inactive and deleted listeners, listeners
// added during a delivery, throwing handlers, nested sends.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "core/BusService.h"
#include "core/Messages.h"

namespace {

// A listener that records what it receives under its own label.
class Recorder : public core::IMessageListener {
 public:
  // The trace is held by reference and shared between recorders, so one vector shows the order
  // across listeners; it has to outlive them.
  Recorder(std::string label, std::vector<std::string>& trace, std::vector<core::BusMessageTypes> types)
      : label(std::move(label)), trace(trace), types(std::move(types)) {}
  bool IsActive() override { return active; }
  std::vector<core::HandlerTuple> GetInterested() override {
    std::vector<core::HandlerTuple> out;
    for (auto t : types)
      out.push_back({t, [this](core::BusMessage& m) {
                       // The entry is written before the hook runs, so a handler that throws or
                       // sends a nested message has already left its mark.
                       trace.push_back(label + ":" + core::BusMessageTypeName(m.enumType));
                       if (onMessage) onMessage(m);
                     }});
    return out;
  }
  std::string label;
  std::vector<std::string>& trace;
  std::vector<core::BusMessageTypes> types;
  // Read through IsActive at the time of a delivery, so a test can switch a registered listener
  // off and on.
  bool active = true;
  std::function<void(core::BusMessage&)> onMessage;
};

using T = core::BusMessageTypes;

}  // namespace

using coretest::CoreTest;

TEST_F(CoreTest, BusDeliversToCatchAllFirstThenByTypeInRegistrationOrder) {
  core::BusService bus;
  std::vector<std::string> trace;
  // The catch-all is registered between the two typed listeners, so its place at the front cannot
  // come from registration order.
  Recorder a("a", trace, {T::LevelStart}), all("all", trace, {T::Any}), b("b", trace, {T::LevelStart});
  bus.AddListener(a);
  bus.AddListener(all);
  bus.AddListener(b);

  engine::LogCapture log;
  bus.SendMessage(core::LevelStart());
  EXPECT_EQ(trace, (std::vector<std::string>{"all:LevelStart", "a:LevelStart", "b:LevelStart"}));
  // The line is logged with type Assert, colour tag included, although nothing has failed.
  EXPECT_TRUE(log.Contains(engine::LogType::Assert, "<color=#EFD51D>【BusMessage】LevelStart</color>"));

  trace.clear();
  bus.SendMessage(core::HintUsed());
  EXPECT_EQ(trace, (std::vector<std::string>{"all:HintUsed"}));
  core::BusService quiet;
  quiet.SendMessage(core::BusMessage(T::RefreshBannerData));
  EXPECT_TRUE(log.Contains("【BusMessage】RefreshBannerData")) << "logged even with nobody listening";
}

TEST_F(CoreTest, BusSkipsInactiveAndDeletedListenersWithoutQueueing) {
  core::BusService bus;
  std::vector<std::string> trace;
  Recorder sleeper("sleeper", trace, {T::LevelComplete});
  auto gone = std::make_unique<Recorder>("gone", trace, std::vector<T>{T::LevelComplete});
  bus.AddListener(sleeper);
  bus.AddListener(*gone);
  // No removal comes before the deletion; the bus has to notice by itself that this listener is
  // gone and must not call it.
  gone.reset();

  sleeper.active = false;
  bus.SendMessage(core::LevelComplete());
  EXPECT_TRUE(trace.empty());
  sleeper.active = true;
  bus.SendMessage(core::LevelComplete());
  EXPECT_EQ(trace, (std::vector<std::string>{"sleeper:LevelComplete"})) << "nothing was kept for it meanwhile";
}

TEST_F(CoreTest, BusSkipsListenersOfDestroyedSceneObjects) {
  struct Comp : engine::Component, core::IMessageListener {
    int received = 0;
    bool IsActive() override { return true; }
    std::vector<core::HandlerTuple> GetInterested() override {
      return {{T::UIReady, [this](core::BusMessage&) { ++received; }}};
    }
    // Ties the listener's life to its scene object, so the bus can tell that the object was
    // destroyed while the component still exists in memory.
    std::shared_ptr<const engine::LifeToken> lifeToken() const override { return sceneObject().lifeToken(); }
  };
  core::BusService bus;
  auto& object = player->scene().Create("listener");
  auto& comp = object.AddComponent<Comp>();
  bus.AddListener(comp);
  bus.SendMessage(core::UIReady());
  EXPECT_EQ(comp.received, 1);
  object.Destroy();  // takes effect at the end of the frame; the bus stops calling it now
  bus.SendMessage(core::UIReady());
  EXPECT_EQ(comp.received, 1);
  // The step ends the frame and the destruction takes effect, so comp may no longer be read; the
  // last send only has to pass without calling it.
  player->Step();
  bus.SendMessage(core::UIReady());
}

TEST_F(CoreTest, AListenerAddedDuringADeliveryReceivesFromTheNextMessage) {
  core::BusService bus;
  std::vector<std::string> trace;
  Recorder first("first", trace, {T::GameStarted}), late("late", trace, {T::GameStarted});
  bool added = false;
  first.onMessage = [&](core::BusMessage&) {
    // The guard matters on the second message: adding late again for the same type would throw.
    if (!added) {
      added = true;
      bus.AddListener(late);
    }
  };
  bus.AddListener(first);
  bus.SendMessage(core::GameStarted());
  EXPECT_EQ(trace, (std::vector<std::string>{"first:GameStarted"}));
  bus.SendMessage(core::GameStarted());
  EXPECT_EQ(trace, (std::vector<std::string>{"first:GameStarted", "first:GameStarted", "late:GameStarted"}));
}

TEST_F(CoreTest, AThrowingHandlerIsLoggedAndTheOthersStillReceive) {
  core::BusService bus;
  std::vector<std::string> trace;
  Recorder thrower("thrower", trace, {T::LevelStart}), after("after", trace, {T::LevelStart});
  thrower.onMessage = [](core::BusMessage&) { throw std::runtime_error("boom"); };
  bus.AddListener(thrower);
  bus.AddListener(after);
  engine::LogCapture log;
  // The bus catches what a handler throws, logs it as an error with the message's name and goes on
  // to the next listener, so the sender does not see the exception.
  EXPECT_NO_THROW(bus.SendMessage(core::LevelStart()));
  EXPECT_EQ(trace, (std::vector<std::string>{"thrower:LevelStart", "after:LevelStart"}));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "LevelStart"));
  EXPECT_TRUE(log.Contains("【BusMessage】LevelStart"));
}

TEST_F(CoreTest, ANestedSendIsDeliveredAndLoggedBeforeTheOuterGoesOn) {
  core::BusService bus;
  std::vector<std::string> trace;
  Recorder outer("outer", trace, {T::LevelComplete}), inner("inner", trace, {T::ShowToast}),
      second("second", trace, {T::LevelComplete});
  // The bus is entered again from inside a delivery; the inner send runs to its end before second
  // is reached.
  outer.onMessage = [&](core::BusMessage&) { bus.SendMessage(core::ShowToast(12)); };
  bus.AddListener(outer);
  bus.AddListener(inner);
  bus.AddListener(second);
  engine::LogCapture log;
  bus.SendMessage(core::LevelComplete());
  EXPECT_EQ(trace, (std::vector<std::string>{"outer:LevelComplete", "inner:ShowToast", "second:LevelComplete"}));
  auto lines = log.Lines();
  ASSERT_GE(lines.size(), 2u);
  // The log line is written after a message's delivery, so the nested ShowToast ends up ahead of
  // the LevelComplete that caused it.
  EXPECT_NE(lines[0].text.find("ShowToast"), std::string::npos);
  EXPECT_NE(lines[1].text.find("LevelComplete"), std::string::npos);
}

TEST_F(CoreTest, RegisteringOneListenerTwiceForATypeThrowsAndSkipsTheRestOfItsTuples) {
  struct Twice : core::IMessageListener {
    std::vector<std::string> got;
    bool IsActive() override { return true; }
    std::vector<core::HandlerTuple> GetInterested() override {
      // Tuples are registered in order and nothing is undone on failure: hint1 stays, hint2
      // throws, and BucketsUsed is not reached.
      return {{T::HintUsed, [this](core::BusMessage&) { got.push_back("hint1"); }},
              {T::HintUsed, [this](core::BusMessage&) { got.push_back("hint2"); }},
              {T::BucketsUsed, [this](core::BusMessage&) { got.push_back("bucket"); }}};
    }
  } listener;
  core::BusService bus;
  EXPECT_THROW(bus.AddListener(listener), std::invalid_argument);
  bus.SendMessage(core::HintUsed());
  bus.SendMessage(core::BucketsUsed());
  EXPECT_EQ(listener.got, (std::vector<std::string>{"hint1"}));
}

TEST_F(CoreTest, MessageCatalogueSetsTypesAndDefaults) {
  EXPECT_EQ(core::CategoryListMes().enumType, T::CategoryList);
  EXPECT_EQ(core::NetRetryRequestMessage().enumType, T::NetRetryRequest);
  // Pins the number and not just the name, so renumbering the enum fails here.
  EXPECT_EQ(static_cast<int>(core::AppStart().enumType), 16);
  // Only the 12 is given: the text is looked up from it, while offset and duration come from
  // defaults.
  core::ShowToast toast(12);
  EXPECT_EQ(toast.offsetY, 60);
  EXPECT_EQ(toast.duration, 1);
  EXPECT_EQ(toast.toastText(), "Game start failed.");
  EXPECT_EQ(core::SwitchToPlan().planIndex, -1);
  EXPECT_EQ(core::BusMessageTypeName(T::State_OpenedGame), "State_OpenedGame");
  // A value without a name falls back to its decimal digits, so a log line can still show which
  // one it was.
  EXPECT_EQ(core::BusMessageTypeName(static_cast<T>(11)), "11");
}
