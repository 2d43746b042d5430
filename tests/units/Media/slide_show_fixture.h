// A slide show over real photos on the simulated disk: ten JPEGs in
// "/mnt/removable/usba/Show", the media library answering on the set's
// clock, which also drives the GUI's timers, and a root that stands for the
// photo viewer: it keeps the animator's status events and draws the
// notice into the canvas of a picture that failed.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ge/GenFont.h"
#include "platform/media_disks.h"
#include "platform/media_samples.h"
#include "platform/media_source.h"
#include "platform/psl.h"
#include "platform/psl_files.h"
#include "platform/set_root.h"
#include "platform/sim_clock.h"
#include "tests/support/runtime_fixture.h"
#include "tests/support/set_root.h"
#include "units/Core/Group.h"
#include "units/Events/MediaEvents.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/Media/DataSources.h"
#include "units/Media/MediaWrapper.h"
#include "units/Media/Playlists.h"
#include "units/Media/SlideShowAnimator.h"
#include "units/PersistentData/PersistentData.h"

namespace SlideShowFixture {

struct Heard {
  uint16_t code;
  int32_t sub[4];
  bool dispatched;  // to the root alone rather than broadcast
};

class ViewerRoot : public Core::Group {
  EW_CLASS()
 public:
  ViewerRoot(XObject* link, XHandle argument) : Core::Group(link, argument) {}
  XObject* Broadcast(Core::Event* event) override {
    broadcasting = true;
    XObject* result = Core::Group::Broadcast(event);
    broadcasting = false;
    return result;
  }
  XObject* HandleEvent(Core::Event* event) override {
    auto* status = Ew::Cast<Events::StatusEvent>(event);
    if (!status) return nullptr;
    heard.push_back({status->Code, {status->SubCode0, status->SubCode1, status->SubCode2, status->SubCode3}, !broadcasting});
    // The viewer's answer to a picture that cannot be shown.
    if (status->Code == 1 && show) show->ShowInvalidText();
    return this;
  }
  void Notified(XObject*) { ++notified; }
  std::vector<Heard> heard;
  int notified = 0;
  Media::SlideShowAnimator* show = nullptr;
  bool broadcasting = false;
};

inline uint32_t SetClockMs() { return static_cast<uint32_t>(platform::clock::now_us() / 1000u); }

class SlideShowTest : public TestSupport::RuntimeTest {
 public:
  static constexpr int kPhotos = 10;
  static constexpr const char* kFolder = "/mnt/removable/usba/Show";

  void SetUp() override {
    setenv("TV_DFB_SYSTEM", "dummy", 0);
    RuntimeTest::SetUp();
    // A field the collector does not see shows up as a use after free.
    EwSetCollectorStress(1);
    platform::clock::set_manual(true);
    // One clock for the library's answers and the GUI's timers.
    EwSetTickSource(&SetClockMs);
    GenInitGlyphCache(20000);
    GenRegisterFont(TV_FONT_DIR "/tt7268m_803.ttf");
    ASSERT_TRUE(setRoot_.Make("slide_show"));
    setRoot_.Use();
    std::filesystem::create_directories(Folder());
    for (int i = 0; i < kPhotos; ++i)
      ASSERT_EQ(platform::media::WriteSampleJpeg(PhotoPath(i), 400 + 40 * i, 300, 1, false), "");
    PSLSIM_Reset();
    platform::media::set_source(std::make_shared<platform::media::FileSource>());
    // Held as the GUI root holds it.
    auto* media = Keep(Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper));
    media->PslInitialize(false, false);
    ASSERT_TRUE(media->pslInitialized);

    root = Keep(Ew::New<ViewerRoot>());
    root->OnSetBounds(Core::MakeRect(0, 0, 960, 540));
    imageA = Ew::New<Media::ScalableImage>();
    imageB = Ew::New<Media::ScalableImage>();
    show = Ew::New<Media::SlideShowAnimator>();
    for (Core::View* view : {static_cast<Core::View*>(imageA), static_cast<Core::View*>(imageB),
                             static_cast<Core::View*>(show)})
      root->Add(view, 0);
    show->OnSetImageA(imageA);
    show->OnSetImageB(imageB);
    show->OnSetRoot(root);
    root->show = show;
    media->Root = root;
    Keep(Store());
    Store()->PutInteger(EwNewStringAnsi("MM_IntervalTime"), 0);

    playlist = Ew::New<Media::PicturePlaylistDataSource>();
    auto* folder = Ew::New<Media::PictureContainerDataItem>();
    folder->Uri = EwNewStringAnsi(kFolder);
    playlist->Initialize(Media::MediaPlaylistDataSource::Folder, folder, nullptr);
    show->OnSetPlaylist(playlist);
  }
  void TearDown() override {
    for (XObject* object : kept_) EwUnlockObject(object);
    kept_.clear();
    auto* media = Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper);
    media->Root = nullptr;
    media->PslDeinitialize();
    EwReclaimMemory();
    PslMediaSetFileCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr);
    platform::media::set_source(nullptr);
    PSLSIM_Reset();
    setRoot_.Remove();
    RuntimeTest::TearDown();
    GenDoneGlyphCache();
    platform::clock::set_manual(false);
  }

  template <class T>
  T* Keep(T* object) {
    EwLockObject(object);
    kept_.push_back(object);
    return object;
  }
  static PersistentData::PersistentData* Store() {
    return Ew::GetAutoObject<PersistentData::PersistentData>(MainApp::PersistentData);
  }
  static std::string Folder() { return platform::set_path(kFolder); }
  static std::string PhotoPath(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "/photo%02d.jpg", i);
    return Folder() + name;
  }
  static std::vector<std::string> Calls(const std::string& prefix) {
    std::vector<std::string> calls;
    char line[768];
    for (int i = 0; PSLSIM_GetCall(i, line, sizeof line); ++i)
      if (std::string(line).starts_with(prefix)) calls.push_back(line);
    return calls;
  }
  static int Decodes() { return static_cast<int>(Calls("PslMediaRequestPictureOfUri").size()); }
  static uint64_t NowMs() { return platform::clock::now_us() / 1000u; }

  // Lets `ms` of the set's clock pass in GUI cycles of 10 ms: the library's
  // answers due, then the timers and signals. `decodeTimes` gets the set's
  // time of each picture request made on the way.
  void Pass(uint64_t ms, std::vector<uint64_t>* decodeTimes = nullptr) {
    for (uint64_t done = 0; done < ms; done += 10) {
      platform::clock::advance_us(10000);
      PslMediaDispatch(globalPsl);
      int before = decodeTimes ? Decodes() : 0;
      Cycle();
      if (decodeTimes)
        for (int i = before; i < Decodes(); ++i) decodeTimes->push_back(NowMs());
    }
  }
  // Starts the show on photo `index` as the viewer does: a jump, then
  // running without effects.
  void StartAt(int32_t index, uint16_t state = Media::SlideShowAnimator::RunningPlain) {
    show->OnSetCurrentUID(index);
    show->OnSetState(state);
  }
  int32_t CurrentIndex() { return show->Current ? show->OnGetCurrentUID() : -1; }
  std::vector<Heard> HeardCodes(uint16_t code) const {
    std::vector<Heard> found;
    for (const Heard& h : root->heard)
      if (h.code == code) found.push_back(h);
    return found;
  }

  TestSupport::ScratchSetRoot setRoot_;
  ViewerRoot* root = nullptr;
  Media::ScalableImage* imageA = nullptr;
  Media::ScalableImage* imageB = nullptr;
  Media::SlideShowAnimator* show = nullptr;
  Media::PicturePlaylistDataSource* playlist = nullptr;

 private:
  std::vector<XObject*> kept_;
};

}  // namespace SlideShowFixture
