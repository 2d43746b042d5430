/*
 * Checks which dialog classes a media event takes, through the C++ class and through the exported
 * functions and class descriptors. The fixture turns a runtime panic into a C++ exception and puts
 * the collector under stress for as long as a test runs. A refused class therefore shows as the
 * panic's text and an accepted one as an empty string.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "runtime/ewrt.h"
#include "units/Events/MediaEvents.h"
#include "units/MessageDialogs/Dialogs.h"
#include "units/MessageDialogs/Exports.h"
#include "units/MessageDialogs/MediaEvent.h"

namespace {

using namespace MessageDialogs;

// Carries a panic's text out of the runtime. Being a type of its own, it lets PanicOf catch panics
// alone, so any other exception still fails the test.
struct Panic : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class MessageDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = Ew::SetPanicHook([](const std::string& message) { throw Panic(message); });
    EwSetCollectorStress(1);
  }
  void TearDown() override {
    EwSetCollectorStress(0);
    EwReclaimMemory();
    // The old hook goes back last, so a panic raised while memory is reclaimed still arrives as an
    // exception.
    Ew::SetPanicHook(previous);
  }
  // A refused class makes the hook throw out of the middle of Initialize. The event is dropped
  // either way, so its state after a refusal is not looked at.
  static std::string PanicOf(XClass type) {
    auto* event = Ew::New<MediaEvent>();
    try {
      event->Initialize(type, 1, 2, nullptr);
    } catch (const Panic& panic) {
      return panic.what();
    }
    return "";
  }
  Ew::PanicHook previous = nullptr;
};

TEST_F(MessageDialogsTest, InitializeAcceptsOnlyTheMediaDialogFamily) {
  struct Case {
    XClass type;
    bool accepted;
  };
  // MediaDialog itself is accepted, not just the classes derived from it. Null must end in the
  // same panic as a wrong class.
  const Case cases[] = {
      {&MediaDialog::EwClass, true},
      {&MediaErrorDialog::EwClass, true},
      {&__vmt_MessageDialogsMediaInvalidFileFormatDialog, true},
      {&__vmt_MessageDialogsMediaNotSuppAudioCodecDialog, true},
      {&__vmt_MessageDialogsMediaNotSuppAudioSampDialog, true},
      {&__vmt_MessageDialogsMediaNotSuppAudioBitRateDialog, true},
      {&Dialog::EwClass, false},
      {&Forms::Form::EwClass, false},
      {&Events::StatusEvent::EwClass, false},
      {nullptr, false},
  };
  for (const auto& c : cases) {
    const char* name = c.type ? c.type->Name : "null";
    EXPECT_EQ(PanicOf(c.type), c.accepted ? "" : "Invalid dialog type") << name;
  }
}

TEST_F(MessageDialogsTest, InitializeThroughTheExportedInterface) {
  XObject* object = EwNewObjectIndirect(&__vmt_MessageDialogsMediaEvent, 0);
  auto* event = Ew::Cast<MediaEvent>(object);
  ASSERT_NE(event, nullptr);
  EXPECT_NE(EwCastObject(object, &Core::Event::EwClass), nullptr);
  EXPECT_EQ(event->Type, nullptr);
  EXPECT_EQ(event->Code, 0);
  EXPECT_EQ(event->SubCode, 0);
  EXPECT_EQ(event->String0.get(), nullptr);
  EXPECT_EQ(event->String1.get(), nullptr);

  // Set beforehand to show that Initialize, which is given one string, fills String0 and leaves
  // String1 alone.
  event->OnSetString1(EwNewStringAnsi("kept"));
  testing::internal::CaptureStdout();
  XObject* result = MessageDialogsMediaEvent__Initialize(object, &__vmt_MessageDialogsMediaNotSuppAudioCodecDialog,
                                                         -3, 7, EwNewStringAnsi("song.wma"));
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(result, object);
  EXPECT_NE(out.find(">>>>MessageDialogs::MediaEvent.Initialize()<<<<<"), std::string::npos) << out;
  EXPECT_EQ(event->Type, &MediaNotSuppAudioCodecDialog::EwClass);
  EXPECT_EQ(event->Code, -3);
  EXPECT_EQ(event->SubCode, 7);
  EXPECT_EQ(EwCompString(event->String0, u"song.wma"), 0);
  EXPECT_EQ(EwCompString(event->String1, u"kept"), 0);

  // The dialog class is valid here but the object is no media event: the export answers null and
  // does not panic, as a panic would throw out of the test.
  EXPECT_EQ(MessageDialogsMediaEvent__Initialize(Ew::New<Events::StatusEvent>(), &MediaDialog::EwClass, 1, 1,
                                                 nullptr),
            nullptr);
}

TEST_F(MessageDialogsTest, ExportedDialogsAreForms) {
  for (XClass type : {&__vmt_MessageDialogsMediaInvalidFileFormatDialog, &__vmt_MessageDialogsMediaNotSuppAudioCodecDialog,
                      &__vmt_MessageDialogsMediaNotSuppAudioSampDialog,
                      &__vmt_MessageDialogsMediaNotSuppAudioBitRateDialog}) {
    XObject* dialog = EwNewObjectIndirect(type, 0);
    EXPECT_NE(EwCastObject(dialog, &MediaErrorDialog::EwClass), nullptr) << type->Name;
    EXPECT_NE(EwCastObject(dialog, &Forms::Form::EwClass), nullptr) << type->Name;
  }
  EXPECT_STREQ(__vmt_MessageDialogsMediaInvalidFileFormatDialog.Name, "MessageDialogs::MediaInvalidFileFormatDialog");
  // The exported name and the class's own descriptor are one object, so classes can be compared by
  // address.
  EXPECT_EQ(&__vmt_MessageDialogsMediaEvent, &MediaEvent::EwClass);
}

}  // namespace
