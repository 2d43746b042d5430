/*
 * Turns a table of row descriptions into rows on a menu page and looks after them later.
 * BuildPageRows creates one row per table entry, and RetextPageRows walks the same table and
 * array, so both must keep the same order and count. The page's ItemsNum has to follow each row
 * added or dropped. The remaining helpers answer device questions or pass a row's help to the menu
 * controller.
 */
#include "units/MenuSystem/OptionPageRows.h"

#include "units/MenuSystem/MenuServices.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/MenuSystem/SetItems.h"

namespace MenuSystem {

namespace {

SubMenuItem* MakePageRow(ThirdMenu* page, const PageRow& spec) {
  XString text = PageText(*spec.Text);
  switch (spec.Kind) {
    case PageRowKind::Entry:
      return page->AddRow<SubMenuItem>(text, spec.Option, spec.NextState);
    case PageRowKind::Timer:
      return page->AddRow<TimerSetItem>(text, spec.Option, spec.NextState);
    case PageRowKind::Channel:
      return page->AddRow<ChannelSetItem>(text, spec.Option, spec.NextState);
    case PageRowKind::Volume:
      return page->AddRow<VolumeSetItem>(text, spec.Option, spec.NextState);
    case PageRowKind::Choice:
    case PageRowKind::ChoiceFocusOnly:
    case PageRowKind::ChoiceNoHooks:
      break;
  }
  // The three choice kinds share one row class, which starts with both hooks; the kinds with fewer
  // hooks have them replaced by empty slots.
  auto* row = page->AddRow<SubMenuItemValueSelect>(text, spec.Option, spec.NextState);
  if (spec.Kind != PageRowKind::Choice) row->OnSetOnActivate(XSlot{});
  if (spec.Kind == PageRowKind::ChoiceNoHooks) row->OnSetOnFocus(XSlot{});
  return row;
}

}  // namespace

void BuildPageRows(ThirdMenu* page, const PageRow* table, int32_t count, Ew::Ref<SubMenuItem>* rows) {
  for (int32_t i = 0; i < count; ++i) rows[i] = MakePageRow(page, table[i]);
  // Adds to the count instead of setting it, so a page may already hold rows of its own.
  page->ItemsNum += count;
}

void RetextPageRows(const PageRow* table, int32_t count, Ew::Ref<SubMenuItem>* rows) {
  for (int32_t i = 0; i < count; ++i)
    if (rows[i]) rows[i]->OnSetText(PageText(*table[i].Text));
}

// A null row or one that is no longer on this page returns early, so ItemsNum drops once per row.
void DropPageRow(ThirdMenu* page, SubMenuItem* row) {
  if (!row || row->ParentGroup.get() != page) return;
  // The focus must leave the row before it is removed; the first remaining control takes it
  // afterwards.
  if (page->Focus.get() == row) page->OnSetFocus(nullptr);
  page->Remove(row);
  --page->ItemsNum;
  if (!page->Focus) page->OnSetFocus(page->GetFirstCtrl());
}

void DisableRows(std::initializer_list<SubMenuItem*> rows, bool disabled) {
  for (SubMenuItem* row : rows)
    if (row) row->OnSetIsDisabled(disabled);
}

void OnRowValueChanged(SubMenuItem* row, XSlot slot) {
  if (auto* select = Ew::Cast<SubMenuItemValueSelect>(row)) select->OnSetOnValueChanged(slot);
}

bool NetAppInFront() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  return device->GetActiveNetAppStatus() && !device->IsDemoFlash();
}

int32_t CurrentSourceType() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  return device->GetSourceType(device->GetCurrentSource(0));
}

// Does nothing unless the row sits on a ThirdMenu that the menu controller has opened.
void SendRowHelp(SubMenuItem* row) {
  auto* page = row ? Ew::Cast<ThirdMenu>(row->ParentGroup.get()) : nullptr;
  auto* controller = page ? Ew::Cast<::MenuSystem::MenuSystem>(page->MenuSystem.get()) : nullptr;
  if (controller) controller->UpdateHelp(row->HelpMask, row->HelpString);
}

}  // namespace MenuSystem
