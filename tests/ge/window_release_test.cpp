// Freeing the GUI's window bitmap against DirectFB's dispatch thread.
//
// DirectFB delivers a window's events, "destroyed" among them, on a thread of
// its own, where the window interface's listener unlinks itself from the
// window. A release that unlinks the same listener after that thread did
// faults inside fusion_reactor_detach (a null list head). Under load that
// needs the thread to run at one exact moment; here the test holds the thread
// still and lets it deliver what is queued just before each unlinking, the
// worst moment, and counts a listener unlinked twice instead of faulting.

#include <directfb.h>
#include <dlfcn.h>

// libfusion's header leaves its declarations to C++ linkage.
extern "C" {
#include <fusion/reactor.h>
}

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "ge/ge.h"
#include "platform/gcm.h"
#include "tests/ge/ge_fixture.h"
#include "tests/support/eventually.h"

// DirectFB's core and its world, whose dispatch thread runs every reaction.
extern "C" void* core_dfb;
extern "C" FusionWorld* dfb_core_world(void* core);

namespace GeTest {
namespace {

// Holds DirectFB's dispatch thread inside a reaction of its own, and lets it
// deliver everything queued before a marker on demand.
class DispatchThreadHold {
 public:
  DispatchThreadHold() {
    reactor_ = fusion_reactor_new(sizeof(int), "test hold", dfb_core_world(core_dfb));
    if (reactor_) attached_ = fusion_reactor_attach(reactor_, &DispatchThreadHold::React, this, &reaction_) == DR_OK;
  }
  ~DispatchThreadHold() {
    if (attached_) fusion_reactor_detach(reactor_, &reaction_);
    if (reactor_) {
      fusion_reactor_destroy(reactor_);
      fusion_reactor_free(reactor_);
    }
  }
  bool Ready() const { return attached_; }
  bool Owns(const Reaction* reaction) const { return reaction == &reaction_; }

  // Returns once the dispatch thread waits in this hold.
  bool Hold() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      letGo_ = false;
    }
    Post(kHold);
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(TestSupport::kPatienceMs), [&] { return held_; });
  }

  // Lets the thread go and returns once it has delivered all that was queued.
  bool LetGoAndDrain() {
    int want = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      letGo_ = true;
      want = markers_ + 1;
    }
    changed_.notify_all();
    Post(kMarker);
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(TestSupport::kPatienceMs),
                             [&] { return markers_ >= want; });
  }

 private:
  static constexpr int kHold = 1;
  static constexpr int kMarker = 2;

  void Post(int kind) { fusion_reactor_dispatch(reactor_, &kind, true, nullptr); }

  static ReactionResult React(const void* message, void* context) {
    auto* self = static_cast<DispatchThreadHold*>(context);
    std::unique_lock<std::mutex> lock(self->mutex_);
    if (*static_cast<const int*>(message) == kHold) {
      self->held_ = true;
      self->changed_.notify_all();
      self->changed_.wait(lock, [&] { return self->letGo_; });
      self->held_ = false;
    } else {
      ++self->markers_;
      self->changed_.notify_all();
    }
    return RS_OK;
  }

  FusionReactor* reactor_ = nullptr;
  Reaction reaction_{};
  bool attached_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  bool letGo_ = false;
  int markers_ = 0;
};

// What the watched unlinkings saw; only the test's own thread watches.
struct Watch {
  DispatchThreadHold* hold = nullptr;
  int detaches = 0;
  int detachedTwice = 0;
  bool lostTheThread = false;
};
thread_local Watch watch;

// Before a watched unlinking the dispatch thread delivers what is queued;
// a listener that it unlinked by then is counted, not unlinked again.
bool SkipsDetach(Reaction* reaction) {
  if (!watch.hold || watch.hold->Owns(reaction)) return false;
  ++watch.detaches;
  bool unlinked = false;
  if (watch.hold->LetGoAndDrain()) {
    unlinked = reaction->link.prev == nullptr;
    if (!watch.hold->Hold()) watch.lostTheThread = true;
  } else {
    watch.lostTheThread = true;
  }
  if (unlinked) ++watch.detachedTwice;
  return unlinked;
}

using WindowReleaseTest = EngineTest;

TEST_F(WindowReleaseTest, FreeingTheWindowBitmapNeverUnlinksAListenerDirectFBUnlinkedAlready) {
  ASSERT_NE(GCM_GetDirectFB(), nullptr);
  IDirectFBDisplayLayer* layer = GCM_GetDisplayLayer();
  ASSERT_NE(layer, nullptr);
  DispatchThreadHold hold;
  ASSERT_TRUE(hold.Ready());

  GenBitmap* window = GenCreateBitmapExternal(64, 32, 0);
  ASSERT_NE(window, nullptr);
  DFBWindowID id = 0;
  ASSERT_EQ(window->Window->GetID(window->Window, &id), DFB_OK);

  ASSERT_TRUE(hold.Hold());
  watch = Watch{&hold};
  GenFreeBitmap(window);
  Watch seen = watch;
  watch = Watch{};
  ASSERT_TRUE(hold.LetGoAndDrain());

  EXPECT_FALSE(seen.lostTheThread);
  EXPECT_GT(seen.detaches, 0) << "the release unlinked no listener: the test saw nothing";
  EXPECT_EQ(seen.detachedTwice, 0) << "a listener DirectFB's dispatch thread had unlinked was unlinked again";
  // The release alone takes the window off the layer.
  IDirectFBWindow* stale = nullptr;
  EXPECT_NE(layer->GetWindow(layer, id, &stale), DFB_OK);
  if (stale) stale->Release(stale);
}

}  // namespace
}  // namespace GeTest

// The test program's own fusion_reactor_detach stands before libfusion's, so
// that the test sees each unlinking DirectFB makes.
extern "C" DirectResult fusion_reactor_detach(FusionReactor* reactor, Reaction* reaction) {
  using Detach = DirectResult (*)(FusionReactor*, Reaction*);
  static const Detach real = [] {
    Detach found = nullptr;
    void* symbol = dlsym(RTLD_NEXT, "fusion_reactor_detach");
    std::memcpy(&found, &symbol, sizeof found);
    return found;
  }();
  if (GeTest::SkipsDetach(reaction)) return DR_OK;
  return real(reactor, reaction);
}
