/*
 * Gives each class of the media dialog family its runtime descriptor and publishes the four
 * concrete error dialogs under plain C names, so that a dialog class can be named without its C++
 * declaration. Each definition line repeats the direct base from the header, and the check in
 * MediaEvent::Initialize depends on that chain.
 */
#include "units/MessageDialogs/Dialogs.h"

#include "units/MessageDialogs/Exports.h"

EW_DEFINE_CLASS(MessageDialogs::Dialog, Forms::Form)
EW_DEFINE_CLASS(MessageDialogs::MediaDialog, MessageDialogs::Dialog)
EW_DEFINE_CLASS(MessageDialogs::MediaErrorDialog, MessageDialogs::MediaDialog)
EW_DEFINE_CLASS(MessageDialogs::MediaInvalidFileFormatDialog, MessageDialogs::MediaErrorDialog)
EW_DEFINE_CLASS(MessageDialogs::MediaNotSuppAudioCodecDialog, MessageDialogs::MediaErrorDialog)
EW_DEFINE_CLASS(MessageDialogs::MediaNotSuppAudioSampDialog, MessageDialogs::MediaErrorDialog)
EW_DEFINE_CLASS(MessageDialogs::MediaNotSuppAudioBitRateDialog, MessageDialogs::MediaErrorDialog)

// The exported names are the descriptors themselves, not copies.
extern "C" {
// The string is the mangled name of the static member EwClass, with each name's length in front,
// here 14 and 28. Renaming a class or the namespace means changing the string too.
extern const Ew::ClassDescriptor __vmt_MessageDialogsMediaInvalidFileFormatDialog
    __attribute__((alias("_ZN14MessageDialogs28MediaInvalidFileFormatDialog7EwClassE")));
extern const Ew::ClassDescriptor __vmt_MessageDialogsMediaNotSuppAudioCodecDialog
    __attribute__((alias("_ZN14MessageDialogs28MediaNotSuppAudioCodecDialog7EwClassE")));
extern const Ew::ClassDescriptor __vmt_MessageDialogsMediaNotSuppAudioSampDialog
    __attribute__((alias("_ZN14MessageDialogs27MediaNotSuppAudioSampDialog7EwClassE")));
extern const Ew::ClassDescriptor __vmt_MessageDialogsMediaNotSuppAudioBitRateDialog
    __attribute__((alias("_ZN14MessageDialogs30MediaNotSuppAudioBitRateDialog7EwClassE")));
}
