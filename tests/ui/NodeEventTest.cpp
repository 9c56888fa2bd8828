// The node event tree: bubbling and capture, delivery to a target, handler
// lookup by name with the private-handler rule, and re-linking when a scene
// object moves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/Scene.h"
#include "ui/EnginePointerEventParser.h"
#include "ui/NodeEvent.h"

namespace {

std::vector<std::string>* gTrace = nullptr;

class Ping : public ui::NodeEventOf<Ping> {};

// Records every Ping and ClickEvent it sees; captures when told to.
class Recorder : public engine::Component {
 public:
  explicit Recorder(std::string label, bool capture = false) : label(std::move(label)), capture(capture) {
    ui::NodeHandlers::Declare<Recorder>([](auto& t) {
      t.Add("Ping", &Recorder::OnPing).Add("ClickEvent", &Recorder::OnClickEvent);
      t.Add("NodeParentChanged", &Recorder::OnNodeParentChanged, ui::NodeHandlers::Access::Private);
    });
  }
  void OnPing(ui::NodeEvent& e, ui::Node& d) { Hit(e, d); }
  void OnClickEvent(ui::NodeEvent& e, ui::Node& d) { Hit(e, d); }
  std::string label;
  bool capture;
  int parentChanges = 0;

 private:
  void OnNodeParentChanged(ui::NodeEvent&, ui::Node&) { ++parentChanges; }
  void Hit(ui::NodeEvent& e, ui::Node& d) {
    gTrace->push_back(label);
    if (capture) e.captor = &d;
  }
};

// Declares nothing itself: the base's private handler must not count.
class DerivedRecorder : public Recorder {
 public:
  DerivedRecorder() : Recorder("derived") {}
};

class NodeEventTest : public ::testing::Test {
 protected:
  void SetUp() override { gTrace = &trace; }
  void TearDown() override { gTrace = nullptr; }
  // Objects are built off-scene and join it whole, as prefabs do, so every
  // component is there before the first event is looked up.
  static std::unique_ptr<engine::SceneObject> Obj(const std::string& name, std::vector<std::string> labels,
                                                  std::string captureLabel = "", bool withNode = true) {
    auto o = std::make_unique<engine::SceneObject>(name);
    if (withNode) o->AddComponent<ui::NodeComponent>();
    for (auto& l : labels) o->AddComponent<Recorder>(l, l == captureLabel);
    return o;
  }
  static ui::Node& NodeOf(engine::SceneObject& o) { return o.GetComponent<ui::NodeComponent>()->node(); }
  engine::HeadlessPlayer player;
  std::vector<std::string> trace;
};

TEST_F(NodeEventTest, BubblesUpToTheCaptorAndRunsAllOfItsHandlers) {
  auto rootOwned = Obj("root", {"root"});
  auto& mid = rootOwned->AddChild(Obj("mid", {"mid-a", "mid-b"}, "mid-a"));
  auto& leaf = mid.AddChild(Obj("leaf", {"leaf"}));
  player.scene().Add(std::move(rootOwned));

  Ping ping;
  NodeOf(leaf).BubbleEvent(ping);
  // The captor's second handler still runs; the root sees nothing.
  EXPECT_EQ(trace, (std::vector<std::string>{"leaf", "mid-a", "mid-b"}));
  ASSERT_TRUE(ping.captured());
  EXPECT_EQ(ping.captor, &NodeOf(mid));

  // An event nobody handles ends at the root quietly.
  class Unknown : public ui::NodeEventOf<Unknown> {} unknown;
  trace.clear();
  NodeOf(leaf).BubbleEvent(unknown);
  EXPECT_TRUE(trace.empty());
  EXPECT_FALSE(unknown.captured());
  EXPECT_EQ(unknown.name(), "Unknown");
}

TEST_F(NodeEventTest, CatcherCapturesClicksAtTheButtonOnlyWhileItsSwitchIsOn) {
  auto pageOwned = Obj("page", {"page"});
  auto buttonOwned = std::make_unique<engine::SceneObject>("button");
  buttonOwned->AddComponent<ui::NodeComponent>();
  auto& catcher = buttonOwned->AddComponent<ui::PointerEventCatcher>();
  buttonOwned->AddComponent<Recorder>("button");
  auto& button = pageOwned->AddChild(std::move(buttonOwned));
  player.scene().Add(std::move(pageOwned));

  ui::ClickEvent click;
  NodeOf(button).BubbleEvent(click);
  EXPECT_EQ(trace, (std::vector<std::string>{"button"}));

  catcher.blockClick = false;
  trace.clear();
  click.captor = nullptr;
  NodeOf(button).BubbleEvent(click);
  EXPECT_EQ(trace, (std::vector<std::string>{"button", "page"}));
}

TEST_F(NodeEventTest, DeliveryToATargetSkipsTheWayAndNeedsAnAncestor) {
  auto rootOwned = Obj("root", {"root"});
  auto& root = *rootOwned;
  auto& mid = rootOwned->AddChild(Obj("mid", {"mid"}, "mid"));
  auto& leaf = mid.AddChild(Obj("leaf", {"leaf"}));
  player.scene().Add(std::move(rootOwned));
  auto& other = player.scene().Add(Obj("other", {"other"}));

  Ping ping;
  NodeOf(leaf).BubbleEventToTarget(ping, &NodeOf(root));
  EXPECT_EQ(trace, (std::vector<std::string>{"root"}));
  trace.clear();
  NodeOf(leaf).BubbleEventToTarget(ping, &NodeOf(other));
  EXPECT_TRUE(trace.empty());
}

TEST_F(NodeEventTest, MovingAnObjectRelinksItsNodeAndRenumbersSiblings) {
  auto aOwned = Obj("a", {"a"});
  std::vector<engine::SceneObject*> kids;
  for (const char* name : {"k0", "k1", "k2"}) kids.push_back(&aOwned->AddChild(Obj(name, {name})));
  auto& a = player.scene().Add(std::move(aOwned));
  auto& b = player.scene().Add(Obj("b", {"b"}));
  ASSERT_EQ(NodeOf(a).children().size(), 3u);
  EXPECT_EQ(NodeOf(*kids[2]).siblingIndex(), 2);
  auto* k0Recorder = kids[0]->GetComponent<Recorder>();
  EXPECT_EQ(k0Recorder->parentChanges, 1);  // linked when created

  kids[0]->SetParent(&b);
  EXPECT_EQ(NodeOf(*kids[0]).parent(), &NodeOf(b));
  EXPECT_EQ(k0Recorder->parentChanges, 2);
  EXPECT_EQ(NodeOf(*kids[1]).siblingIndex(), 0);
  EXPECT_EQ(NodeOf(*kids[2]).siblingIndex(), 1);
  EXPECT_EQ(NodeOf(*kids[0]).siblingIndex(), 0);

  // Setting the parent it already has changes nothing and tells nobody.
  NodeOf(*kids[0]).SetParent(&NodeOf(b));
  EXPECT_EQ(k0Recorder->parentChanges, 2);

  // Bubbling now goes through the new parent.
  Ping ping;
  NodeOf(*kids[0]).BubbleEvent(ping);
  EXPECT_EQ(trace, (std::vector<std::string>{"k0", "b"}));
}

TEST_F(NodeEventTest, AnObjectWithoutANodeCutsTheTree) {
  auto grandOwned = Obj("grand", {"grand"});
  auto& plain = grandOwned->AddChild(Obj("plain", {}, "", false));
  auto& leaf = plain.AddChild(Obj("leaf", {"leaf"}));
  player.scene().Add(std::move(grandOwned));
  EXPECT_EQ(NodeOf(leaf).parent(), nullptr);
  Ping ping;
  NodeOf(leaf).BubbleEvent(ping);
  EXPECT_EQ(trace, (std::vector<std::string>{"leaf"}));
}

TEST_F(NodeEventTest, PrivateHandlersOfABaseClassDoNotCount) {
  auto o = std::make_unique<engine::SceneObject>("o");
  o->AddComponent<ui::NodeComponent>();
  auto& derived = o->AddComponent<DerivedRecorder>();
  auto& own = o->AddComponent<Recorder>("own");
  auto& placed = player.scene().Add(std::move(o));
  // Public handlers of the base are inherited; its private one is not.
  EXPECT_EQ(derived.parentChanges, 0);
  EXPECT_EQ(own.parentChanges, 0);  // a top-level object keeps "no parent": no change
  auto& p = player.scene().Add(Obj("p", {}));
  placed.SetParent(&p);
  EXPECT_EQ(derived.parentChanges, 0);
  EXPECT_EQ(own.parentChanges, 1);
  Ping ping;
  NodeOf(placed).BubbleEvent(ping);
  EXPECT_EQ(trace, (std::vector<std::string>{"derived", "own"}));
}

TEST_F(NodeEventTest, DestroyedComponentsAreNeverCalled) {
  auto parentOwned = Obj("parent", {"parent"});
  auto& child = parentOwned->AddChild(Obj("child", {"child"}));
  auto& parent = player.scene().Add(std::move(parentOwned));
  auto keep = NodeOf(child).shared_from_this();
  child.Destroy();
  player.Step();
  // The dead child's node stays listed under its parent, and is silent.
  ASSERT_EQ(NodeOf(parent).children().size(), 1u);
  Ping ping;
  keep->BubbleEvent(ping);
  EXPECT_EQ(trace, (std::vector<std::string>{"parent"}));
}

}  // namespace
