// A media library with scripted media and folders, answering on the set's
// clock, and a GUI root that hands each delivered page to the list that
// asked for it.
#pragma once

#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "ge/GenFont.h"
#include "platform/media_source.h"
#include "platform/psl.h"
#include "platform/sim_clock.h"
#include "tests/support/runtime_fixture.h"
#include "units/Core/Group.h"
#include "units/Media/DataSources.h"
#include "units/Media/MediaWrapper.h"

namespace MediaFixture {

// Stands for the GUI root: keeps the list events and appends each page to
// its owner.
class PageRoot : public Core::Group {
  EW_CLASS()
 public:
  PageRoot(XObject* link, XHandle argument) : Core::Group(link, argument) {}
  XObject* HandleEvent(Core::Event* event) override {
    auto* pages = Ew::Cast<Media::DataItemListEvent>(event);
    if (!pages) return nullptr;
    ++Pages;
    if (auto* owner = Ew::Cast<Media::ContainerDataSource>(pages->List->Owner)) owner->AppendList(pages->List);
    return this;
  }
  int Pages = 0;
};

class MediaLibraryTest : public TestSupport::RuntimeTest {
 public:
  // Answers come this long after their request.
  static constexpr uint32_t kDelayMs = 20;

  void SetUp() override {
    setenv("TV_DFB_SYSTEM", "dummy", 0);
    RuntimeTest::SetUp();
    GenInitGlyphCache(20000);
    PSLSIM_Reset();
    ASSERT_EQ(PslInit(), 0);
    PSLSIM_SetBrowseDelay(kDelayMs);
    platform::clock::set_manual(true);
    source = std::make_shared<platform::media::ScriptedSource>();
    platform::media::set_source(source);
    Media::StartListDelivery();
    root = Keep(Ew::New<PageRoot>());
    Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper)->Root = root;
  }
  void TearDown() override {
    ReleaseAll();
    RuntimeTest::TearDown();
    platform::media::set_source(nullptr);
    platform::clock::set_manual(false);
    GenDoneGlyphCache();
    PSLSIM_Reset();
  }
  template <class T>
  T* Keep(T* object) {
    EwLockObject(object);
    kept_.push_back(object);
    return object;
  }
  // Lets go of every kept object and collects: every library object made
  // on the way must then be freed.
  void ReleaseAll() {
    for (XObject* object : kept_) EwUnlockObject(object);
    kept_.clear();
    if (auto* media = Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper)) media->Root = nullptr;
    EwReclaimMemory();
  }
  // Moves the set's clock on and hands over the answers due by then.
  static int Pump(uint32_t ms = kDelayMs) {
    platform::clock::advance_us(uint64_t{ms} * 1000u);
    return PslMediaDispatch(globalPsl);
  }
  static std::vector<std::string> Calls(const std::string& prefix) {
    std::vector<std::string> calls;
    char line[256];
    for (int i = 0; PSLSIM_GetCall(i, line, sizeof line); ++i)
      if (std::string(line).starts_with(prefix)) calls.push_back(line);
    return calls;
  }
  static platform::media::Medium Usb(const std::string& uri, bool paging = true) {
    platform::media::Medium medium;
    medium.type = platform::media::MediumType::Usb;
    medium.name = uri.substr(uri.rfind('/') + 1);
    medium.uri = uri;
    medium.port = "1";
    medium.supports_paging = paging;
    return medium;
  }
  static platform::media::Entry Folder(const std::string& parent, const std::string& name) {
    platform::media::Entry entry;
    entry.kind = platform::media::EntryKind::Folder;
    entry.name = name;
    entry.uri = parent + "/" + name;
    return entry;
  }
  // The item at `index`, asking the library and waiting for its answer
  // when it is not delivered yet.
  ListWidgets::DataItem* Fetch(ListWidgets::DataSource* list, int32_t index) {
    ListWidgets::DataItem* item = list->GetItemAtAbsolute(index);
    if (item != Media::GetLoadingDataItem()) return item;
    Pump();
    return list->GetItemAtAbsolute(index);
  }
  // The root item of the first medium, as the medium list converts it.
  Media::RootDataItem* FirstMedium() {
    auto* media = Keep(Ew::New<Media::MediumTopDataSource>());
    return Keep(Ew::Cast<Media::RootDataItem>(media->GetItemAtAbsolute(0)));
  }
  // The folder entry `index` of a medium's top level, converted by the library.
  Media::ContainerDataItem* FolderOf(Media::RootDataItem* medium, int32_t index) {
    auto* top = Keep(Ew::New<Media::ContainerDataSource>());
    top->Parent = medium;
    return Keep(Ew::Cast<Media::ContainerDataItem>(Fetch(top, index)));
  }

  std::shared_ptr<platform::media::ScriptedSource> source;
  PageRoot* root = nullptr;

 private:
  std::vector<XObject*> kept_;
};

}  // namespace MediaFixture
