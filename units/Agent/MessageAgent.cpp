/*
 * Delivers messages to registered forms through handlers chosen by class. Forms belong to each
 * agent's list, while the handler table is shared by all agents. Dispatch marks the message with
 * its target class and traverses the list, and Visit1 filters the forms and calls the handler.
 */
#include "units/Agent/MessageAgent.h"

#include <utility>
#include <vector>

EW_DEFINE_CLASS(Agent::MessageAgent, Structures::DuLinkList)

namespace Agent {

namespace {
std::vector<std::pair<XClass, MessageHandler>>& Receivers() {
  // Built on first call, so registration during static initialization works in any order.
  static std::vector<std::pair<XClass, MessageHandler>> receivers;
  return receivers;
}
}  // namespace

void RegisterMessageReceiver(XClass receiverClass, MessageHandler handler) {
  if (!receiverClass || !handler) return;
  for (auto& entry : Receivers())
    if (entry.first == receiverClass) {
      // Replacing in place keeps the entry's position, which matters because Visit1 stops at the
      // first match.
      entry.second = handler;
      return;
    }
  Receivers().emplace_back(receiverClass, handler);
}

void UnregisterMessageReceiver(XClass receiverClass) {
  auto& receivers = Receivers();
  for (auto it = receivers.begin(); it != receivers.end(); ++it)
    if (it->first == receiverClass) {
      receivers.erase(it);
      return;
    }
}

void MessageAgent::Register(XObject* form) {
  if (form) Insert(0, form);
}

void MessageAgent::UnRegister(XObject* form) {
  if (form) DeleteData(form);
}

void MessageAgent::Dispatch(Structures::Message* message, XClass targetClass) {
  if (!message) return;
  message->TargetClass = targetClass;
  Traverse(message, 1);
}

void MessageAgent::Visit1(XObject* parameter, Structures::DuLinkNode* node) {
  auto* message = Ew::Cast<Structures::Message>(parameter);
  XObject* form = node->data;
  if (!message || !form) return;
  // A null target class lets every form through; otherwise the class must be identical.
  if (message->TargetClass && EwClassOf(form) != message->TargetClass) return;
  for (const auto& [receiverClass, handler] : Receivers()) {
    if (EwCastObject(form, receiverClass)) {
      handler(form, message);
      return;
    }
  }
}

}  // namespace Agent
