// What the pop-ups ask of the power states that hold the application group:
// the power states implement it, so the pop-ups need not know them.
#pragma once

#include <cstdint>

namespace NonMenuSystem {

class PowerStates {
 public:
  // Puts the set into standby at once with the reason, recordings or not.
  virtual void EnterStandby(int32_t reason) = 0;

 protected:
  ~PowerStates() = default;
};

}  // namespace NonMenuSystem
