// The option page: a caption band over a framed column of rows that scrolls
// inside a fixed page area, with an arrow above and below while rows lie
// beyond it. Every settings page of the menus is one; a page opens through
// the menu controller, fills its rows from the option database, opens the
// screen its focused row names and goes back to its parent on Back.
#pragma once

#include "runtime/ewstring.h"
#include "units/MenuSystem/MenuItems.h"
#include "units/SubSystem/Menu.h"
#include "units/Views/Image.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace MenuSystem {

class ThirdMenu : public SubSystem::MenuClass {
  EW_CLASS()
 public:
  // A page of fewer rows is shorter by one row height per missing row.
  static constexpr int32_t FullRowCount = 8;
  static constexpr int32_t RowHeight = 25;
  static constexpr int32_t CaptionBandHeight = 35;

  ThirdMenu(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  bool IsExcluded(Core::View* view) override;
  XRect GetPageArea() override { return PageArea; }
  void DoActivate(XObject* sender) override;
  void DoFocus(XObject* sender) override;
  void DoTimeout(XObject* sender) override;
  // Fills the rows from their options: choices, value and range.
  virtual void LoadSettings();

  void Init() {}
  void FakeInit() {}
  void RefreshArrow();

  // A hidden page's combination: `pressed` arriving from the front panel
  // while the panel's `held` key is down.
  static bool IsPanelCombination(Core::Event* event, uint16_t pressed, int32_t held);
  // Closes this page and opens `page` in its place; this page's focused row
  // is remembered for its level, and Back on `page` returns here.
  void ReplaceWithPage(XClass page);

  void OnSetCaption(XString value);
  XString OnGetCaption() const { return Caption; }
  void OnSetIsShortcut(bool value) { IsShortcut = value; }
  bool OnGetIsShortcut() const { return IsShortcut; }

  // Adds a row of the given kind below the others, wired to this page;
  // the first row added takes the focus.
  template <class Row>
  Row* AddRow(XString caption, int32_t optionType = 0, XClass nextState = nullptr) {
    auto* row = Ew::New<Row>();
    WireRow(row, caption, optionType, nextState);
    return row;
  }

  Ew::String Caption;
  // Opened as a shortcut: Back leaves as from a first page, whatever the level.
  bool IsShortcut = false;
  // Opened from the quick menu or another screen: Back returns to PrevState
  // and the screens this page opens are in that mode too.
  bool FromQuickMenu = false;
  // The rows scroll inside this rectangle; the arrows are judged against it.
  XRect PageArea{{18, 40}, {508, 247}};

  Views::Rectangle Background{this, 0};
  Views::Rectangle CaptionBand{this, 0};
  Views::Border Frame{this, 0};
  Views::MultilineText CaptionText{this, 0};
  Views::Image UpArrow{this, 0};
  Views::Image DownArrow{this, 0};

 private:
  void WireRow(SubMenuItem* row, XString caption, int32_t optionType, XClass nextState);
  void GoBack();
};

}  // namespace MenuSystem
