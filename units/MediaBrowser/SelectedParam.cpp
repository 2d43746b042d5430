/*
 * Defines the runtime class of the hand-over record, based on XObject.
 */
#include "units/MediaBrowser/SelectedParam.h"

EW_DEFINE_CLASS(MediaPlayer::SelectedParam, XObject)
