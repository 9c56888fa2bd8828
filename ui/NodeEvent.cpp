/*
 * Carries events through a tree of nodes that mirrors the scene's parent links. A node runs its
 * hooks and, when bubbling, passes the event to its parent until it is captured. A component's
 * node has a hook that leads to Dispatch, which finds handlers by class and event name and keeps
 * the result per name. Parents own their children while children refer back weakly, so nodes must
 * be held by shared pointers.
 */
#include "ui/NodeEvent.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace ui {

Node::Node() { parentChanged_.sender = this; }

void Node::Invoke(NodeEvent& e) {
  // A handler may add or clear hooks while it runs.
  auto hooks = hooks_;
  for (auto& hook : hooks) hook(e);
}

void Node::SendEvent(NodeEvent& e) { Invoke(e); }

void Node::BubbleEvent(NodeEvent& e) {
  // Hold each node while its handlers run: one of them may re-link the tree.
  std::shared_ptr<Node> current = shared_from_this();
  while (current) {
    current->Invoke(e);
    // Checked after the node's hooks have all run, so capturing stops the parents but not the
    // other hooks here.
    if (e.captured()) return;
    // Read after the handlers, so a node they moved bubbles to its new parent.
    current = current->parent_.lock();
  }
}

void Node::BubbleEventToTarget(NodeEvent& e, Node* target) {
  if (!target) return;
  // The walk only tests whether the target is this node or one of its ancestors. Nodes in between
  // are not called, and an unrelated target gets nothing.
  for (std::shared_ptr<Node> n = shared_from_this(); n; n = n->parent_.lock())
    if (n.get() == target) {
      n->Invoke(e);
      return;
    }
}

void Node::SetParent(Node* p) {
  Node* old = parent();
  if (p == old) return;
  // Leave before joining: RemoveChild resets the sibling index to -1, which would wipe out the
  // index AddChild gives.
  if (old) old->RemoveChild(*this);
  if (p) p->AddChild(*this);
  parent_ = p ? p->weak_from_this() : std::weak_ptr<Node>();
  parentChanged_.sender = this;
  Invoke(parentChanged_);
}

void Node::AddChild(Node& c) {
  c.siblingIndex_ = static_cast<int>(children_.size());
  children_.push_back(c.shared_from_this());
}

void Node::RemoveChild(Node& c) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](auto& n) { return n.get() == &c; });
  if (it == children_.end()) return;
  // Keep the child alive until its index is reset.
  auto keep = *it;
  it = children_.erase(it);
  // Keeps each index equal to the position in the list: removing the second of three children
  // turns the third's index from 2 into 1.
  for (; it != children_.end(); ++it) --(*it)->siblingIndex_;
  c.siblingIndex_ = -1;
}

// ---- handler tables -----------------------------------------------------------

std::map<std::type_index, NodeHandlers::ClassEntry>& NodeHandlers::Classes() {
  static std::map<std::type_index, ClassEntry> classes;
  return classes;
}

// Counts the base links from a class upwards: for C declared on B and B on A, C gives 2 and A
// gives 0. An undeclared class gives 0.
int NodeHandlers::Depth(std::type_index type) {
  int depth = 0;
  auto& classes = Classes();
  for (auto it = classes.find(type); it != classes.end() && it->second.base; it = classes.find(*it->second.base))
    ++depth;
  return depth;
}

NodeHandler NodeHandlers::Find(const engine::Component& component, const std::string& eventName) {
  auto& classes = Classes();
  std::type_index own(typeid(component));
  // The class to start from: the component's own class when it declared
  // handlers, else the most derived declaring class it is (whose private
  // handlers then belong to a base and do not count).
  std::optional<std::type_index> start;
  bool ownClass = false;
  if (classes.count(own)) {
    start = own;
    ownClass = true;
  } else {
    // Starts below zero so that a class without a base, at depth 0, can still be chosen.
    int best = -1;
    for (auto& [type, entry] : classes)
      if (entry.isA(component)) {
        int d = Depth(type);
        if (d > best) {
          best = d;
          start = type;
        }
      }
  }
  // Climbs from the start class to its bases, and the nearest usable handler wins. A non-public
  // handler counts only on the component's exact class; on a base it is passed over and the climb
  // goes on.
  for (auto type = start; type;) {
    auto it = classes.find(*type);
    if (it == classes.end()) break;
    auto h = it->second.handlers.find(eventName);
    if (h != it->second.handlers.end() && (ownClass || h->second.first == Access::Public)) return h->second.second;
    ownClass = false;
    type = it->second.base;
  }
  return nullptr;
}

// ---- NodeComponent --------------------------------------------------------------

NodeComponent::~NodeComponent() {
  // The hook captures this component, and the node can outlive it in the parent's list, so both
  // ways back are cut.
  if (node_) {
    node_->ClearHooks();
    node_->engineComponent = nullptr;
  }
}

EngineComponentNode& NodeComponent::node() {
  // Made on demand, because a child may link to this node before its own Awake has run.
  if (!node_) {
    node_ = std::make_shared<EngineComponentNode>(this);
    node_->AddHook([this](NodeEvent& e) { Dispatch(e); });
  }
  return *node_;
}

void NodeComponent::Awake() { Link(); }
void NodeComponent::OnParentChanged() { Link(); }

void NodeComponent::OnDestroy() {
  // Nothing of a destroyed component is called again, though its node may
  // stay in its parent's list.
  if (node_) {
    node_->ClearHooks();
    node_->engineComponent = nullptr;
  }
}

void NodeComponent::Link() {
  // Only the direct parent object is asked. If it has no node component, this node becomes a root.
  engine::SceneObject* parentObject = sceneObject().parent();
  NodeComponent* parentComponent = parentObject ? parentObject->GetComponent<NodeComponent>() : nullptr;
  node().SetParent(parentComponent ? &parentComponent->node() : nullptr);
}

void NodeComponent::Dispatch(NodeEvent& e) {
  auto it = cache_.find(e.name());
  // The lookup runs on the first event of a name, and an empty result is kept too. Handlers run in
  // component order.
  if (it == cache_.end()) {
    std::vector<CachedHandler> found;
    for (auto& c : sceneObject().components())
      if (auto h = NodeHandlers::Find(*c, e.name())) found.push_back({c.get(), std::move(h)});
    it = cache_.emplace(e.name(), std::move(found)).first;
  }
  auto handlers = it->second;
  Node& dispatcher = node();
  for (auto& h : handlers) {
    // A component removed since the lookup is skipped, never called.
    auto& comps = sceneObject().components();
    bool present = std::any_of(comps.begin(), comps.end(), [&](auto& c) { return c.get() == h.component; });
    // Presence is tested first by comparing addresses, so a pointer to a removed component is
    // never followed.
    if (!present || h.component->IsDestroyed()) continue;
    // A failing handler is logged and the remaining ones still run.
    try {
      h.handler(*h.component, e, dispatcher);
    } catch (const std::exception& ex) {
      engine::LogError(std::string("Node event handler On") + e.name() + " failed: " + ex.what());
    }
  }
}

// ---- PointerEventCatcher ------------------------------------------------------------

PointerEventCatcher::PointerEventCatcher() {
  NodeHandlers::Declare<PointerEventCatcher>([](auto& t) {
    // These strings are matched exactly against the event's name.
    t.Add("ClickEvent", &PointerEventCatcher::OnClickEvent)
        .Add("PointerDownEvent", &PointerEventCatcher::OnPointerDownEvent)
        .Add("PointerUpEvent", &PointerEventCatcher::OnPointerUpEvent)
        .Add("DragContinueEvent", &PointerEventCatcher::OnDragContinueEvent)
        .Add("DragBeginEvent", &PointerEventCatcher::OnDragBeginEvent)
        .Add("DragEndEvent", &PointerEventCatcher::OnDragEndEvent);
  });
}

// Records this object's node as captor when the flag is set, and otherwise leaves the event as it
// was. The handlers below do the same with their own flags.
void PointerEventCatcher::OnClickEvent(NodeEvent& e, Node& d) {
  if (blockClick) e.captor = &d;
}
void PointerEventCatcher::OnPointerDownEvent(NodeEvent& e, Node& d) {
  if (blockPointerDown) e.captor = &d;
}
void PointerEventCatcher::OnPointerUpEvent(NodeEvent& e, Node& d) {
  if (blockPointerUp) e.captor = &d;
}
void PointerEventCatcher::OnDragContinueEvent(NodeEvent& e, Node& d) {
  if (blockDrag) e.captor = &d;
}
void PointerEventCatcher::OnDragBeginEvent(NodeEvent& e, Node& d) {
  if (blockBeginDrag) e.captor = &d;
}
void PointerEventCatcher::OnDragEndEvent(NodeEvent& e, Node& d) {
  if (blockEndDrag) e.captor = &d;
}

}  // namespace ui
