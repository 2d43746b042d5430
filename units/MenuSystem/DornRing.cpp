/*
 * Turns a group's bounds into a readable and writable reference for animation effects, and
 * forwards animation start and stop to the device wrapper's auto object.
 */
#include "units/MenuSystem/DornRing.h"

#include "units/MainAppServices/Wrapper.h"
#include "units/ProductWrapper/Wrapper.h"

namespace MenuSystem::Ring {

namespace {
// The cast is unchecked; it holds because BoundsOf takes only a Core::Group.
XRect GetBounds(XObject* self) { return static_cast<Core::Group*>(self)->Bounds; }
void SetBounds(XObject* self, XRect value) { static_cast<Core::Group*>(self)->OnSetBounds(value); }
}  // namespace

XRef BoundsOf(Core::Group* group) {
  return XRef(group, reinterpret_cast<XRefProc>(&GetBounds), reinterpret_cast<XRefProc>(&SetBounds));
}

void StartDeviceAnimation() { Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper)->StartAnimation(); }

void StopDeviceAnimation() { Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper)->StopAnimation(); }

}  // namespace MenuSystem::Ring
