// The order of callbacks and waits within frames.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/HeadlessPlayer.h"

namespace {

// Records every callback and routine segment as a "tag.Event" string in one shared list, then
// compares the whole list with the expected order. Recorder components and the Stepper routine
// append to it while a headless player steps frames. The tests clear it between phases, so each
// comparison covers just the calls or frames since the last clear; without that, creation
// callbacks would mix with those of the frame under test. The later tests use the same log for
// destruction, activation, reparenting and a callback that throws.
std::vector<std::string> g_events;

// Logs each callback under its tag. The tag is public so that a test can also tell which component
// a lookup returned.
class Recorder : public engine::Component {
 public:
  explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
  std::string tag_;

 protected:
  void Awake() override { g_events.push_back(tag_ + ".Awake"); }
  void OnEnable() override { g_events.push_back(tag_ + ".OnEnable"); }
  void OnDisable() override { g_events.push_back(tag_ + ".OnDisable"); }
  void Start() override { g_events.push_back(tag_ + ".Start"); }
  void Update() override { g_events.push_back(tag_ + ".Update"); }
  void LateUpdate() override { g_events.push_back(tag_ + ".LateUpdate"); }
  void OnDestroy() override { g_events.push_back(tag_ + ".OnDestroy"); }
  void OnParentChanged() override { g_events.push_back(tag_ + ".OnParentChanged"); }
};

// The tag is taken by value because the coroutine's frame keeps its own copy; a reference to the
// caller's temporary would dangle after the first suspension.
engine::Routine Stepper(std::string tag) {
  g_events.push_back(tag + ".first");
  co_await engine::WaitForNextFrame();
  g_events.push_back(tag + ".next");
  co_await engine::WaitForEndOfFrame();
  g_events.push_back(tag + ".endOfFrame");
}

struct FrameOrder : ::testing::Test {
  // The list is global and outlives each test, so events of an earlier test in the same process
  // must be dropped.
  void SetUp() override { g_events.clear(); }
};

TEST_F(FrameOrder, HierarchyIsCreatedWholeThenCallbacksRunParentsFirst) {
  engine::HeadlessPlayer player;
  engine::Prefab prefab = [] {
    auto root = std::make_unique<engine::SceneObject>("Root");
    root->AddComponent<Recorder>("root.a");
    root->AddComponent<Recorder>("root.b");
    auto& child = root->CreateChild("Child");
    child.AddComponent<Recorder>("child");
    // Switched off before it joins the scene, this object still gets Awake, but no OnEnable, Start
    // or Update.
    child.CreateChild("Hidden").SetActive(false);
    child.Find("Hidden")->AddComponent<Recorder>("hidden");
    return root;
  };
  EXPECT_TRUE(g_events.empty()) << "nothing runs before the hierarchy joins the scene";
  engine::SceneObject& root = player.scene().Instantiate(prefab);
  // Awake and OnEnable run as a pair for each component, so root.a is already enabled when root.b
  // awakes.
  EXPECT_EQ(g_events, (std::vector<std::string>{"root.a.Awake", "root.a.OnEnable", "root.b.Awake", "root.b.OnEnable",
                                                 "child.Awake", "child.OnEnable", "hidden.Awake"}));
  g_events.clear();
  player.Step();
  // Each phase finishes for the whole tree before the next begins: every Start, then every Update,
  // then every LateUpdate.
  EXPECT_EQ(g_events, (std::vector<std::string>{"root.a.Start", "root.b.Start", "child.Start", "root.a.Update",
                                                 "root.b.Update", "child.Update", "root.a.LateUpdate",
                                                 "root.b.LateUpdate", "child.LateUpdate"}));
  EXPECT_EQ(root.Find("Child/Hidden")->name(), "Hidden");
  // The searches begin at the object itself, and the flag says whether inactive objects count:
  // three recorders without Hidden, four with it.
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(true)->tag_, "root.a");
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>(false).size(), 3u);
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 4u);
  EXPECT_EQ(root.Find("Child/Hidden")->GetComponentInParent<Recorder>()->tag_, "hidden");
}

TEST_F(FrameOrder, RoutinesRunAfterUpdatesAndEndOfFrameAfterLateUpdates) {
  engine::HeadlessPlayer player;
  auto& object = player.scene().Create("Object");
  auto& recorder = object.AddComponent<Recorder>("r");
  // Uses up the first frame, so that Start does not appear in the order checked below.
  player.Step();
  g_events.clear();

  recorder.StartRoutine(Stepper("routine"));
  EXPECT_EQ(g_events, (std::vector<std::string>{"routine.first"})) << "the first segment runs inside the start call";
  g_events.clear();
  player.Step();
  EXPECT_EQ(g_events,
            (std::vector<std::string>{"r.Update", "routine.next", "r.LateUpdate", "routine.endOfFrame"}));
}

TEST_F(FrameOrder, DestroyTakesEffectAtTheEndOfTheFrame) {
  engine::HeadlessPlayer player;
  auto& object = player.scene().Create("Doomed");
  object.AddComponent<Recorder>("d");
  auto& other = player.scene().Create("Other");
  other.AddComponent<Recorder>("o");
  player.Step();
  // The plain reference to the object dangles once the frame has ended, so the checks after the
  // step go through this one.
  engine::ObjectRef<engine::SceneObject> ref(&object);

  struct Killer : engine::Component {
    engine::SceneObject* target = nullptr;
    void Update() override {
      if (target) target->Destroy();
      // Cleared so that later frames do not call Destroy through a pointer to an object that is
      // gone.
      target = nullptr;
    }
  };
  player.scene().Create("Killer").AddComponent<Killer>().target = &object;
  g_events.clear();
  player.Step();  // Killer starts and destroys in its first update
  // Destroyed in Killer's update, the object lives out the frame, then is
  // disabled and destroyed at its end.
  EXPECT_EQ(g_events, (std::vector<std::string>{"d.Update", "o.Update", "d.LateUpdate", "o.LateUpdate", "d.OnDisable",
                                                 "d.OnDestroy"}));
  EXPECT_TRUE(ref.IsDestroyed()) << "answers true from the call on";
  EXPECT_EQ(ref.Get(), nullptr);
  g_events.clear();
  player.Step();
  EXPECT_EQ(g_events, (std::vector<std::string>{"o.Update", "o.LateUpdate"}));
  EXPECT_EQ(player.scene().Find("Doomed"), nullptr);
}

TEST_F(FrameOrder, ActivationPropagatesAndReparentingNotifies) {
  engine::HeadlessPlayer player;
  auto& parent = player.scene().Create("Parent");
  auto& child = parent.CreateChild("Child");
  child.AddComponent<Recorder>("c");
  auto& other = player.scene().Create("Other");
  player.Step();
  g_events.clear();

  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  // A frame with the parent inactive must add nothing to the list: the child's own flag is still
  // on, yet it gets no Update.
  player.Step();
  parent.SetActive(true);
  child.SetParent(&other);
  EXPECT_EQ(child.parent(), &other);
  // Moving between two active parents gives only OnParentChanged, with no further disable and
  // enable.
  EXPECT_EQ(g_events, (std::vector<std::string>{"c.OnDisable", "c.OnEnable", "c.OnParentChanged"}));

  auto& a = other.CreateChild("A");
  other.CreateChild("B");
  // The children are now Child, A, B. An index past the end is clamped to the last place, giving
  // Child, B, A.
  a.SetSiblingIndex(999);
  EXPECT_EQ(other.child(2).name(), "A");
  EXPECT_EQ(a.GetSiblingIndex(), 2);
  a.SetAsFirstSibling();
  EXPECT_EQ(other.child(0).name(), "A");
}

TEST_F(FrameOrder, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  engine::HeadlessPlayer player;
  struct Thrower : engine::Component {
    void Update() override { throw std::runtime_error("update failed"); }
  };
  player.scene().Create("Bad").AddComponent<Thrower>();
  player.scene().Create("Good").AddComponent<Recorder>("g");
  // Set up before the frames run, so that it is there when the exception is logged.
  engine::LogCapture log;
  player.StepFrames(2);
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "update failed"));
  // Two frames give two updates: the throw stops neither the other object's update nor the next
  // frame.
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "g.Update"), 2);
}

}  // namespace
