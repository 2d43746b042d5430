// The animated icon menus: a carousel of five icons along the bottom of the
// screen (MainMenu) and, above it, an arc of icons for the focused icon
// (SecondaryMenu and its four menus). Icons rise into place when a menu
// opens, the carousel and the arcs turn by one place on Left and Right with
// the entering icon fading in and the leaving one fading out, and the two
// rows slide together when the focus passes between them. The MENU key opens
// the other main menu; the console's "mainmenu" opens this one.
#pragma once

#include "units/Button/Button.h"
#include "units/SkinControls/MenuEffect.h"
#include "units/SubSystem/Menu.h"
#include "units/SubSystem/SubSystem.h"
#include "units/Views/Image.h"
#include "units/Views/Text.h"

namespace MenuSystem {

inline constexpr XRect MAIN_MENU_ITEM_DEFAULT_BOUNDS{{0, 0}, {100, 214}};
inline constexpr XRect SECOND_MENU_ITEM_DEFAULT_BOUNDS{{0, 0}, {120, 180}};

// Where an icon rests: the top-left corner of an icon of `Size` pixels.
struct IconPlace {
  XPoint Corner;
  int32_t Size;
};

class MainMenuItem : public Button::IconButton {
  EW_CLASS()
 public:
  static constexpr int32_t LastIconFrame = 15;

  MainMenuItem(XObject* link, XHandle argument);

  // Up activates as OK does.
  XObject* HandleEvent(Core::Event* event) override;
  void HandleFocus(bool focused) override;
  void RefreshCtrlState(int32_t state) override;
  void OnSetTextAlpha(uint8_t value) override;
  void Refresh() override;
  void OnSetText(XString value) override;
  void OnSetTextFont(Resources::Font* value) override;
  void OnSetTextColor(XColor value) override;

  // Size 0 to 4 (4: focused): the icon frame, caption alpha and gap.
  void OnSetImageSize(int32_t size);
  int32_t OnGetImageSize() const { return ImageSize; }
  void OnSetTextUp(bool value);
  bool OnGetTextUp() const { return TextUp; }
  void OnSetAnimationEndless(bool value);
  bool OnGetAnimationEndless() const { return AnimationEndless; }
  void StartAnimation(XObject* sender = nullptr);
  void StopAnimation(XObject* sender = nullptr);
  void UpdateTextPos(XObject* sender = nullptr);
  // The caption's font: the button's, or a smaller one when that one would
  // wrap the caption.
  void FitCaptionFont();

  int32_t ImageSize = 0;
  int32_t CaptionGap = 0;
  bool TextUp = false;
  bool AnimationEndless = false;
  bool AnimationStopped = true;
  Views::MultilineText Caption{this, 0};
};

class SecondaryMenuItem : public Button::IconButton {
  EW_CLASS()
 public:
  SecondaryMenuItem(XObject* link, XHandle argument);

  // OK activates as Up does.
  XObject* HandleEvent(Core::Event* event) override;
  void HandleFocus(bool focused) override;
  // A focused entry that is disabled keeps a grey caption.
  void RefreshCtrlState(int32_t state) override;
  void OnSetTextAlpha(uint8_t value) override;
  void Refresh() override;
  void OnSetText(XString value) override;
  void OnSetTextFont(Resources::Font* value) override;
  void OnSetTextColor(XColor value) override;

  // Size 0 to 3 (3: focused).
  void OnSetImageSize(int32_t size);
  int32_t OnGetImageSize() const { return ImageSize; }
  void OnSetOptionType(int32_t value) { OptionType = value; }
  int32_t OnGetOptionType() const { return OptionType; }
  void UpdateTextPos(XObject* sender = nullptr);

  int32_t ImageSize = 0;
  int32_t CaptionGap = 0;
  // The value handed to the screen the entry opens.
  int32_t OptionType = 0;
  Views::MultilineText Caption{this, 0};
};

class SecondaryMenu;

class MainMenu : public SubSystem::MenuClass {
  EW_CLASS()
 public:
  static constexpr int32_t EntryCount = 5;
  static constexpr int32_t MaxPositions = 5;
  static constexpr int32_t PlaceCount = 7;
  static constexpr XRect ItemBounds = MAIN_MENU_ITEM_DEFAULT_BOUNDS;
  static constexpr XRect RaisedBand{{0, 384}, {960, 453}};
  static constexpr XRect LoweredBand{{0, 424}, {960, 493}};

  MainMenu(XObject* link, XHandle argument);
  void EwReInit() override;

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;
  void HandleMessage(Structures::Message* message) override;
  void DoActivate(XObject* sender) override;
  void DoFocus(XObject* sender) override;
  void OnSetCurrentItemIndex(int32_t index) override { CurrentItemIndex = index; }
  int32_t OnGetCurrentItemIndex() override { return CurrentItemIndex; }
  void DoTimeout(XObject* sender) override;

  void DoActivateWallpaper(XObject* sender = nullptr);
  void LaunchSecondaryMenu(XObject* sender = nullptr);
  void CloseSecondaryMenu(XObject* sender = nullptr);
  void ApplyCurrentItemIndex(XObject* sender = nullptr);
  int32_t PositionIndexToItemIndex(int32_t position);
  void OnSetAnimating(bool value);
  bool OnGetAnimating() const { return Animating; }
  void StartMove();
  void StartMoveItemsPos();
  void MoveTriggerSlot(XObject* sender);
  void MoveEndSlot(XObject* sender);
  void CreateTriggerSlot(XObject* sender);
  void CreateEndSlot(XObject* sender);
  void EndMoveItemsPosSlot(XObject* sender);
  void SetItemSizeByPos(Forms::Ctrl* item, int32_t position);

  bool Animating = false;
  int32_t VisibleCount = MaxPositions;
  int32_t FirstPosition = 0;
  int32_t CreateIndex = 0;
  int32_t MoveTicks = 0;
  bool MoveDirection = false;  // true: Left
  int32_t MoveMode = 1;
  bool MoveFlag = true;
  Ew::Ref<SecondaryMenu> OpenSecondaryMenu;
  Ew::Ref<SkinBin::MenuEffect> Effects[MaxPositions + 1];
  // The item corners of the three tables, converted by Initialize.
  XPoint ShowPlaces[MaxPositions];
  XPoint RowPlaces[PlaceCount];
  XPoint LoweredPlaces[MaxPositions];
  Views::Image BackgroundImage{this, 0};
  Views::Image LineImage{this, 0};
  Ew::Ref<MainMenuItem> Entries[EntryCount];
  // Stands in for the entry that wraps around during a move.
  Ew::Ref<MainMenuItem> SpareItem;

 private:
  void SetCaptions();
};

class SecondaryMenu : public SubSystem::MenuClass {
  EW_CLASS()
 public:
  static constexpr int32_t MaxPositions = 7;
  static constexpr int32_t WidePlaceCount = 9;
  static constexpr XRect ItemBounds = SECOND_MENU_ITEM_DEFAULT_BOUNDS;

  SecondaryMenu(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;
  void HandleMessage(Structures::Message* message) override;
  void DoActivate(XObject* sender) override;
  void OnSetCurrentItemIndex(int32_t index) override { CurrentItemIndex = index; }
  int32_t OnGetCurrentItemIndex() override { return CurrentItemIndex; }
  void DoTimeout(XObject* sender) override;

  void ApplyCurrentItemIndex(XObject* sender = nullptr);
  int32_t PositionIndexToItemIndex(int32_t position);
  void OnSetAnimating(bool value);
  bool OnGetAnimating() const { return Animating; }
  void StartMove();
  void StartMoveItemsPos();
  void MoveTriggerSlot(XObject* sender);
  void MoveEndSlot(XObject* sender);
  void CreateEndSlot(XObject* sender);
  void EndMoveItemsPosSlot(XObject* sender);
  void DefineItemShiftEnd(int32_t index, int32_t position);
  void SetItemSizeByPos(Forms::Ctrl* item, int32_t position);
  Resources::Bitmap* GetBitmap() { return nullptr; }
  // Adds an entry with its caption, icon, the screen it opens and the value
  // handed to that screen.
  SecondaryMenuItem* AddEntry(XString caption, Resources::Bitmap* icon, XClass nextState, int32_t optionType);
  // Captions of the entries again, after a change of language.
  void SetCaptions(const XVariant<XStringConst>* const* captions, int32_t count);
  // Hides both rows and opens the entry's screen with `parameter`; the
  // screen leads on to `nextState` (none: its own).
  Primitives::KeyRoutingForm* OpenEntry(SecondaryMenuItem* entry, XObject* parameter, XClass nextState = nullptr);

  bool Animating = false;
  int32_t VisibleCount = MaxPositions;
  int32_t FirstPosition = 0;
  int32_t MoveTicks = 0;
  bool MoveDirection = false;
  int32_t MoveMode = 1;
  bool MoveFlag = true;
  bool Opening = false;
  Ew::Ref<SkinBin::MenuEffect> Effects[MaxPositions + 1];
  XPoint StartPlaces[MaxPositions];
  XPoint WidePlaces[WidePlaceCount];
  XPoint ArcPlaces[MaxPositions];
  Ew::Ref<SecondaryMenuItem> SpareItem;
};

class SettingsMenu : public SecondaryMenu {
  EW_CLASS()
 public:
  SettingsMenu(XObject* link, XHandle argument);
  void EwReInit() override;
};

class NetworkMenu : public SecondaryMenu {
  EW_CLASS()
 public:
  NetworkMenu(XObject* link, XHandle argument);
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void HandleMessage(Structures::Message* message) override;
  // Wireless Information needs a wireless network.
  void RefreshGrayout(XObject* sender = nullptr);
  // "KESTRIN": the net-service widgets, unless a 3D picture is shown.
  void LaunchYahoo(XObject* sender = nullptr);
};

class MediaPlayerMenu : public SecondaryMenu {
  EW_CLASS()
 public:
  MediaPlayerMenu(XObject* link, XHandle argument);
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
};

class TimerMenu : public SecondaryMenu {
  EW_CLASS()
 public:
  TimerMenu(XObject* link, XHandle argument);
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // Sleep Timer opens the applications page on its sleep-timer row.
  void DoActivate(XObject* sender) override;
};

// Opens the animated main menu through the menu controller, as the MENU key
// opens the other one: pop-ups and open menus close first.
void OpenAnimatedMainMenu(SubSystem::SubSystemClass* controller);

}  // namespace MenuSystem
