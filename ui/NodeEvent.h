#pragma once
// The node event tree: views talk to their ancestors by bubbling event
// objects up a tree of nodes that shadows the scene hierarchy. A component
// beside a NodeComponent handles event kind X with a member
// `void OnX(NodeEvent& e, Node& dispatcher)` that its class declares in a
// handler table (NodeHandlers::Declare in its constructor); a handler stops
// the bubbling by setting `e.captor` to the dispatcher.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "core/TypeName.h"
#include "platform/engine/Component.h"

namespace ui {

class Node;

// Base of every node event. Event objects are reusable: a sender sets
// `sender`, fills its own fields and clears `captor` before each send.
class NodeEvent {
 public:
  virtual ~NodeEvent() = default;
  // The simple class name of the concrete kind: the key handlers are found by.
  const std::string& name() const { return name_; }
  bool captured() const { return captor != nullptr; }

  Node* sender = nullptr;
  Node* captor = nullptr;

 protected:
  explicit NodeEvent(std::string name) : name_(std::move(name)) {}

 private:
  std::string name_;
};

// Concrete kinds derive from this, which fixes their name.
template <class Self>
class NodeEventOf : public NodeEvent {
 protected:
  NodeEventOf() : NodeEvent(core::SimpleTypeName<Self>()) {}
};

// Sent to a node's own handlers when its parent changes.
class NodeParentChanged : public NodeEventOf<NodeParentChanged> {};

// One node of the tree. Parents keep their children alive (a destroyed
// component's node may still sit in its parent's list); children know their
// parent weakly.
class Node : public std::enable_shared_from_this<Node> {
 public:
  using Hook = std::function<void(NodeEvent&)>;
  Node();
  virtual ~Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  Node* parent() const { return parent_.lock().get(); }
  const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
  int siblingIndex() const { return siblingIndex_; }

  // Invokes this node's hook only.
  void SendEvent(NodeEvent& e);
  // This node, then its ancestors, until a handler captures the event.
  void BubbleEvent(NodeEvent& e);
  // Only `target`, and only when it is this node or one of its ancestors.
  void BubbleEventToTarget(NodeEvent& e, Node* target);

  virtual void SetParent(Node* p);
  virtual void AddChild(Node& c);
  virtual void RemoveChild(Node& c);

  // The handlers of this node; empty once its owner is gone.
  void AddHook(Hook hook) { hooks_.push_back(std::move(hook)); }
  void ClearHooks() { hooks_.clear(); }
  bool hasHook() const { return !hooks_.empty(); }

 private:
  void Invoke(NodeEvent& e);
  std::weak_ptr<Node> parent_;
  std::vector<std::shared_ptr<Node>> children_;
  int siblingIndex_ = -1;
  NodeParentChanged parentChanged_;
  std::vector<Hook> hooks_;
};

class NodeComponent;

class EngineComponentNode : public Node {
 public:
  explicit EngineComponentNode(NodeComponent* owner) : engineComponent(owner) {}
  // Cleared when the owner is destroyed.
  NodeComponent* engineComponent;
};

using NodeHandler = std::function<void(engine::Component&, NodeEvent&, Node&)>;

// The table of node-event handlers of each component class, filled by the
// class itself (Declare in its constructor, where private members are in
// reach) and read once per component and event name.
class NodeHandlers {
 public:
  enum class Access { Public, Private };
  template <class C>
  class Table {
   public:
    explicit Table(std::map<std::string, std::pair<Access, NodeHandler>>& entries) : entries_(entries) {}
    // `eventName` is the kind's name, so the member is "On" + eventName.
    Table& Add(const std::string& eventName, void (C::*handler)(NodeEvent&, Node&), Access access = Access::Public) {
      entries_[eventName] = {access, [handler](engine::Component& c, NodeEvent& e, Node& n) {
                               (static_cast<C&>(c).*handler)(e, n);
                             }};
      return *this;
    }

   private:
    std::map<std::string, std::pair<Access, NodeHandler>>& entries_;
  };

  // Declares the handlers of class C, whose closest declaring base is Base
  // (void for none). Runs `fill` once per class.
  template <class C, class Base = void>
  static void Declare(const std::function<void(Table<C>&)>& fill) {
    auto& classes = Classes();
    std::type_index key(typeid(C));
    if (classes.count(key)) return;
    ClassEntry entry;
    if constexpr (!std::is_void_v<Base>) entry.base = std::type_index(typeid(Base));
    entry.isA = [](const engine::Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
    Table<C> table(entry.handlers);
    fill(table);
    classes.emplace(key, std::move(entry));
  }

  // The handler a component contributes for an event name, if any: the most
  // derived declaration wins, and a private one counts only when declared by
  // the component's own class.
  static NodeHandler Find(const engine::Component& component, const std::string& eventName);

 private:
  struct ClassEntry {
    std::optional<std::type_index> base;
    std::function<bool(const engine::Component&)> isA;
    std::map<std::string, std::pair<Access, NodeHandler>> handlers;
  };
  static std::map<std::type_index, ClassEntry>& Classes();
  static int Depth(std::type_index type);
};

// The scene component that owns a node, links it under the node of its
// parent object and dispatches the node's events to the handlers of every
// component of its object.
class NodeComponent : public engine::Component {
 public:
  NodeComponent() = default;
  ~NodeComponent() override;
  EngineComponentNode& node();

 protected:
  void Awake() override;
  void OnParentChanged() override;
  void OnDestroy() override;

 private:
  void Link();
  void Dispatch(NodeEvent& e);
  struct CachedHandler {
    engine::Component* component;
    NodeHandler handler;
  };
  std::shared_ptr<EngineComponentNode> node_;
  std::map<std::string, std::vector<CachedHandler>> cache_;
};

// Swallows the pointer events that reach its object, each by its own switch.
class PointerEventCatcher : public engine::Component {
 public:
  PointerEventCatcher();
  bool blockClick = true;
  bool blockPointerDown = true;
  bool blockPointerUp = true;
  bool blockDrag = true;
  bool blockBeginDrag = true;
  bool blockEndDrag = true;

  void OnClickEvent(NodeEvent& e, Node& dispatcher);
  void OnPointerDownEvent(NodeEvent& e, Node& dispatcher);
  void OnPointerUpEvent(NodeEvent& e, Node& dispatcher);
  void OnDragContinueEvent(NodeEvent& e, Node& dispatcher);
  void OnDragBeginEvent(NodeEvent& e, Node& dispatcher);
  void OnDragEndEvent(NodeEvent& e, Node& dispatcher);
};

}  // namespace ui
