/*
 * Checks to whom a message agent delivers, in which order, and what happens when receivers leave
 * the list during a delivery. The receiver functions write one line per delivery into a shared
 * list, which the tests compare with the lines they expect. The fixture registers these functions
 * by class before a test dispatches anything and takes them out again afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/ewrt.h"
#include "units/Agent/MessageAgent.h"

namespace Fakes {

// Stand-ins for the key-routing form and group, which receive messages, and
// for an object of a class that does not.
class Form : public XObject {
  EW_CLASS()
 public:
  Form(XObject* link, XHandle argument) : XObject(link, argument) {}
  std::string Name;
  // Optional; runs after the delivery has been written down, so a form that unregisters itself
  // here still appears in the list.
  std::function<void(Form*, Structures::Message*)> OnMessage;
};

// Has no receiver function of its own, yet is reached through the one registered for its base
// class. The target filter is stricter: a message aimed at Form passes a SubForm by.
class SubForm : public Form {
  EW_CLASS()
 public:
  SubForm(XObject* link, XHandle argument) : Form(link, argument) {}
};

class Group : public XObject {
  EW_CLASS()
 public:
  Group(XObject* link, XHandle argument) : XObject(link, argument) {}
  std::string Name;
};

class Other : public XObject {
  EW_CLASS()
 public:
  Other(XObject* link, XHandle argument) : XObject(link, argument) {}
};

}  // namespace Fakes

EW_DEFINE_CLASS(Fakes::Form, XObject)
EW_DEFINE_CLASS(Fakes::SubForm, Fakes::Form)
EW_DEFINE_CLASS(Fakes::Group, XObject)
EW_DEFINE_CLASS(Fakes::Other, XObject)

namespace {

// Outside the fixture because the receivers are plain functions that get no pointer to it; SetUp
// empties it so that no test sees the lines of another.
std::vector<std::string> Deliveries;

void FormReceives(XObject* receiver, Structures::Message* message) {
  auto* form = Ew::Cast<Fakes::Form>(receiver);
  Deliveries.push_back("form " + form->Name + " " + std::to_string(message->Id));
  if (form->OnMessage) form->OnMessage(form, message);
}

void GroupReceives(XObject* receiver, Structures::Message* message) {
  Deliveries.push_back("group " + Ew::Cast<Fakes::Group>(receiver)->Name + " " + std::to_string(message->Id));
}

class MessageAgentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Agent::RegisterMessageReceiver(&Fakes::Form::EwClass, &FormReceives);
    Agent::RegisterMessageReceiver(&Fakes::Group::EwClass, &GroupReceives);
    Deliveries.clear();
    EwSetCollectorStress(1);
    agent = Ew::New<Agent::MessageAgent>();
    EwLockObject(agent);
  }
  void TearDown() override {
    EwUnlockObject(agent);
    EwSetCollectorStress(0);
    EwReclaimMemory();
    // The receivers are registered with the Agent namespace and not with this agent, so releasing
    // the agent does not remove them.
    Agent::UnregisterMessageReceiver(&Fakes::Form::EwClass);
    Agent::UnregisterMessageReceiver(&Fakes::Group::EwClass);
  }

  template <class T>
  T* Add(const char* name) {
    T* form = Ew::New<T>();
    form->Name = name;
    agent->Register(form);
    return form;
  }
  static Structures::Message* Message(int32_t id) {
    auto* m = Ew::New<Structures::Message>();
    m->Id = id;
    return m;
  }

  Agent::MessageAgent* agent = nullptr;
};

TEST_F(MessageAgentTest, DeliveryByTargetClass) {
  Add<Fakes::Form>("a");
  Add<Fakes::SubForm>("b");
  Add<Fakes::Group>("c");
  // No receiver function is registered for this class, so even a message to all skips the object
  // without a delivery and goes on to "d".
  agent->Register(Ew::New<Fakes::Other>());
  Add<Fakes::Form>("d");

  struct Case {
    const char* name;
    XClass target;
    std::vector<std::string> deliveries;
  };
  const Case cases[] = {
      {"all, in registration order", nullptr, {"form a 1", "form b 1", "group c 1", "form d 1"}},
      {"forms; a subclass does not count", &Fakes::Form::EwClass, {"form a 1", "form d 1"}},
      {"the subclass itself", &Fakes::SubForm::EwClass, {"form b 1"}},
      {"groups", &Fakes::Group::EwClass, {"group c 1"}},
      {"a class nobody has", &Structures::RefInt::EwClass, {}},
  };
  for (const auto& c : cases) {
    Deliveries.clear();
    Structures::Message* message = Message(1);
    agent->Dispatch(message, c.target);
    EXPECT_EQ(Deliveries, c.deliveries) << c.name;
    // Dispatch notes the target class in the message itself, a null target included.
    EXPECT_EQ(message->TargetClass, c.target) << c.name;
  }
}

TEST_F(MessageAgentTest, RegistrationIsOncePerForm) {
  Fakes::Form* a = Add<Fakes::Form>("a");
  agent->Register(a);
  agent->Register(nullptr);
  Add<Fakes::Form>("b");
  // Registering "a" a second time and registering null add nothing, so four calls leave two
  // entries.
  EXPECT_EQ(agent->Length(), 2);
  agent->UnRegister(nullptr);
  agent->UnRegister(a);
  // Unregistering a form that has already left, like unregistering null, changes nothing.
  agent->UnRegister(a);
  agent->Dispatch(Message(3), nullptr);
  agent->Dispatch(nullptr, nullptr);
  EXPECT_EQ(Deliveries, std::vector<std::string>{"form b 3"});
}

TEST_F(MessageAgentTest, ParameterThatIsNoMessageDeliversNothing) {
  Add<Fakes::Form>("a");
  // Calls Traverse directly, since Dispatch accepts only messages; an object of another class and
  // null must both be passed over although a form is registered.
  agent->Traverse(Ew::New<Structures::RefInt>(), 1);
  agent->Traverse(nullptr, 1);
  EXPECT_TRUE(Deliveries.empty());
}

// Forms that close (and unregister) while handling a message, with a
// collection straight after: the forms still registered get the message, the
// ones that left before their turn do not.
TEST_F(MessageAgentTest, FormsUnregisteringDuringDelivery) {
  struct Case {
    const char* name;
    std::function<void(Fakes::Form*, Structures::Message*)> aAction;
    std::vector<std::string> deliveries;
    int left;
  };
  Agent::MessageAgent* const list = agent;
  const Case cases[] = {
      {"the first form unregisters itself", [list](Fakes::Form* f, Structures::Message*) { list->UnRegister(f); },
       {"form a 9", "form b 9", "form c 9"}, 2},
      {"the first form closes the second", [list](Fakes::Form*, Structures::Message*) {
         // Nodes count from 1 and "a" is still registered, so node 2 is "b". It has not had its
         // turn, so the message goes from "a" straight to "c".
         list->UnRegister(list->GetNode(2)->data);
       },
       {"form a 9", "form c 9"}, 2},
      {"the first form closes everything", [list](Fakes::Form*, Structures::Message*) { list->Clear(); },
       {"form a 9"}, 0},
  };
  for (const auto& c : cases) {
    // Forms left by the case before would get this message too; the first case, for one, leaves
    // "b" and "c".
    agent->Clear();
    Deliveries.clear();
    Fakes::Form* a = Add<Fakes::Form>("a");
    Add<Fakes::Form>("b");
    Add<Fakes::Form>("c");
    a->OnMessage = [&c](Fakes::Form* f, Structures::Message* m) {
      c.aAction(f, m);
      EwReclaimMemory();
    };
    agent->Dispatch(Message(9), nullptr);
    EXPECT_EQ(Deliveries, c.deliveries) << c.name;
    EXPECT_EQ(agent->Length(), c.left) << c.name;
  }
}

}  // namespace
