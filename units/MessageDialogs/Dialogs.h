// Media error dialogs that the media-services library creates; they have no
// content and no behaviour of their own.
#pragma once

#include "units/Core/Event.h"
#include "units/Forms/Form.h"

namespace MessageDialogs {

// Root of the family: it gives the derived dialogs empty entry points, so opening, closing or
// confirming one through these methods has no effect.
class Dialog : public Forms::Form {
  EW_CLASS()
 public:
  Dialog(XObject* link, XHandle argument) : Forms::Form(link, argument) {}

  void ParseEvent(Core::Event*) {}
  void Open() {}
  void Close() {}
  void OkSlot(XObject*) {}
};

// Each generated class only hands link and argument to its base. EW_CLASS() is part of the macro,
// so a new dialog also needs an EW_DEFINE_CLASS line with the same base.
#define MESSAGEDIALOGS_DECLARE_DIALOG(Name, Base)                   \
  class Name : public Base {                                        \
    EW_CLASS()                                                      \
   public:                                                          \
    Name(XObject* link, XHandle argument) : Base(link, argument) {} \
  };

// A base has to be declared before the class that names it, so the order runs from general to
// specific.
MESSAGEDIALOGS_DECLARE_DIALOG(MediaDialog, Dialog)
MESSAGEDIALOGS_DECLARE_DIALOG(MediaErrorDialog, MediaDialog)
MESSAGEDIALOGS_DECLARE_DIALOG(MediaInvalidFileFormatDialog, MediaErrorDialog)
MESSAGEDIALOGS_DECLARE_DIALOG(MediaNotSuppAudioCodecDialog, MediaErrorDialog)
MESSAGEDIALOGS_DECLARE_DIALOG(MediaNotSuppAudioSampDialog, MediaErrorDialog)
MESSAGEDIALOGS_DECLARE_DIALOG(MediaNotSuppAudioBitRateDialog, MediaErrorDialog)

#undef MESSAGEDIALOGS_DECLARE_DIALOG

}  // namespace MessageDialogs
