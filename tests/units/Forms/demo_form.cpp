/*
 * Builds the demo screen and routes its keys. A key first reaches the focused form, where
 * MoveByArrow moves the focus or toggles the focused control; when no neighbour is found it
 * returns null, and the screen then uses Left or Right to change between the forms. Buttons show
 * their control state as a face colour, while the list drives the bar, whose thumb is scaled from
 * position, page and content. Build must run before the screen is used, since it creates the forms
 * and sets the first focus.
 */
#include "tests/units/Forms/demo_form.h"

#include <string>

#include "runtime/ewstring.h"
#include "units/Core/Geometry.h"

EW_DEFINE_CLASS(FormsDemo::Button, Forms::Ctrl)
EW_DEFINE_CLASS(FormsDemo::ArrowForm, Forms::Form)
EW_DEFINE_CLASS(FormsDemo::ArrowScrollForm, Forms::ScrollForm)
EW_DEFINE_CLASS(FormsDemo::Bar, Forms::ScrollBar)
EW_DEFINE_CLASS(FormsDemo::BlinkText, Views::Text)
EW_DEFINE_CLASS(FormsDemo::Screen, Forms::Form)

namespace FormsDemo {

using Core::MakeRect;

namespace {

// Indexed by control state 0 to 4, so the order of the entries is fixed by those values.
const XColor kStateColors[] = {
    {70, 70, 70, 255},    // disabled
    {40, 70, 140, 255},   // enabled
    {100, 120, 180, 255}, // focused within its form only
    {230, 150, 30, 255},  // focused
    {60, 180, 80, 255},   // focused and active
};

// Returns the form when the key is used up and null when it should travel on. Releases and other
// events are passed on untouched.
XObject* MoveByArrow(Forms::Form* form, Core::Event* event) {
  auto* key = dynamic_cast<Core::KeyEvent*>(event);
  if (!key || !key->IsDown) return nullptr;
  Forms::Ctrl* found = nullptr;
  switch (key->KeyCode) {
    case Core::Up: found = form->SelectUpper(); break;
    case Core::Down: found = form->SelectLower(); break;
    case Core::Left: found = form->SelectLeft(); break;
    case Core::Right: found = form->SelectRight(); break;
    case Core::Ok:
      // Ok toggles the focused control and counts as used even when nothing has the focus.
      if (auto* focus = dynamic_cast<Forms::Ctrl*>(form->Focus.get())) focus->Activate(!focus->Active);
      return form;
    default: return nullptr;
  }
  // Null at the edge is what lets Screen::HandleEvent see the key and move to the other form.
  return found ? form : nullptr;
}

XString Text(const std::string& text) { return EwNewStringAnsi(text.c_str()); }

}  // namespace

Button::Button(XObject* link, XHandle argument) : Forms::Ctrl(link, argument) {
  Face.OnSetMode(0);
  Face.OnSetColor(kStateColors[1]);
  Caption.OnSetAlignH(1);
  Caption.OnSetAlignV(1);
  Add(&Face, 0);
  Add(&Caption, 0);
}

void Button::OnSetBounds(XRect value) {
  Forms::Ctrl::OnSetBounds(value);
  XRect own = MakeRect(0, 0, Core::RectWidth(value), Core::RectHeight(value));
  Face.OnSetBounds(own);
  Caption.OnSetBounds(own);
}

// A state of 5 or more would index past the table, so it falls back to the colour for enabled.
void Button::UpdateCtrlState(uint16_t, uint16_t newState) { Face.OnSetColor(kStateColors[newState < 5 ? newState : 1]); }

XObject* ArrowForm::HandleEvent(Core::Event* event) { return MoveByArrow(this, event); }

XObject* ArrowScrollForm::HandleEvent(Core::Event* event) {
  // The scroll form goes first; a key it has used must not move the focus a second time.
  if (XObject* result = Forms::ScrollForm::HandleEvent(event)) return result;
  return MoveByArrow(this, event);
}

Bar::Bar(XObject* link, XHandle argument) : Forms::ScrollBar(link, argument) {
  Track.OnSetColor(XColor{30, 40, 70, 255});
  Thumb.OnSetColor(XColor{200, 200, 220, 255});
  Add(&Track, 0);
  Add(&Thumb, 0);
}

void Bar::OnSetBounds(XRect value) {
  Forms::ScrollBar::OnSetBounds(value);
  Track.OnSetBounds(MakeRect(0, 0, Core::RectWidth(value), Core::RectHeight(value)));
  // The thumb is scaled to the bar's height, so a new size needs a new arrangement.
  UpdateScrollBar();
}

void Bar::ArrangeTracker(int32_t pos, int32_t page, int32_t content) {
  Thumb.OnSetVisible(content > 0);
  // Returns before the divisions below, which a content of 0 would break.
  if (content <= 0) return;
  int32_t height = Core::RectHeight(Bounds);
  // Multiplies before dividing to keep the precision of whole numbers. With height 210, page 210,
  // content 392 and pos 182, top is 38220 / 392 = 97 and bottom is 392 * 210 / 392 = 210, so the
  // thumb ends exactly at the bar's lower edge.
  int32_t top = pos * height / content;
  int32_t bottom = (pos + page) * height / content;
  Thumb.OnSetBounds(MakeRect(2, top, Core::RectWidth(Bounds) - 2, bottom));
}

XObject* Screen::HandleEvent(Core::Event* event) {
  auto* key = dynamic_cast<Core::KeyEvent*>(event);
  if (!key || !key->IsDown) return nullptr;
  if (key->KeyCode == Core::Right) return SelectRight() ? this : nullptr;
  if (key->KeyCode == Core::Left) return SelectLeft() ? this : nullptr;
  return nullptr;
}

void Screen::Build(Resources::Font* font) {
  OnSetBounds(MakeRect(0, 0, 480, 270));
  Background.OnSetMode(0);
  Background.OnSetColor(XColor{16, 22, 40, 255});
  Background.OnSetBounds(MakeRect(0, 0, 480, 270));
  Add(&Background, 0);

  ArrowForm* grid = Ew::New<ArrowForm>();
  grid->OnSetBounds(MakeRect(10, 30, 250, 240));
  Grid = grid;
  for (int32_t i = 0; i < 9; ++i) {
    Button* button = Ew::New<Button>();
    // Column from the remainder, row from the quotient: i = 5 gives x = 170 and y = 80, the right
    // column of the middle row.
    int32_t x = 10 + (i % 3) * 80;
    int32_t y = 10 + (i / 3) * 70;
    button->OnSetBounds(MakeRect(x, y, x + 70, y + 60));
    button->Caption.OnSetFont(font);
    button->Caption.OnSetString(Text(std::to_string(i + 1)));
    grid->Add(button, 0);
  }
  // The middle button of the right column is disabled: navigation passes it by.
  static_cast<Forms::Ctrl*>(grid->GetCtrlAt(5))->OnSetEnabled(false);
  grid->OnSetFocus(grid->GetCtrlAt(0));
  Add(grid, 0);

  ArrowScrollForm* list = Ew::New<ArrowScrollForm>();
  list->OnSetBounds(MakeRect(270, 30, 440, 240));
  List = list;
  for (int32_t i = 0; i < 8; ++i) {
    Button* row = Ew::New<Button>();
    // Rows are 42 high at a pitch of 50. The last one ends at 392 in a form 210 high, so the list
    // can scroll by 182.
    row->OnSetBounds(MakeRect(0, i * 50, 170, i * 50 + 42));
    row->Caption.OnSetFont(font);
    row->Caption.OnSetString(Text("Channel " + std::to_string(i + 2)));
    list->Add(row, 0);
  }
  list->OnSetFocus(list->GetCtrlAt(0));
  list->OnSetAutoScroll(true);
  Add(list, 0);

  Bar* bar = Ew::New<Bar>();
  bar->OnSetBounds(MakeRect(448, 30, 462, 240));
  ListBar = bar;
  Add(bar, 0);
  list->OnSetVertScrollBar(bar);

  BlinkText* live = Ew::New<BlinkText>();
  live->OnSetFont(font);
  live->OnSetColor(XColor{255, 80, 80, 255});
  live->OnSetBounds(MakeRect(10, 2, 200, 28));
  live->OnSetString(Text("LIVE"));
  Live = live;
  Add(live, 0);
  // The effect reads and writes the label's visibility through this pair of accessors.
  Blink.OnSetActor(Ew::MakeRef<&BlinkText::OnGetShown, &BlinkText::OnSetShown>(live));
  Blink.OnSetPeriod(400);
  Blink.OnSetNoOfFrames(2);
  Blink.OnSetEndless(true);
  Blink.OnSetEnabled(true);

  // The grid gets the focus first, so Right at its edge leads on to the list.
  OnSetFocus(grid);
}

}  // namespace FormsDemo
