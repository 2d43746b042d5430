// The time-shift bar and the USB disk screens over the pop-up subsystem and
// the simulated set: the openers entered, a known clock and a USB disk, and
// the middleware's reports handed to the screens as their events.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/xpm_disk_tools.h"
#include "record_fixture.h"
#include "units/Events/RecordingEvents.h"
#include "units/NonMenuSystem/DiskScreens.h"
#include "units/Record/DiskDialogs.h"
#include "units/Record/TimeshiftStatusDialog.h"

namespace RecordTests {

class DiskTest : public RecordTest {
 protected:
  void SetUp() override {
    RecordTest::SetUp();
    Record::RegisterDiskScreens();
  }
  void TearDown() override {
    NonMenuSystem::SetDiskScreenOpeners({});
    RecordTest::TearDown();
  }
  // Opens a screen as the record menu does: open mode "from a menu".
  template <class T>
  T* OpenFromMenu() {
    return OpenState<T>(0, Constants::MSG_FROM_MENUSYSTEM);
  }
  // A file of the given size on the disk (sparse).
  static void PutOnDisk(const std::string& name, uint64_t bytes) {
    char host[4096];
    ASSERT_EQ(0, TV_PrepareSetPath(("/mnt/removable/usba/" + name).c_str(), host, sizeof host));
    std::ofstream(host).put('x');
    std::filesystem::resize_file(host, bytes);
  }
  // The event reaches the screens along the focus path, as the shell's does.
  void Deliver(Core::Event* event) {
    root->DispatchEvent(event);
    Cycle();
  }
  void DeliverFormatResult(int32_t status) {
    auto* event = Ew::New<Events::PVRUSBFormatEvent>();
    event->Status = status;
    Deliver(event);
  }
  void DeliverSpeed(int32_t speed) {
    auto* event = Ew::New<Events::PVRPerfStatusEvent>();
    event->SpeedMBs = speed;
    Deliver(event);
  }
  // Long waits of the GUI's clock in whole seconds.
  static void Wait(uint32_t ms) { TestSupport::RuntimeTest::Run(ms, 500); }
};

}  // namespace RecordTests
