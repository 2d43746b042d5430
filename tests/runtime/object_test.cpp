/*
 * Tests how the runtime reclaims, casts, locks and lazily creates objects. The destructor of Node
 * appends its Name to the shared Destroyed list, so a test can check both which nodes went and in
 * what order. A typical test locks one object as a root, links others to it, calls EwReclaimMemory
 * and then compares Destroyed or the live object count. Auto objects and queued signals are
 * checked against the same reclaim step.
 */
#include <vector>

#include "tests/support/runtime_fixture.h"

namespace Demo {

std::vector<int> Destroyed;

class Node : public XObject {
  EW_CLASS()
  Node(XObject* link = nullptr, XHandle argument = 0) : XObject(link, argument), Argument(argument) {}
  ~Node() override { Destroyed.push_back(Name); }
  void Poke(XObject*) {}

  // The fields from here to Property cover a single reference, a list, a slot and a property
  // reference; each kind must keep its target alive.
  Ew::Ref<Node> Left;
  Ew::Ref<Node> Right;
  Ew::RefList<Node> Children;
  XSlot Handler;
  XRef Property;
  XHandle Argument;
  int Name = 0;
};

class Leaf : public XObject {
  EW_CLASS()
  using XObject::XObject;
  // Counts the calls so that a test can see whether a language switch reached an embedded Leaf.
  void EwReInit() override {
    XObject::EwReInit();
    ++ReInits;
  }
  Ew::Ref<Node> Target;
  int ReInits = 0;
};

// Holds an embedded object whose own field must be marked through the owner.
class Holder : public Node {
  EW_CLASS()
  using Node::Node;
  // Passing this as the link makes the holder the owner of Inner, which lives inside the holder's
  // own memory.
  Leaf Inner{this, 0};
  Ew::Ref<Node> Extra;
};

// Builds a child while it is itself being built.
class Parent : public XObject {
  EW_CLASS()
  Parent(XObject* link = nullptr, XHandle argument = 0) : XObject(link, argument) { Child = Ew::New<Node>(7); }
  Ew::Ref<Node> Child;
};

class Unrelated : public XObject {
  EW_CLASS()
  using XObject::XObject;
};

// SetUp does not reset this, so a test that counts runs must set it to 0 first.
int InitRuns = 0;
// The cast is unchecked, so this initialiser suits only auto objects made as Node or a subclass.
// The value 99 shows that it ran.
void InitAuto(XObject* object) {
  ++InitRuns;
  static_cast<Node*>(object)->Name = 99;
}
EW_DEFINE_AUTOOBJECT(Service, &InitAuto)

class Recursive : public XObject {
  EW_CLASS()
  using XObject::XObject;
};
// No class is named here: the type given to the first GetAutoObject call decides what is made, so
// one test can build it as Node and later as Holder.
EW_DEFINE_AUTOOBJECT(SharedService, nullptr)

extern const XAutoObject SelfService;
// Asks for the object whose initialisation is still running. The extern declaration above is
// needed because this function uses SelfService before its definition.
void InitSelf(XObject*) { Ew::GetAutoObject<Recursive>(SelfService); }
EW_DEFINE_AUTOOBJECT(SelfService, &InitSelf)

}  // namespace Demo

EW_DEFINE_CLASS(Demo::Node, XObject)
EW_DEFINE_CLASS(Demo::Leaf, XObject)
EW_DEFINE_CLASS(Demo::Holder, Demo::Node)
EW_DEFINE_CLASS(Demo::Parent, XObject)
EW_DEFINE_CLASS(Demo::Unrelated, XObject)
EW_DEFINE_CLASS(Demo::Recursive, XObject)

using Demo::Node;
using TestSupport::PanicText;

class ObjectTest : public TestSupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // Drops names recorded by earlier tests, since the list is global.
    Demo::Destroyed.clear();
  }
  // The returned node is not locked, so the caller must link or lock it before the next reclaim or
  // it is destroyed.
  static Node* Named(int name) {
    Node* node = Ew::New<Node>();
    node->Name = name;
    return node;
  }
};

TEST_F(ObjectTest, ReachableObjectsSurviveThroughEveryKindOfField) {
  Node* root = Named(1);
  EwLockObject(root);
  root->Left = Named(2);
  root->Children.push_back(Named(3));
  root->Handler = Ew::MakeSlot<&Node::Poke>(Named(4));
  root->Property = XRef(Named(5), nullptr, nullptr);
  // Node 6 hangs off node 2 rather than the root, so marking has to go beyond the first level.
  root->Left->Right = Named(6);
  Named(7);  // reachable from nowhere
  EXPECT_EQ(Ew::LiveObjectCount(), 7u);

  EwReclaimMemory();
  EXPECT_EQ(Demo::Destroyed, std::vector<int>{7});
  EXPECT_EQ(Ew::LiveObjectCount(), 6u);

  root->Left = nullptr;  // drops 2 and, with it, 6
  EwReclaimMemory();
  // The list accumulates: 7 is left from the first reclaim, then 6 goes before 2 because newer
  // objects are destroyed first.
  EXPECT_EQ(Demo::Destroyed, (std::vector<int>{7, 6, 2}));
  EwUnlockObject(root);
}

TEST_F(ObjectTest, ObjectsReferencingOnlyEachOtherAreReclaimed) {
  Node* a = Named(1);
  Node* b = Named(2);
  a->Left = b;
  b->Left = a;
  // One lock protects both nodes, as a refers to b. After the unlock they still refer to each
  // other, yet both must go, because only reachability from a root counts.
  EwLockObject(a);
  EwReclaimMemory();
  EXPECT_TRUE(Demo::Destroyed.empty());
  EwUnlockObject(a);
  EwReclaimMemory();
  EXPECT_EQ(Demo::Destroyed, (std::vector<int>{2, 1}));  // newest first
}

TEST_F(ObjectTest, EmbeddedObjectKeepsItsOwnerAndItsFieldsAlive) {
  auto* holder = Ew::New<Demo::Holder>();
  holder->Name = 1;
  holder->Inner.Target = Named(2);
  holder->Extra = Named(3);
  Node* keeper = Named(4);
  // The keeper refers only to Inner. The holder must be reached through its embedded object's
  // owner, and nodes 2 and 3 through the holder's fields.
  keeper->Property = XRef(&holder->Inner, nullptr, nullptr);
  EXPECT_EQ(holder->Inner.EwOwner, holder);
  EXPECT_EQ(EwClassOf(&holder->Inner), &Demo::Leaf::EwClass);

  EwLockObject(keeper);
  EwReclaimMemory();
  EXPECT_TRUE(Demo::Destroyed.empty());
  EwUnlockObject(keeper);
}

TEST_F(ObjectTest, ObjectBuiltInsideAConstructorIsTrackedSeparately) {
  auto* parent = Ew::New<Demo::Parent>();
  EwLockObject(parent);
  EXPECT_EQ(parent->Child->Argument, 7);
  EwReclaimMemory();
  EXPECT_TRUE(Demo::Destroyed.empty());
  parent->Child = nullptr;
  EwReclaimMemory();
  // The child never had its Name set, so it appears as 0. Parent is not a Node and would not show
  // up in this list.
  EXPECT_EQ(Demo::Destroyed, std::vector<int>{0});
  EwUnlockObject(parent);
}

TEST_F(ObjectTest, LanguageSwitchReinitialisesEmbeddedObjects) {
  auto* holder = Ew::New<Demo::Holder>();
  EwLockObject(holder);
  EwSetLanguage(1);
  EXPECT_EQ(holder->Inner.ReInits, 1);
  // Setting the language that is already active must not reinitialise again, so the count stays at
  // 1.
  EwSetLanguage(1);
  EXPECT_EQ(holder->Inner.ReInits, 1);
  EwUnlockObject(holder);
}

TEST_F(ObjectTest, CastsFollowTheBaseChain) {
  auto* holder = Ew::New<Demo::Holder>();
  // A null object casts to null, whereas a null class with a live object panics, as checked
  // further down.
  struct Case {
    XObject* object;
    XClass cls;
    XObject* expected;
  } cases[] = {
      {holder, &Demo::Holder::EwClass, holder},
      {holder, &Demo::Node::EwClass, holder},
      {holder, &XObject::EwClass, holder},
      {holder, &Demo::Unrelated::EwClass, nullptr},
      {nullptr, &Demo::Node::EwClass, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(EwCastObject(c.object, c.cls), c.expected) << c.cls->Name;

  EXPECT_EQ(EwCastClass(&Demo::Holder::EwClass, &Demo::Node::EwClass), &Demo::Holder::EwClass);
  EXPECT_EQ(EwCastClass(&Demo::Node::EwClass, &Demo::Holder::EwClass), nullptr);
  // Unlike EwCastObject, a null target class is accepted here and the first class is returned
  // unchanged.
  EXPECT_EQ(EwCastClass(&Demo::Node::EwClass, nullptr), &Demo::Node::EwClass);
  EXPECT_EQ(EwCastClass(nullptr, &Demo::Node::EwClass), nullptr);
  EXPECT_EQ(EwClassOf(nullptr), nullptr);
  EXPECT_STREQ(EwClassOf(holder)->Name, "Demo::Holder");
  EXPECT_EQ(PanicText([&] { EwCastObject(holder, nullptr); }), "Invalid class (null)");
  EXPECT_EQ(PanicText([] { EwNewObjectIndirect(nullptr, 0); }), "Invalid class (null)");
}

TEST_F(ObjectTest, RootSetHasSixteenSlots) {
  std::vector<Node*> nodes;
  for (int i = 0; i < 16; ++i) {
    nodes.push_back(Named(i));
    EwLockObject(nodes.back());
  }
  Node* extra = Named(16);
  EXPECT_EQ(PanicText([&] { EwLockObject(extra); }), "Rootset is full");
  // Null is ignored by both calls: locking it succeeds even though all sixteen slots are taken.
  EwLockObject(nullptr);
  EwUnlockObject(nullptr);
  // The failed lock above left no entry behind, so there is nothing to unlock.
  EXPECT_EQ(PanicText([&] { EwUnlockObject(extra); }), "Object is not in the rootset");
  for (Node* node : nodes) EwUnlockObject(node);

  // Locking twice takes two slots; one unlock leaves the object rooted.
  EwLockObject(extra);
  EwLockObject(extra);
  EwUnlockObject(extra);
  EwReclaimMemory();
  // Nodes 0 to 15 are gone, while extra survives on its one remaining lock.
  EXPECT_EQ(Demo::Destroyed.size(), 16u);
  EwUnlockObject(extra);
}

TEST_F(ObjectTest, AutoObjectIsRebuiltAfterItWasCollected) {
  Demo::InitRuns = 0;
  Node* keeper = Named(1);
  EwLockObject(keeper);
  Node* first = Ew::GetAutoObject<Node>(Demo::Service);
  EXPECT_EQ(Ew::GetAutoObject<Node>(Demo::Service), first);
  EXPECT_EQ(first->Name, 99);
  EXPECT_EQ(Demo::InitRuns, 1);

  // An auto object is not a root by itself; this reference is what carries it through the reclaim,
  // so the next request returns the same object.
  keeper->Left = first;
  EwReclaimMemory();
  EXPECT_EQ(Ew::GetAutoObject<Node>(Demo::Service), first);

  keeper->Left = nullptr;
  EwReclaimMemory();
  EXPECT_EQ(Demo::Destroyed, std::vector<int>{99});
  Node* second = Ew::GetAutoObject<Node>(Demo::Service);
  // The run count proves the rebuild. Comparing addresses would not, as the new object may reuse
  // the freed memory.
  EXPECT_EQ(Demo::InitRuns, 2);
  EXPECT_EQ(second->Name, 99);
  EwUnlockObject(keeper);
}

TEST_F(ObjectTest, AutoObjectAskingForItselfDuringInitialisationPanics) {
  EXPECT_EQ(PanicText([] { Ew::GetAutoObject<Demo::Recursive>(Demo::SelfService); }),
            "Recursive access to an auto object performing the initialization");
}

TEST_F(ObjectTest, AutoObjectAskedForAsAClassItIsNotPanics) {
  Node* keeper = Named(1);
  EwLockObject(keeper);
  // Made as the base class by the first caller: a later caller wanting the
  // subclass, or an unrelated class, must not get that object.
  keeper->Left = Ew::GetAutoObject<Node>(Demo::SharedService);
  EXPECT_EQ(PanicText([] { Ew::GetAutoObject<Demo::Holder>(Demo::SharedService); }),
            "The auto object made as Demo::Node is asked for as Demo::Holder");
  EXPECT_EQ(PanicText([] { Ew::GetAutoObject<Demo::Unrelated>(Demo::SharedService); }),
            "The auto object made as Demo::Node is asked for as Demo::Unrelated");
  // The refused requests must leave the existing object in place.
  EXPECT_EQ(Ew::GetAutoObject<Node>(Demo::SharedService), keeper->Left.get());

  // Made as the subclass: callers naming the base class get the same object.
  keeper->Left = nullptr;
  // The Node version has to be collected first, otherwise the request for a Holder would panic as
  // above.
  EwReclaimMemory();
  auto* holder = Ew::GetAutoObject<Demo::Holder>(Demo::SharedService);
  keeper->Left = holder;
  EXPECT_EQ(Ew::GetAutoObject<Node>(Demo::SharedService), holder);
  EXPECT_EQ(Ew::GetAutoObject<XObject>(Demo::SharedService), holder);
  EwUnlockObject(keeper);
}

TEST_F(ObjectTest, EmptyRootSetDropsEverything) {
  Node* a = Named(1);
  Named(2);
  // Both signals target node a, but with no object locked even queued signals do not hold it, and
  // they are dropped too.
  EwPostSignal(Ew::MakeSlot<&Node::Poke>(a));
  EwIdleSignal(Ew::MakeSlot<&Node::Poke>(a));
  EwReclaimMemory();
  EXPECT_EQ(Demo::Destroyed, (std::vector<int>{2, 1}));
  EXPECT_FALSE(EwAnyPendingSignals());
  EXPECT_EQ(Ew::LiveObjectCount(), 0u);
}

TEST_F(ObjectTest, PendingSignalKeepsItsObjectAlive) {
  Node* root = Named(1);
  // The lock matters although root has no link to node 2: with an empty root set the reclaim would
  // discard the signal and its target.
  EwLockObject(root);
  EwPostSignal(Ew::MakeSlot<&Node::Poke>(Named(2)));
  EwReclaimMemory();
  EXPECT_TRUE(Demo::Destroyed.empty());
  // Delivery takes the signal off the queue and with it the last reference to node 2.
  EwProcessSignals();
  EwReclaimMemory();
  EXPECT_EQ(Demo::Destroyed, std::vector<int>{2});
  EwUnlockObject(root);
}

TEST_F(ObjectTest, LongChainsAreMarkedWithoutDeepRecursion) {
  Node* head = Named(0);
  EwLockObject(head);
  Node* tail = head;
  // Builds one chain of 200000 nodes through Right. Marking that recursed once per node could
  // exhaust the stack here.
  for (int i = 1; i < 200000; ++i) {
    Node* next = Named(i);
    tail->Right = next;
    tail = next;
  }
  EwReclaimMemory();
  EXPECT_EQ(Ew::LiveObjectCount(), 200000u);
  EXPECT_TRUE(Demo::Destroyed.empty());
  EwUnlockObject(head);
}

TEST_F(ObjectTest, StressModeCollectsAtEveryStep) {
  Named(1);
  // With stress mode off this collects nothing, even though the node is unreachable; the same call
  // after switching it on removes the node.
  EwStressPoint();
  EXPECT_EQ(Ew::LiveObjectCount(), 1u);
  EwSetCollectorStress(1);
  EwStressPoint();
  EXPECT_EQ(Ew::LiveObjectCount(), 0u);
}
