/*
 * Builds the network pages' row button as a skin button with its own bitmaps and a default size of
 * 150 by 27; callers set and read its option type and next screen.
 */
#include "units/Network/OptionButton.h"

#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(Network::OptionButton, SkinBin::Button)

namespace Network {

OptionButton::OptionButton(XObject* link, XHandle argument) : SkinBin::Button(link, argument) {
  OnSetBounds(Core::MakeRect(0, 0, 150, 27));
  OnSetNonfocused_Bitmap(SkinBin::Art::Bitmap(Bitmaps::NetworkButtonNonfocus));
  OnSetFocused_Bitmap(SkinBin::Art::Bitmap(Bitmaps::NetworkButtonFocus));
}

}  // namespace Network
