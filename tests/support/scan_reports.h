// The simulated middleware's scan reports as the screens receive them: the
// reports due are collected and handed to a group, each as the event object
// the shell makes of it.
#pragma once

#include <cstdint>
#include <vector>

#include "units/Core/Event.h"
#include "units/Core/Group.h"

namespace TestSupport {

class ScanReports {
 public:
  // Takes the middleware's reports until it goes.
  ScanReports();
  ~ScanReports();
  ScanReports(const ScanReports&) = delete;
  ScanReports& operator=(const ScanReports&) = delete;

  // Moves the middleware's time on and dispatches each scan report due by
  // then into `root`, in order; returns how many were dispatched.
  int Deliver(Core::Group* root, uint32_t milliseconds);
  // The report kinds dispatched so far.
  std::vector<uint32_t> kinds;

 private:
  struct Report {
    uint32_t kind;
    std::vector<unsigned char> bytes;
  };
  static void Collect(void* context, uint32_t kind, const void* data, uint32_t length);
  std::vector<Report> pending_;
};

// The event object of a scan report (full and single-channel scans, the
// guide scan); null for any other kind.
Core::Event* ScanEventOf(uint32_t kind, const std::vector<unsigned char>& bytes);

}  // namespace TestSupport
