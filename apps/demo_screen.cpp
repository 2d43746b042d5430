/*
 * Builds a small view tree and drives it from framework events. The constructor only links the
 * member views together; Build then gives them bounds, fonts, colours and first texts. After that
 * HandleEvent is the way in: a key press updates the key text and then the menu or the tuner, and
 * a channel-acquired event rewrites the banner. create_demo_root runs these steps in order on a
 * new root and gives the screen the focus, which demo_menu_shown relies on to find it again.
 */
#include "apps/demo_screen.h"

#include <cstdio>

#include "apps/root_binding.h"
#include "platform/xpm_channels.h"
#include "runtime/ewresource.h"
#include "units/Core/Geometry.h"
#include "units/CoreRoot/Root.h"
#include "units/Events/Events.h"
#include "units/Fonts/Fonts.h"
#include "units/Resources/Font.h"

namespace shell {
namespace {

using Core::MakeRect;

constexpr const char* kItemNames[DemoScreen::kItemCount] = {"Picture", "Sound", "Channels", "Setup"};
// Item offsets count from the top of Menu, not of the screen. Item 0 spans 60 to 115 and item 3
// spans 225 to 280; with 20 below, the panel is 300 high.
constexpr int32_t kItemTop = 60;
constexpr int32_t kItemHeight = 55;

Resources::Font* LoadFont(const XVariant<XResourceData>* font) {
  return Ew::Cast<Resources::Font>(EwLoadResource(font, &Resources::Font::EwClass));
}

void SetText(Views::Text* text, const char* value) { text->OnSetString(EwNewStringAnsi(value)); }

void PlaceText(Views::Text* text, XRect bounds, Resources::Font* font, uint16_t align_h) {
  text->OnSetFont(font);
  text->OnSetBounds(bounds);
  text->OnSetAlignV(1);
  text->OnSetAlignH(align_h);
}

}  // namespace

const char* gui_key_label(uint16_t code) {
  static constexpr const char* kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  // Indexing by the distance from Key0 needs Key0 to Key9 to be consecutive codes in ascending
  // order.
  if (code >= Core::Key0 && code <= Core::Key9) return kDigits[code - Core::Key0];
  switch (code) {
    case Core::Ok: return "OK";
    case Core::Exit: return "EXIT";
    case Core::Menu: return "MENU";
    case Core::Up: return "UP";
    case Core::Down: return "DOWN";
    case Core::Left: return "LEFT";
    case Core::Right: return "RIGHT";
    case Core::Red: return "RED";
    case Core::Green: return "GREEN";
    case Core::Blue: return "BLUE";
    case Core::Yellow: return "YELLOW";
    case Core::ChannelUp: return "CH+";
    case Core::ChannelDown: return "CH-";
    case Core::Return: return "BACK";
    case Core::Dot: return "DOT";
    case Core::VolumeUp: return "VOL+";
    case Core::VolumeDown: return "VOL-";
    case Core::Quick: return "QUICK";
    case Core::Last: return "LAST";
    case Core::Guide: return "GUIDE";
    case Core::ClosedCaption: return "CC";
    case Core::Info: return "INFO";
    case Core::Power: return "POWER";
    case Core::Input: return "INPUT";
    case Core::Mute: return "MUTE";
    // A null result tells ShowKey to print the word "key" beside the number instead of a label.
    default: return nullptr;
  }
}

// The title, highlight and items become children of Menu rather than of the screen, so one
// visibility change on Menu covers them all. Each background is added ahead of the views that
// belong in front of it.
DemoScreen::DemoScreen(XObject* link, XHandle argument) : Core::Group(link, argument) {
  Add(&BannerBack, 0);
  Add(&ChannelText, 0);
  Add(&KeyText, 0);
  Add(&Menu, 0);
  Add(&StatusBack, 0);
  Add(&Status, 0);
  Menu.Add(&MenuBack, 0);
  Menu.Add(&MenuTitle, 0);
  Menu.Add(&Highlight, 0);
  for (int32_t i = 0; i < kItemCount; ++i) Menu.Add(Item(i), 0);
}

// The index is not range-checked; the callers here loop from 0 to kItemCount - 1. Raising
// kItemCount needs another member in this list and another entry in kItemNames, otherwise the
// extra slots are null pointers.
Views::Text* DemoScreen::Item(int32_t index) {
  Views::Text* items[kItemCount] = {&Item0, &Item1, &Item2, &Item3};
  return items[index];
}

// The banner and status bar stretch with the given width and the status bar hangs from the bottom
// edge: at a height of 720 it spans 656 to 704. The menu keeps a fixed place and size.
void DemoScreen::Build(XPoint size) {
  OnSetBounds(MakeRect(0, 0, size.X, size.Y));
  Resources::Font* large = LoadFont(&Fonts::BannerChannelNumber);
  Resources::Font* medium = LoadFont(&Fonts::MediumFont);
  Resources::Font* title = LoadFont(&Fonts::LargeFont);
  Resources::Font* small = LoadFont(&Fonts::SmallFont);

  BannerBack.OnSetBounds(MakeRect(40, 30, size.X - 40, 120));
  BannerBack.OnSetColor(XColor{16, 32, 64, 220});
  PlaceText(&ChannelText, MakeRect(60, 38, 520, 112), large, 0);
  PlaceText(&KeyText, MakeRect(520, 38, size.X - 60, 112), medium, 2);

  Menu.OnSetBounds(MakeRect(40, 150, 420, 150 + kItemTop + kItemCount * kItemHeight + 20));
  MenuBack.OnSetBounds(MakeRect(0, 0, 380, kItemTop + kItemCount * kItemHeight + 20));
  MenuBack.OnSetColor(XColor{24, 24, 40, 230});
  PlaceText(&MenuTitle, MakeRect(20, 8, 360, 52), title, 0);
  SetText(&MenuTitle, "Menu");
  Highlight.OnSetColor(XColor{60, 110, 200, 255});
  for (int32_t i = 0; i < kItemCount; ++i) {
    PlaceText(Item(i), MakeRect(30, kItemTop + i * kItemHeight, 360, kItemTop + (i + 1) * kItemHeight), medium, 0);
    SetText(Item(i), kItemNames[i]);
  }
  StatusBack.OnSetBounds(MakeRect(40, size.Y - 64, size.X - 40, size.Y - 16));
  StatusBack.OnSetColor(XColor{16, 32, 64, 220});
  PlaceText(&Status, MakeRect(56, size.Y - 60, size.X - 56, size.Y - 20), small, 0);
  SetText(&Status, "Arrows move, OK selects, MENU shows and EXIT hides the menu, CH+/CH- tune");
  Select(0);

  // Fills the banner at once from the tuner's present channel, so the screen need not wait for the
  // first channel-acquired event. A non-zero result counts as having no channel.
  XPM_VirtualChannel channel{0, 0};
  if (XPM_GetCurrentChannel(0, &channel) == 0)
    ShowChannel(channel.major, channel.minor, 0);
  else
    SetText(&ChannelText, "No channel");
  SetText(&KeyText, "No key yet");
}

void DemoScreen::Select(int32_t index) {
  // Wraps in both directions. The inner remainder can be negative in C++, so kItemCount is added
  // before the second one: -1 gives -1, then 3, and stays 3, while 4 gives 0. Selection is
  // therefore a valid index into kItemNames.
  Selection = (index % kItemCount + kItemCount) % kItemCount;
  Highlight.OnSetBounds(
      MakeRect(10, kItemTop + Selection * kItemHeight + 4, 370, kItemTop + (Selection + 1) * kItemHeight - 4));
}

// Reason 0 prints just the number, as in "CH 7.1"; any other value is appended, as in "CH 7.1 (no
// picture 4)".
void DemoScreen::ShowChannel(int32_t major, int32_t minor, int32_t reason) {
  char text[64];
  if (reason == 0)
    std::snprintf(text, sizeof text, "CH %d.%d", major, minor);
  else
    std::snprintf(text, sizeof text, "CH %d.%d (no picture %d)", major, minor, reason);
  SetText(&ChannelText, text);
}

void DemoScreen::ShowKey(uint16_t code, bool front_panel) {
  ++Keys;
  char text[96];
  const char* label = gui_key_label(code);
  std::snprintf(text, sizeof text, "Key %d: %s%s (%u)", Keys, label != nullptr ? label : "key",
                front_panel ? " panel" : "", static_cast<unsigned>(code));
  SetText(&KeyText, text);
}

void DemoScreen::StepChannel(bool up) {
  XPM_VirtualChannel current{-1, -1};
  // A failed query may have left something in current, so it is reset to -1, -1 before the search
  // starts from it.
  if (XPM_GetCurrentChannel(0, &current) != 0) current = XPM_VirtualChannel{-1, -1};
  XPM_VirtualChannel next{0, 0};
  int status = up ? XPM_GetNextChannel(0, 0, 0, current.major, current.minor, &next, XPM_CHANNEL_PROP_HIDDEN, 0, 1)
                  : XPM_GetPrevChannel(0, current.major, current.minor, &next, XPM_CHANNEL_PROP_HIDDEN, 0, 1);
  // Tunes only if the search found a channel. The banner is left alone here; it changes when
  // HandleEvent receives the channel-acquired report.
  if (status == 0) XPM_SetChannel(0, next.major, next.minor);
}

// Returns this for an event it consumed and null for one it did not. Key releases are not
// consumed, but every key press is, even one without an action, because ShowKey has displayed it.
XObject* DemoScreen::HandleEvent(Core::Event* event) {
  if (auto* key = Ew::Cast<Events::XPM_EVENT_KEY>(event)) {
    if (!key->IsDown) return nullptr;
    ShowKey(key->KeyCode, key->FrontPanel != 0);
    switch (key->KeyCode) {
      case Core::Up:
        // Arrows are ignored while the menu is hidden, so the selection is still the same when
        // MENU shows it again.
        if (Menu.Visible) Select(Selection - 1);
        break;
      case Core::Down:
        if (Menu.Visible) Select(Selection + 1);
        break;
      case Core::Menu:
        Menu.OnSetVisible(true);
        break;
      case Core::Exit:
      case Core::Return:
        Menu.OnSetVisible(false);
        break;
      case Core::Ok:
        if (Menu.Visible) {
          char text[64];
          std::snprintf(text, sizeof text, "Selected: %s", kItemNames[Selection]);
          SetText(&Status, text);
        }
        break;
      case Core::ChannelUp:
      case Core::ChannelDown:
        StepChannel(key->KeyCode == Core::ChannelUp);
        break;
      default:
        break;
    }
    return this;
  }
  if (auto* acquired = Ew::Cast<Events::XPM_EVENT_CHANNEL_ACQUIRED>(event)) {
    ShowChannel(acquired->Channel.Major, acquired->Channel.Minor, acquired->Reason);
    return this;
  }
  return nullptr;
}

}  // namespace shell

EW_DEFINE_CLASS(shell::DemoScreen, Core::Group)

namespace shell {
namespace {

Core::Root* create_demo_root(XPoint size) {
  auto* root = Ew::New<Core::Root>();
  root->Initialize(size);
  auto* screen = Ew::New<DemoScreen>();
  screen->Build(size);
  root->Add(screen, 0);
  root->OnSetFocus(screen);
  return root;
}

// Answers false for a null root, and also when the focused view is not a DemoScreen.
bool demo_menu_shown(Core::Root* root) {
  auto* screen = root != nullptr ? Ew::Cast<DemoScreen>(root->OnGetFocus()) : nullptr;
  return screen != nullptr && screen->MenuShown();
}

const TestRoot kDemoRoot{create_demo_root, demo_menu_shown};

}  // namespace

void use_demo_root(bool on) { use_test_root(on ? &kDemoRoot : nullptr); }

}  // namespace shell
