/*
 * Puts the channel lists on the screen as pop-ups and ties them to the other forms of the set. The
 * list views work on the channels; the dialogs start them in Initialize, end them in Close, pass
 * "All" and "Clear" on to them and restart the timeout as the focus moves. The keyboard, the logo
 * grid and the delete question open above a dialog that stays open, and slots bring the focus back
 * to it. Constructors settle mostly sizes, and Refresh then places the views from the frame width
 * and the caption.
 */
#include "units/Channels/ChannelSettings.h"

#include "units/Bitmaps/Bitmaps.h"
#include "units/Channels/Texts.h"
#include "units/Constants/Messages.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/KeyPad.h"
#include "units/ProductWrapper/Records.h"
#include "units/SkinControls/SkinArt.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/Strings/Strings.h"
#include "units/SubSystem/SubSystem.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(Channels::ChannelListDialog, Channels::ChannelsDialogClass)
EW_DEFINE_CLASS(Channels::ChannelOptionDialog, Channels::ChannelListDialog)
EW_DEFINE_CLASS(Channels::ChannelLockDialog, Channels::ChannelListDialog)
EW_DEFINE_CLASS(Channels::ChannelLogoSettingDialog, Channels::ChannelsDialogClass)
EW_DEFINE_CLASS(Channels::ChannelLogoPanel, NonMenuSystem::WyrWidgetClass)

namespace Channels {

using Core::MakeRect;
namespace Art = SkinBin::Art;

namespace {

constexpr XColor kHeaderColor{0x7A, 0x91, 0xBD, 0xFF};
constexpr XColor kSeparatorColor{0x78, 0x78, 0x78, 0xFF};
constexpr XColor kHintColor{0xC8, 0xC8, 0xC8, 0xFF};
// Also the distance from the headers' top to the list's top in both Refresh methods, so a change
// moves the lists along with the headers.
constexpr int32_t kHeaderHeight = 27;
// UpDownLeftRight, OK, Red and Back; without Red.
constexpr int32_t kListHelpMask = 0x41300;
// Masks and texts go in pairs: kListHelpMask is used with four texts, kButtonHelpMask with three.
// A key added to a mask needs its text at the matching place.
constexpr int32_t kButtonHelpMask = 0x40300;
constexpr XPoint kAllButtonSize{66, 30};

// Puts the texts for Select and Enter first and the given ones after them, so {Skip, Back} becomes
// the list Select, Enter, Skip, Back.
XString SelectEnter(std::initializer_list<XString> more) {
  XString help = HelpList({Strings::Text(Strings::SID_SELECT), Strings::Text(Strings::SID_ENTER)});
  for (XString text : more) help = EwConcatString(EwConcatStringChar(help, ','), text);
  return help;
}

void SetUpHeader(Views::Text& header, XString text) {
  header.OnSetFont(Art::Font(Fonts::MediumFont));
  header.OnSetColor(kHeaderColor);
  header.OnSetAlignH(1);
  header.OnSetAlignV(1);
  header.OnSetString(text);
}

// Of the bounds set here PlaceHint carries on only the image's size; the line's points and the
// text's rectangle are start values that it replaces.
void SetUpHint(Core::Group& dialog, Views::Image& info, Views::Line& line, Views::MultilineText& text, XString hint) {
  info.OnSetBitmap(Art::Bitmap(Bitmaps::RecordTimerInfo));
  info.OnSetBounds(MakeRect(307, 80, 350, 123));
  info.OnSetAutoSize(true);
  line.OnSetColor(kSeparatorColor);
  line.OnSetPoint1(XPoint{0, 70});
  line.OnSetPoint2(XPoint{356, 70});
  text.OnSetBounds(MakeRect(17, 77, 297, 123));
  text.OnSetFont(Art::Font(Fonts::BannerBasicInfo));
  text.OnSetColor(kHintColor);
  text.OnSetAlignV(1);
  text.OnSetString(hint);
  dialog.Add(&line, 0);
  dialog.Add(&info, 0);
  dialog.Add(&text, 0);
}

// The hint at the foot: the line 54 above the inner bottom, the image at the
// inner right, the text beside it.
void PlaceHint(Core::Group& dialog, int32_t m, Views::Image& info, Views::Line& line, Views::MultilineText& text) {
  // The hint grows upwards. HintHeight wraps the text to the width left beside the image and
  // returns 44 or more, and the text's bottom stays 5 above the inner bottom. In a dialog 440 high
  // without a frame, a height of 44 puts the line at 386 and the text at 391 to 435; a height of
  // 63 puts the line at 367 and the text at 372 to 435.
  int32_t w = Core::RectWidth(dialog.Bounds), h = Core::RectHeight(dialog.Bounds);
  XPoint size = Core::RectSize(info.Bounds);
  int32_t right = w - m - 11, left = m + 20;
  int32_t height = HintHeight(text, right - size.X - 10 - left, 44);
  int32_t y = h - m - 10 - height;
  line.OnSetPoint1(XPoint{m + 2, y});
  line.OnSetPoint2(XPoint{w - m - 2, y});
  info.OnSetBounds(MakeRect(right - size.X, y + 5, right, y + 5 + size.Y));
  text.OnSetBounds(MakeRect(left, y + 5, right - size.X - 10, y + 5 + height));
}

// Changes the place and leaves the size, which the Refresh methods rely on when they step from one
// header's right edge to the next.
template <class V>
void MoveTo(V& view, XPoint origin) {
  view.OnSetBounds(Core::RectAt(view.Bounds, origin));
}

// Hands the way this dialog was opened on to the form above it, so that form is told the same
// origin.
int32_t OpenModeOf(const NonMenuSystem::WidgetClass& dialog) {
  return dialog.MenuTriggered ? Constants::MSG_FROM_MENUSYSTEM : Constants::MSG_FROM_NONMENUSYSTEM;
}

// Unlike OpenNextState this does not close the dialog first, and it records the dialog's class as
// PrevState. The result is what ChangeState returns, or null without an owner, so callers have to
// check it.
XObject* OpenAbove(NonMenuSystem::WidgetClass& dialog, XClass form, SkinBin::UserRefInt* open) {
  if (!dialog.OwnerSubSystem) return nullptr;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = form;
  state->PrevState = EwClassOf(&dialog);
  state->Parameter = open;
  return dialog.OwnerSubSystem->ChangeState(state);
}

// Takes the focus only while the dialog is a direct child of its owner. A late answer from a
// keyboard or a question thus cannot focus a dialog that has already been taken out.
void TakeFocusIn(NonMenuSystem::WidgetClass& dialog) {
  NonMenuSystem::NonMenuSystem* owner = dialog.OwnerSubSystem;
  if (owner && dialog.ParentGroup.get() == owner) owner->OnSetFocus(&dialog);
}

}  // namespace

// ChannelListDialog

ChannelListDialog::ChannelListDialog(XObject* link, XHandle argument) : ChannelsDialogClass(link, argument) {
  WinID = WinIDs::WIN_ID_ChannelOptionDialog;
  IsShortcut = true;
}

// Called from the derived constructor's body, when the derived class's list member already exists.
// There may be at most three headers, the size of the Headers array.
void ChannelListDialog::SetUp(ListForm::ListClass& list, std::initializer_list<std::pair<XString, int32_t>> headers) {
  List = &list;
  list.OnSetFocusMove(Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(this));
  list.OnSetOnExit(Ew::MakeSlot<&NonMenuSystem::WidgetClass::ClearAll>(this));
  Add(&list, 0);
  int i = 0;
  for (const auto& [text, width] : headers) {
    if (text) {
      SetUpHeader(Headers[i], text);
      Headers[i].OnSetBounds(MakeRect(0, 0, width, kHeaderHeight));
      Add(&Headers[i], 0);
    } else {
      HeaderImage.OnSetBitmap(Art::Bitmap(Bitmaps::LockImage));
      HeaderImage.OnSetAlignH(1);
      HeaderImage.OnSetAlignV(1);
      HeaderImage.OnSetBounds(MakeRect(0, 0, width, kHeaderHeight));
      Add(&HeaderImage, 0);
    }
    // Counts the image's column too, so in the lock dialog Headers[2] is never set up or added,
    // and Refresh passes over it. The image has to be the last column, because Refresh places it
    // after the texts.
    ++i;
  }
  const struct {
    SkinBin::Button* button;
    XString text;
  } buttons[] = {{&AllButton, Text(All)}, {&ClearButton, Text(Clear)}};
  for (const auto& b : buttons) {
    b.button->OnSetBounds(MakeRect(0, 0, kAllButtonSize.X, kAllButtonSize.Y));
    b.button->OnSetText(b.text);
    b.button->OnSetNonfocused_Bitmap(Art::Bitmap(Bitmaps::ChannelLockButtonNonfocus));
    b.button->OnSetFocused_Bitmap(Art::Bitmap(Bitmaps::ChannelLockButtonFocus));
    // One slot serves both buttons; AllSlot tells them apart by the sender.
    b.button->OnSetOnActivate(Ew::MakeSlot<&ChannelListDialog::AllSlot>(this));
    Add(b.button, 0);
  }
  // The first Left from the list needs a target before either button has had the focus.
  LastFocused = &AllButton;
  OnSetFocus(&list);
}

// The four direction keys end here even when nothing moves, such as Up on "All" or Left on a
// button, and they still restart the timeout. Releases and other keys go to the base class.
XObject* ChannelListDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return ChannelsDialogClass::HandleEvent(event);
  Core::View* focus = Focus.get();
  bool onButton = focus == &AllButton || focus == &ClearButton;
  switch (key->KeyCode) {
    case Core::Down:
      if (focus == &AllButton) OnSetFocus(&ClearButton);
      break;
    case Core::Up:
      if (focus == &ClearButton) OnSetFocus(&AllButton);
      break;
    case Core::Left:
      if (!onButton && LastFocused) OnSetFocus(LastFocused);
      FocusMoved();
      break;
    case Core::Right:
      if (onButton) {
        // Remembered before the focus leaves, so a later Left returns to the same button: from
        // "Clear", Right and then Left end on "Clear" again.
        LastFocused = focus;
        OnSetFocus(List);
      }
      FocusMoved();
      break;
    default:
      return ChannelsDialogClass::HandleEvent(event);
  }
  ResetTimeout(this);
  return this;
}

// A sender other than the "Clear" button counts as "All", including a null one.
void ChannelListDialog::AllSlot(XObject* sender) {
  ApplyToAll(sender != &ClearButton);
  ResetTimeout(this);
}

// The base class goes first because ContentTop reads the divider's bounds. Without a frame the
// options headers stand at x 112 to 186, 188 to 242 and 244 to 383; in the lock dialog the texts
// take 112 to 186 and 188 to 327, and the image 329 to 361.
void ChannelListDialog::Refresh() {
  ChannelsDialogClass::Refresh();
  int32_t m = FrameWidth, top = ContentTop();
  int32_t x = m + 112, y = top + 4;
  for (Views::Text& header : Headers) {
    if (!header.ParentGroup) continue;
    MoveTo(header, XPoint{x, y});
    x = header.Bounds.Point2.X + 2;
  }
  if (HeaderImage.ParentGroup) MoveTo(HeaderImage, XPoint{x, y});
  int32_t listTop = y + kHeaderHeight;
  if (List) MoveTo(*List, XPoint{m + 92, listTop});
  MoveTo(AllButton, XPoint{m + 25, listTop});
  // Read after "All" has moved: "Clear" starts 40 below the list's top, a button height of 30 and
  // a gap of 10.
  MoveTo(ClearButton, XPoint{m + 25, AllButton.Bounds.Point2.Y + 10});
}

// ChannelOptionDialog

ChannelOptionDialog::ChannelOptionDialog(XObject* link, XHandle argument) : ChannelListDialog(link, argument) {
  OnSetBounds(MakeRect(0, 0, 500, 370));
  OnSetFrameWidth(0);
  OnSetCaption(Text(ChannelOptions));
  SetUp(OptionList, {{Text(ChannelShort), 74}, {Text(Type), 54}, {Text(Channels::Label), 139}});
  OptionList.OnSetOnChangeLabel(Ew::MakeSlot<&ChannelOptionDialog::OpenKeyPad>(this));
  OptionList.OnSetOnLabelTyped(Ew::MakeSlot<&ChannelOptionDialog::TakeFocus>(this));
}

void ChannelOptionDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ChannelListDialog::Initialize(parameter);
  UpdateHelp();
  OptionList.Initialize(Primitives::NewRoutingParameter(this));
}

void ChannelOptionDialog::HandleFocus(bool focused) {
  ChannelListDialog::HandleFocus(focused);
  if (focused) UpdateHelp();
}

// Skip applies to the rows alone, so the help follows the focus and has to be chosen after the
// focus has moved. Going between the two buttons needs no call, since both have the same help.
void ChannelOptionDialog::UpdateHelp() {
  if (Focus.get() == &OptionList)
    ShowHelp(kListHelpMask, SelectEnter({Strings::Text(Strings::SID_SKIP), Strings::Text(Strings::SID_BACK)}));
  else
    ShowHelp(kButtonHelpMask, SelectEnter({Strings::Text(Strings::SID_BACK)}));
}

void ChannelOptionDialog::ApplyToAll(bool on) { OptionList.EnableAllChannels(on); }

void ChannelOptionDialog::Close() {
  OptionList.Close();
  ChannelListDialog::Close();
}

// The sender has to be the row itself, as its label becomes the keyboard's starting text. Value
// carries the label length.
void ChannelOptionDialog::OpenKeyPad(XObject* sender) {
  auto* item = Ew::Cast<ListForm::ChannelOptionItem>(sender);
  if (!item || !OwnerSubSystem) return;
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->Value = ListForm::ChannelLabelLength;
  open->OpenMode = OpenModeOf(*this);
  open->Text = item->ChannelLabel;
  // The typed label comes back to this list only.
  open->Trigger = &OptionList;
  OpenAbove(*this, &NonMenuSystem::KeyPad::EwClass, open);
}

void ChannelOptionDialog::TakeFocus(XObject*) { TakeFocusIn(*this); }

// ChannelLockDialog

ChannelLockDialog::ChannelLockDialog(XObject* link, XHandle argument) : ChannelListDialog(link, argument) {
  OnSetBounds(MakeRect(0, 0, 450, 370));
  OnSetFrameWidth(0);
  OnSetCaption(Text(ChannelLocks));
  SetUp(LockList, {{Text(ChannelShort), 74}, {Text(Channels::Label), 139}, {nullptr, 32}});
}

void ChannelLockDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ChannelListDialog::Initialize(parameter);
  LockList.Initialize(Primitives::NewRoutingParameter(this));
}

void ChannelLockDialog::HandleFocus(bool focused) {
  ChannelListDialog::HandleFocus(focused);
  // The help is the same on the list and on the buttons, so this dialog has no need to override
  // FocusMoved.
  if (focused) ShowHelp(kButtonHelpMask, SelectEnter({Strings::Text(Strings::SID_BACK)}));
}

void ChannelLockDialog::ApplyToAll(bool on) { LockList.LockAllChannels(on); }

void ChannelLockDialog::Close() {
  LockList.Close();
  ChannelListDialog::Close();
}

// ChannelLogoSettingDialog

ChannelLogoSettingDialog::ChannelLogoSettingDialog(XObject* link, XHandle argument) : ChannelsDialogClass(link, argument) {
  WinID = WinIDs::WIN_ID_ChannelLogoSettingDialog;
  IsShortcut = true;
  // A line taller than given, for the hint's third line.
  OnSetBounds(MakeRect(0, 0, 408, 440));
  OnSetFrameWidth(0);
  OnSetCaption(Text(ChannelLogoSetting));
  // Only the size, 340 by 204, lasts; Refresh moves the list below the headers.
  LogoList.OnSetBounds(MakeRect(0, 70, 340, 274));
  LogoList.OnSetFocusMove(Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(this));
  LogoList.OnSetOnExit(Ew::MakeSlot<&NonMenuSystem::WidgetClass::ClearAll>(this));
  LogoList.OnSetOnOpenPanel(Ew::MakeSlot<&ChannelLogoSettingDialog::OpenPanel>(this));
  LogoList.OnSetOnLogoMessage(Ew::MakeSlot<&ChannelLogoSettingDialog::TakeFocus>(this));
  Add(&LogoList, 0);
  const std::pair<XString, int32_t> headers[] = {{Text(Logo), 59}, {Text(ChannelShort), 88}, {Text(Channels::Label), 149}};
  for (int i = 0; i < 3; ++i) {
    SetUpHeader(Headers[i], headers[i].first);
    Headers[i].OnSetBounds(MakeRect(0, 0, headers[i].second, kHeaderHeight));
    Add(&Headers[i], 0);
  }
  SetUpHint(*this, InfoImage, Separator, HintText, Text(LogoSettingHint));
  OnSetFocus(&LogoList);
}

void ChannelLogoSettingDialog::ShowLogoHelp() {
  ShowHelp(kListHelpMask, SelectEnter({Strings::Text(Strings::SID_DELETE), Strings::Text(Strings::SID_BACK)}));
}

void ChannelLogoSettingDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ChannelsDialogClass::Initialize(parameter);
  ShowLogoHelp();
  LogoList.Initialize(Primitives::NewRoutingParameter(this));
}

void ChannelLogoSettingDialog::HandleFocus(bool focused) {
  ChannelsDialogClass::HandleFocus(focused);
  // A form above may have changed the owner's help, as the logo panel does in its Initialize, so
  // it is set again when the focus returns.
  if (focused) ShowLogoHelp();
}

// Red is used up even when the row has no logo (LogoIndex below 1), and then nothing happens. The
// owner is tested here because AskToDelete uses it without a test of its own.
XObject* ChannelLogoSettingDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (key && key->IsDown && key->KeyCode == Core::Red) {
    auto* row = Ew::Cast<ListForm::ChannelLogoSettingItem>(LogoList.Focus.get());
    if (row && row->LogoIndex >= 1 && OwnerSubSystem) AskToDelete();
    return this;
  }
  return ChannelsDialogClass::HandleEvent(event);
}

void ChannelLogoSettingDialog::AskToDelete() {
  OwnerSubSystem->ShowConfirmDialog(NonMenuSystem::ConfirmTypeDeleteChannelLogo, Constants::MSG_FROM_NONMENUSYSTEM);
  // The question is looked up by its window id after it has been shown, since the settings below
  // need the form itself. If it is not found, it keeps its own behaviour.
  auto* ask = Ew::Cast<NonMenuSystem::ConfirmMultiOptionDialog>(
      MainApp::Widgets()->FindForm(WinIDs::WIN_ID_ConfirmMultiOptionsDialog));
  if (!ask) return;
  // Left without deleting, the question gives the focus back to this
  // dialog, not to the menus or to whatever lies next to it.
  ask->IsShortcut = false;
  ask->PrevState = EwClassOf(this);
  ask->OnSetOnNoSlot(Ew::MakeSlot<&ChannelLogoSettingDialog::CancelDelete>(this));
}

// Closes the question before taking the focus, so that whatever closing does to the focus is
// overridden by this dialog.
void ChannelLogoSettingDialog::CancelDelete(XObject* sender) {
  if (auto* ask = Ew::Cast<Primitives::KeyRoutingForm>(sender)) ask->Close();
  TakeFocusIn(*this);
}

// Without a frame the headers stand at x 20 to 79, 91 to 179 and 191 to 340, ending at the list's
// right edge.
void ChannelLogoSettingDialog::Refresh() {
  ChannelsDialogClass::Refresh();
  int32_t m = FrameWidth, top = ContentTop();
  int32_t x = m + 20, y = top + 4;
  for (Views::Text& header : Headers) {
    MoveTo(header, XPoint{x, y});
    x = header.Bounds.Point2.X + 12;
  }
  MoveTo(LogoList, XPoint{m, y + kHeaderHeight});
  PlaceHint(*this, m, InfoImage, Separator, HintText);
}

void ChannelLogoSettingDialog::Close() {
  LogoList.Close();
  ChannelsDialogClass::Close();
}

// Unlike the keyboard, the panel gets neither row data nor a trigger in its parameter, just the
// open mode. The sender is checked only to be a row.
void ChannelLogoSettingDialog::OpenPanel(XObject* sender) {
  if (!Ew::Cast<ListForm::ChannelLogoSettingItem>(sender)) return;
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->OpenMode = OpenModeOf(*this);
  if (auto* panel = Ew::Cast<ChannelLogoPanel>(OpenAbove(*this, &ChannelLogoPanel::EwClass, open))) panel->Cover(this);
}

void ChannelLogoSettingDialog::TakeFocus(XObject*) { TakeFocusIn(*this); }

// ChannelLogoPanel

ChannelLogoPanel::ChannelLogoPanel(XObject* link, XHandle argument) : NonMenuSystem::WyrWidgetClass(link, argument) {
  WinID = WinIDs::WIN_ID_ChannelLogoPanel;
  Layer = 128;
  OnSetBounds(MakeRect(0, 0, 638, 450));
  OnSetFrameWidth(0);
  OnSetCaption(Text(LogoSelection));
  Grid.OnSetBounds(MakeRect(10, 10, 560, 277));
  Grid.OnSetFocusMove(Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(this));
  Grid.OnExit = Ew::MakeSlot<&NonMenuSystem::WidgetClass::ClearAll>(this);
  Grid.OnSetOnChosen(Ew::MakeSlot<&ChannelLogoPanel::Chosen>(this));
  Add(&Grid, 0);
  SetUpHint(*this, InfoImage, Separator, HintText, Text(LogoPanelHint));
  OnSetFocus(&Grid);
}

void ChannelLogoPanel::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WyrWidgetClass::Initialize(parameter);
  if (OwnerSubSystem)
    OwnerSubSystem->UpdateHelp(kButtonHelpMask, SelectEnter({Strings::Text(Strings::SID_BACK)}));
  Grid.Initialize(Primitives::NewRoutingParameter(this));
}

void ChannelLogoPanel::Refresh() {
  WyrWidgetClass::Refresh();
  int32_t m = FrameWidth;
  // The same rule as ChannelsDialogClass::ContentTop, repeated because the panel does not derive
  // from that class.
  int32_t top = HasCaption ? Divider.Bounds.Point2.Y + 6 : m + 10;
  MoveTo(Grid, XPoint{m + 10, top + 10});
  PlaceHint(*this, m, InfoImage, Separator, HintText);
}

void ChannelLogoPanel::Close() {
  Grid.Close();
  WyrWidgetClass::Close();
}

// Goes through the panel's own Close, so the grid is closed before the frame around it.
void ChannelLogoPanel::Chosen(XObject*) { Close(); }

}  // namespace Channels
