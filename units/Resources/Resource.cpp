/*
 * Ties an object to its resource record, whose address is the constructor argument; a zero
 * argument registers nothing, and the destructor undoes only a registration made.
 */
#include "units/Resources/Resource.h"

namespace Core {

Resource::Resource(XObject* link, XHandle argument) : XObject(link, argument) {
  ResourceData = reinterpret_cast<XResourceData>(argument);
  if (ResourceData) EwRegisterResource(this, ResourceData);
}

Resource::~Resource() {
  if (ResourceData) EwDeregisterResource(this);
  ResourceData = nullptr;
}

}  // namespace Core

EW_DEFINE_CLASS(Core::Resource, XObject)
