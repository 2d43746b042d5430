// The HDMI-CEC devices behind the HDMI inputs: device queries by logical
// address and by input, the compact list of connected devices, and the CEC
// control items (deck and remote codes, system audio, audio return channel).
// Embedded in the product device interface, which is its owner.
#pragma once

#include "runtime/ewrt.h"
#include "units/Structures/Records.h"

namespace SkinBin {

class Wrapper;

constexpr int32_t CEC_DEVICE_TYPE_RECORDER = 1;
constexpr int32_t CEC_DEVICE_TYPE_PLAYBACK = 2;
constexpr int32_t CEC_DEVICE_TYPE_TUNER = 3;
constexpr int32_t CEC_DEVICE_TYPE_AUDIO_SYSTEM = 4;

class HdmiCecData : public XObject {
  EW_CLASS()
 public:
  static constexpr int32_t Capacity = 16;

  HdmiCecData(XObject* link, XHandle argument) : XObject(link, argument) {}

  // Always a new record; a device without a name gets its default label.
  Structures::CECDeviceInfo* GetDevInfoByLogic(int32_t address);
  Structures::CECDeviceInfo* GetCurrDevInfoBySrcId(int32_t source);
  // The current device of an HDMI or DVI input while CEC control is on and
  // the device is connected; null otherwise.
  Structures::CECDeviceInfo* IsCecDeviceConnected(int32_t source);
  void InitDevList();
  int32_t GetDevNumBySrcId(int32_t source);
  Structures::CECDeviceInfo* GetDevInfoBySrcId(int32_t source, int32_t index);
  bool IsAudioDeviceConnected();
  static int32_t GetCECDevTypeByLogic(int32_t address);
  static XString GetCECDeviceDefaultLabel(int32_t address);

  // A device asks to be shown on its input: selects it and answers true
  // only while CEC control is on and the input is HDMI or DVI; the caller
  // switches the source only then.
  bool SelectRequestedSource(int32_t source, int32_t address);
  void SetHdmiCecAddr(int32_t source, int32_t address);
  void SetHdmiCecAddrEx(int32_t source, int32_t address, int32_t flag);
  void SetCecDeckControl(int32_t key);
  void SetCecUserControl(int32_t code);
  void StartDiscovery();
  void SetHdmiCecAudioControl(int32_t on);
  bool GetHdmiCecAudioControl();
  void SetQuickHdmiCecAudioControl(int32_t on);
  bool GetQuickHdmiCecAudioControl();
  void SetCecArcReq(int32_t on);
  void SetQuickCecArcReq(int32_t on);
  uint8_t GetCecArcStatus();
  bool GetCecAudioStatus();
  bool GetQuickCecAudioStatus();
  bool GetHdmiCecStatus();
  void SetHdmiCecStatus(int32_t on);
  bool HdmiCecDevAutoPowerOffIsEnabled();
  void HdmiCecEnableDevAutoPowerOff(int32_t on);
  bool HdmiCecTvAutoPowerOnIsEnabled();
  void HdmiCecEnableTvAutoPowerOn(int32_t on);

  Ew::Ref<Structures::CECDeviceInfo> Devices[Capacity];
  int32_t DeviceCount = 0;
  int32_t SlotCount = Capacity;

 private:
  Wrapper* Owner() const;
};

}  // namespace SkinBin
