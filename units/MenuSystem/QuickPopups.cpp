/*
 * Builds the four pop-ups in their constructors: SetUpPopup sets size, position and caption,
 * AddItem appends the rows in the order they are shown, and PlaceItems spaces them once the last
 * one is in. Initialize runs the base class first and then LoadSettings, which fills the rows with
 * current values. The rows write their options themselves. Where a change must also act on
 * something outside the option, a slot on the row's OnValueChanged does it, as for the music and
 * the preview window. Two of the pop-ups pass picture and status events to the photo view before
 * their ordinary handling.
 */
#include "units/MenuSystem/QuickPopups.h"

#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/Events/MediaEvents.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Media/MediaEvents.h"
#include "units/Media/MediaWrapper.h"
#include "units/MenuSystem/MediaScreens.h"
#include "units/MenuSystem/QuickMenuItems.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/QuickMenu/Texts.h"
#include "units/SkinControls/SkinArt.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(QuickMenu::PictureMenu, QuickMenu::QuickMenuClass)
EW_DEFINE_CLASS(QuickMenu::AudioMenu, QuickMenu::QuickMenuClass)
EW_DEFINE_CLASS(QuickMenu::BgMusicMenu, QuickMenu::QuickMenuClass)
EW_DEFINE_CLASS(QuickMenu::ScaleWindowMenu, QuickMenu::QuickMenuClass)

namespace QuickMenu {

using Core::MakeRect;

namespace {

constexpr int32_t kPopupWidth = 434;
// kItemGap is the distance from one row's top to the next, not the space between them: rows 26
// high leave 2 px free. The last of n rows ends at 50 + (n - 1) * 28 + 26, and the pop-up heights
// below have to hold that.
constexpr int32_t kFirstItemTop = 50, kItemGap = 28;

XString PopupText(const XVariant<XStringConst>& text) { return EwGetVariantOfString(&text); }

// The four pop-ups stand at the lower left, their bottom 10 px above the
// screen's bottom edge as the quick menu's.
void SetUpPopup(QuickMenuClass& popup, const XVariant<XStringConst>& caption, int32_t height) {
  popup.Layer = 256;
  popup.PrevState = &QuickMenu::EwClass;
  popup.OnSetBounds(MakeRect(0, 0, kPopupWidth, height));
  // The bottom edge stays at 530 whatever the height: a pop-up 284 high starts at y = 246, one 120
  // high at y = 410.
  popup.WidgetOrigin = XPoint{10, 530 - height};
  popup.OnSetCaption(PopupText(caption));
}

// The slide show behind the pop-up keeps getting its pictures and status.
XObject* PassToPhotoView(QuickMenuClass& popup, Core::Event* event) {
  // Null tells the caller that the event is of neither kind and still needs its ordinary handling.
  if (!Ew::Cast<Media::PictureEvent>(event) && !Ew::Cast<Events::StatusEvent>(event)) return nullptr;
  if (Primitives::KeyRoutingForm* view = MainApp::Widgets()->FindForm(WinIDs::WIN_ID_PhotoSingleView))
    view->HandleEvent(event);
  // The event counts as taken even when no photo view is open, so the callers do not pass it to
  // their base class.
  return &popup;
}

}  // namespace

// PictureMenu

PictureMenu::PictureMenu(XObject* link, XHandle argument) : QuickMenuClass(link, argument) {
  // Eight rows end at 50 + 7 * 28 + 26 = 272, which leaves 12 px below them. A further row needs
  // 28 more in height.
  SetUpPopup(*this, TxtPictureSettings, 284);
  struct Slider {
    const XVariant<XStringConst>* caption;
    int32_t option;
  } sliders[] = {{&TxtBrightness, OptionDatabase::OPTION_TYPE_BRIGHTNESS},
                 {&TxtContrast, OptionDatabase::OPTION_TYPE_CONTRAST},
                 {&TxtSaturation, OptionDatabase::OPTION_TYPE_COLOR},
                 {&TxtHue, OptionDatabase::OPTION_TYPE_TINT},
                 {&TxtColorTemperature, SkinBin::OPTION_TYPE_COLOR_TEMPERATURE},
                 {&TxtDynamicContrast, OptionDatabase::OPTION_TYPE_DYNAMIC_CONTRAST}};
  for (const Slider& slider : sliders) AddItem<QuickSliderItemSelect>(PopupText(*slider.caption), slider.option);
  AddItem<QuickOptionItemSelect>(PopupText(TxtColorEnhancement), OptionDatabase::OPTION_TYPE_COLOR_MANAGER);
  // A plain item has no option: its second argument is the value handed to the screen it opens,
  // here which reset the dialog has to confirm.
  AddItem<QuickMenuItem>(PopupText(TxtReset), NonMenuSystem::ConfirmTypeResetAllPicture,
                         &NonMenuSystem::ConfirmMultiOptionDialog::EwClass);
  PlaceItems(kFirstItemTop, kItemGap);
}

void PictureMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  QuickMenuClass::Initialize(parameter);
  // Loading here instead of in the constructor lets a pop-up that is initialised again show values
  // changed in the meantime.
  LoadSettings();
}

// AudioMenu

AudioMenu::AudioMenu(XObject* link, XHandle argument) : QuickMenuClass(link, argument) {
  // Six rows end at 50 + 5 * 28 + 26 = 216, with the same 12 px below them as in the picture
  // pop-up.
  SetUpPopup(*this, TxtAudioSettings, 228);
  AddItem<QuickSliderItemSelect>(PopupText(TxtTreble), OptionDatabase::OPTION_TYPE_TREBLE);
  AddItem<QuickSliderItemSelect>(PopupText(TxtBass), OptionDatabase::OPTION_TYPE_BASS);
  AddItem<QuickSliderItemSelect>(PopupText(TxtBalance), OptionDatabase::OPTION_TYPE_BALANCE);
  AddItem<QuickOptionItemSelect>(PopupText(TxtEqualizer), OptionDatabase::OPTION_TYPE_EQUALIZER);
  AddItem<QuickOptionItemSelect>(PopupText(TxtOpticalOut), OptionDatabase::OPTION_TYPE_SPDIF_FORMAT);
  AddItem<QuickMenuItem>(PopupText(TxtReset), NonMenuSystem::ConfirmTypeResetAudio,
                         &NonMenuSystem::ConfirmMultiOptionDialog::EwClass);
  PlaceItems(kFirstItemTop, kItemGap);
}

void AudioMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  QuickMenuClass::Initialize(parameter);
  LoadSettings();
}

// BgMusicMenu

BgMusicMenu::BgMusicMenu(XObject* link, XHandle argument) : QuickMenuClass(link, argument) {
  // The chooser's class is read once, while the rows are built, so the media player has to
  // register it before this pop-up is created.
  SetUpPopup(*this, TxtBackgroundMusic, 120);
  WinID = WinIDs::WIN_ID_BGM_SETUP_MENU;
  auto* onOff = AddItem<QuickOptionItemSelect>(PopupText(TxtBackgroundMusic), SkinBin::OPTION_TYPE_BGM_ONOFF);
  onOff->OnSetOnValueChanged(Ew::MakeSlot<&BgMusicMenu::BgmChange>(this));
  // The music chooser belongs to the media player, which registers it.
  AddItem<QuickMenuItem>(PopupText(TxtSelectMusic), 0, MenuSystem::RegisteredMediaScreens().SelectMusic);
  // A step of 27 leaves 1 px between the two rows; the second ends at 50 + 27 + 26 = 103 of 120.
  PlaceItems(kFirstItemTop, kItemGap - 1);
}

void BgMusicMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  QuickMenuClass::Initialize(parameter);
  LoadSettings();
}

XObject* BgMusicMenu::HandleEvent(Core::Event* event) {
  if (XObject* taken = PassToPhotoView(*this, event)) return taken;
  return QuickMenuClass::HandleEvent(event);
}

void BgMusicMenu::BgmChange(XObject*) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  Media::MediaWrapper* media = MainApp::MediaServices();
  // The device is asked, not the row, which works because the row writes its option before it
  // fires OnValueChanged. Any value other than 1 counts as off.
  if (device->OnGetBackgroundMusicOnOff() != 1) {
    media->RequestBgmStop();
    media->BgmReset();
  } else if (device->OnGetIsSlideshow() && media->IsBgmSelected()) {
    media->RequestBgmPlay();
  }
}

// ScaleWindowMenu

ScaleWindowMenu::ScaleWindowMenu(XObject* link, XHandle argument) : QuickMenuClass(link, argument) {
  // Five rows end at 50 + 4 * 28 + 26 = 188 of 200.
  SetUpPopup(*this, TxtScaleWindow, 200);
  WinID = WinIDs::WIN_ID_BGM_SETUP_MENU;
  struct Slider {
    const XVariant<XStringConst>* caption;
    int32_t option;
  } sliders[] = {{&TxtHPosition, SkinBin::OPTION_TYPE_WINDOW_HPOS},
                 {&TxtVPosition, SkinBin::OPTION_TYPE_WINDOW_VPOS},
                 {&TxtHSize, SkinBin::OPTION_TYPE_WINDOW_HSIZE},
                 {&TxtVSize, SkinBin::OPTION_TYPE_WINDOW_VSIZE}};
  // AddItem returns the row in its own type, so the slot can be set on it directly. It runs after
  // the row has written its option, once for each change of a slider.
  for (const Slider& slider : sliders)
    AddItem<QuickSliderItemSelect>(PopupText(*slider.caption), slider.option)
        ->OnSetOnValueChanged(Ew::MakeSlot<&ScaleWindowMenu::DoValueChanged>(this));
  AddItem<QuickMenuItem>(PopupText(TxtReset), NonMenuSystem::ConfirmTypeResetScaleWindow,
                         &NonMenuSystem::ConfirmMultiOptionDialog::EwClass);
  PlaceItems(kFirstItemTop, kItemGap);
}

void ScaleWindowMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  QuickMenuClass::Initialize(parameter);
  SkinBin::WidgetManager* widgets = MainApp::Widgets();
  // Any one of the three lists being open is enough to swap the frame; finding several sets the
  // same bitmap again. With none open the frame stays as the base class left it.
  for (int32_t list : {WinIDs::WIN_ID_PhotoMultiView, WinIDs::WIN_ID_MovieListView, WinIDs::WIN_ID_MusicListView})
    if (widgets->FindForm(list)) BackgroundFrame.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::MediaQuickMenuBg));
  LoadSettings();
}

XObject* ScaleWindowMenu::HandleEvent(Core::Event* event) {
  if (XObject* taken = PassToPhotoView(*this, event)) return taken;
  return QuickMenuClass::HandleEvent(event);
}

void ScaleWindowMenu::DoValueChanged(XObject*) {
  Media::MediaWrapper* media = MainApp::MediaServices();
  // The option itself is already written at this point, so leaving early loses no setting; there
  // is just no preview to update.
  if (!MainApp::Widgets()->FindForm(WinIDs::WIN_ID_MovieListView) || !media->HasPreviewWindow) return;
  const int32_t* window = media->PreviewWindow;
  // The four stored numbers go back unchanged. Setting the window again is what makes the preview
  // follow the scale values just written.
  media->SetVideoPreviewWindow(window[0], window[1], window[2], window[3]);
}

}  // namespace QuickMenu
