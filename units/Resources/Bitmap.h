// A bitmap resource object: the engine bitmap of a compiled-in bitmap record
// (which the engine keeps decompressed between loads), with its size and
// frame layout as read-only properties.
#pragma once

#include "ge/GenBitmap.h"
#include "units/Resources/Resource.h"

namespace Resources {

class Bitmap : public Core::Resource {
  EW_CLASS()

 public:
  Bitmap(XObject* link, XHandle argument);
  ~Bitmap() override;

  virtual void OnSetSize(XPoint value);
  void OnSetFrameSize(XPoint value);
  void OnSetFrameDelay(int32_t value);
  void OnSetNoOfFrames(int32_t value);
  void OnSetIsAnimated(XBool value);

  XPoint OnGetSize() { return Size; }
  XPoint OnGetFrameSize() { return FrameSize; }
  int32_t OnGetFrameDelay() { return FrameDelay; }
  int32_t OnGetNoOfFrames() { return NoOfFrames; }
  XBool OnGetIsAnimated() { return IsAnimated; }

  XBool IsAnimated = 0;
  XBool IsMutable = 0;
  GenBitmap* bitmap = nullptr;  // the engine bitmap, or null
  XPoint Size = {0, 0};
  XPoint FrameSize = {0, 0};
  int32_t FrameDelay = 0;
  int32_t NoOfFrames = 0;
};

}  // namespace Resources
