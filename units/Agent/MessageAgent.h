// Delivers messages to the registered forms, all of them or those of one class.
#pragma once

#include "units/Structures/DuLinkList.h"
#include "units/Structures/Records.h"

namespace Agent {

// How a message reaches an object of a receiving class (the key-routing form
// and group register theirs); the first registered class the object belongs
// to wins.
typedef void (*MessageHandler)(XObject* receiver, Structures::Message* message);
void RegisterMessageReceiver(XClass receiverClass, MessageHandler handler);
void UnregisterMessageReceiver(XClass receiverClass);

class MessageAgent : public Structures::DuLinkList {
  EW_CLASS()
 public:
  MessageAgent(XObject* link, XHandle argument) : DuLinkList(link, argument) {}

  // A form is registered once; null is ignored.
  void Register(XObject* form);
  void UnRegister(XObject* form);
  // Delivers the message in registration order to every registered form, or
  // only to the forms whose class is exactly targetClass (subclasses do not
  // count). A form may unregister itself or others while handling it.
  void Dispatch(Structures::Message* message, XClass targetClass);

  void Visit1(XObject* parameter, Structures::DuLinkNode* node) override;
};

}  // namespace Agent
