#include "units/RendererSetup/MaximumVolume.h"

EW_DEFINE_CLASS(MediaPlayer::MaxVolSeptupItem, MenuSystem::VolumeSetItem)

namespace MediaPlayer {

MaxVolSeptupItem::MaxVolSeptupItem(XObject* link, XHandle argument) : MenuSystem::VolumeSetItem(link, argument) {
  Entry.Num = MiddleVolume;
  Entry.DownNumber = MiddleVolume;
  OnSetValue(MiddleVolume);
}

}  // namespace MediaPlayer
