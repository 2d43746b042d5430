/*
 * Copies a set-up text, folding each backslash followed by n into one line feed, and clears the
 * installation flag if there is a device interface.
 */
#include "units/RendererSetup/DialogTemplates.h"

#include <string>

#include "units/MainAppServiceAccess/Services.h"
#include "units/ProductWrapper/Wrapper.h"

namespace MediaPlayer {

XString RendererText(const XVariant<XStringConst>& text) {
  XString loaded = EwGetVariantOfString(&text);
  std::u16string out;
  for (int32_t i = 0, length = EwGetStringLength(loaded); i < length; ++i) {
    bool lineBreak = loaded[i] == u'\\' && i + 1 < length && loaded[i + 1] == u'n';
    out.push_back(lineBreak ? u'\n' : static_cast<char16_t>(loaded[i]));
    // Skips the n too: the four characters a, \, n, b come out as three.
    if (lineBreak) ++i;
  }
  return EwNewString(reinterpret_cast<const XChar*>(out.c_str()));
}

void EndRendererInstallation() {
  if (SkinBin::Wrapper* device = MainApp::DeviceInterface()) device->OnSetIsMediaRenderInstallation(false);
}

}  // namespace MediaPlayer
