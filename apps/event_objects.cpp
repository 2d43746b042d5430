/*
 * Turns validated middleware records and accepted keys into GUI event objects and dispatches them.
 * record_event switches on the record's kind through the XPM_EVENT_KINDS table, which leads to one
 * of three makers: an event without fields, an event with a status word, or custom_event for kinds
 * that fill their own fields. Factory commands take a longer path through the command interpreter,
 * whose result chooses the mode of the event. Events are filled first and then go through send to
 * DispatchEvent, so a field set after send comes too late.
 */
#include "apps/event_objects.h"

#include <algorithm>
#include <cstring>

#include "apps/gui_task.h"
#include "apps/keys.h"
#include "apps/shell_trace.h"
#include "factory/factory_command.h"
#include "platform/xpm_event_kinds.h"
#include "runtime/ewobject.h"
#include "runtime/ewstring.h"
#include "units/Constants/EventCodes.h"
#include "units/Events/Events.h"
#include "units/FactorySystem/FactoryScreens.h"
#include "units/MenuSystem/PicturePages.h"
#include "units/MenuSystem/PreferencesPages.h"
#include "units/MenuSystem/SetupPages.h"
#include "units/MenuSystem/SoundPages.h"
#include "units/NonMenuSystem/InputSelection.h"
#include "units/NonMenuSystem/VolumeBars.h"

namespace shell {
namespace {

// Channel numbers of an empty channel map.
constexpr std::int32_t kVirtualChannelNone = -2;

// Factory sub-kinds of the factory-command report.
constexpr std::int32_t kFactoryCommand = 0;
constexpr std::int32_t kFactoryDiscreteKey = 2;
constexpr std::int32_t kFactoryFanError = 4;

// Modes of Events::XPM_EVENT_FACTORY_COMMAND.
constexpr std::int32_t kModeMenu = 0;
constexpr std::int32_t kModeValue = 1;
constexpr std::int32_t kModeCommand = 2;
constexpr std::int32_t kModeMessage = 3;

// Relies on ValidRecord::t giving a view that ends at a zero byte, since EwNewStringAnsi gets the
// bare pointer without a length. Empty or refused text becomes a null string.
XString text_of(std::string_view text) { return text.empty() ? nullptr : EwNewStringAnsi(text.data()); }

template <class E>
E* make() {
  return Ew::New<E>();
}

void send(Core::Event* event) {
  DispatchEvent(event);
  EwStressPoint();
}

// Form classes that factory results name by number.
XClass factory_form_class(std::int32_t form) {
  switch (form) {
    case factory::kFormSmallMessage: return &FactorySystem::SmallMessage::EwClass;
    case factory::kFormLargeMessage: return &FactorySystem::LargeMessage::EwClass;
    case factory::kFormDigitalCCMenu: return &MenuSystem::DigitalCCMenu::EwClass;
    case factory::kFormPictureMenu: return &MenuSystem::PictureMenu::EwClass;
    case factory::kFormCommonVolumeBar: return &NonMenuSystem::CommonVolumeBar::EwClass;
    case factory::kFormSoundMenu: return &MenuSystem::SoundMenu::EwClass;
    case factory::kFormExternalInputDialog: return &NonMenuSystem::ExternalInputDialog::EwClass;
    case factory::kFormPreferencesMenu: return &MenuSystem::PreferencesMenu::EwClass;
    case factory::kFormAdvancedPictureMenu: return &MenuSystem::AdvancedPictureMenu::EwClass;
    case factory::kFormAdvancedSoundSettingsMenu: return &MenuSystem::AdvancedSoundSettingsMenu::EwClass;
    case factory::kFormAVConnectionMenu: return &MenuSystem::AVConnectionMenu::EwClass;
    // An unknown form number leaves the event without a class, but the event is still sent.
    default: return nullptr;
  }
}

std::int32_t result_word(const factory::FactoryResult& result, std::size_t offset) {
  std::int32_t value;
  std::memcpy(&value, result.bytes + offset, sizeof value);
  return value;
}

// A text field of the result, read only up to the end of its field.
XString result_text(const factory::FactoryResult& result, std::size_t offset, std::size_t size) {
  // `size` must not exceed kMessageTextSize, or the copy overruns this buffer. The extra byte
  // holds the terminator when a field is filled to its end without a zero.
  char text[factory::kMessageTextSize + 1];
  std::size_t length = 0;
  while (length < size && result.bytes[offset + length] != 0) ++length;
  std::memcpy(text, result.bytes + offset, length);
  text[length] = 0;
  return length == 0 ? nullptr : EwNewStringAnsi(text);
}

// Runs the command bytes through the interpreter and translates word 0 of the result into an event
// mode. The layout of the other bytes depends on that word: a menu result has its form number at
// byte 4 and its value at byte 8, while a command result has its value at byte 4.
void factory_command(const ValidRecord& r) {
  const unsigned char* payload = record_data(r.record());
  // The GUI keeps service mode; the interpreter opens its gate for it too.
  factory::SetServiceMode(FactorySystem::ServiceModeOn());
  factory::FactoryResult result{};
  // Skips the sub-kind word. validate_record refuses sub-kind 0 below 8 bytes, so the subtraction
  // cannot wrap; a 12-byte payload hands over 8.
  factory::FactoryCommandProcess(payload + 4, r.length() - 4, &result);
  auto* event = make<Events::XPM_EVENT_FACTORY_COMMAND>();
  switch (result_word(result, 0)) {
    case factory::kResultMenu:
      event->Mode = kModeMenu;
      event->Class = factory_form_class(result_word(result, 4));
      event->Value = result_word(result, 8);
      break;
    case factory::kResultValue:
      event->Mode = kModeValue;
      event->Text = result_text(result, factory::kValueTextOffset, factory::kValueTextSize);
      event->Value = result_word(result, factory::kValueWordOffset);
      break;
    case factory::kResultCommand:
      event->Mode = kModeCommand;
      event->Value = result_word(result, 4);
      break;
    case factory::kResultMessage:
      event->Mode = kModeMessage;
      event->Class = factory_form_class(result_word(result, 4));
      event->Text = result_text(result, factory::kMessageTextOffset, factory::kMessageTextSize);
      event->Value = result_word(result, factory::kMessageWordOffset);
      break;
    // Other results send nothing, and the event made above is never dispatched.
    default:
      return;
  }
  send(event);
}

// Word 0 chooses the sub-kind, and the reads match the size validate_record demands for it: 8
// bytes for a discrete key (words 0 and 1), 6 for a fan error (bytes 4 and 5). Other sub-kinds are
// ignored here.
void factory_report(const ValidRecord& r) {
  switch (r.w(0)) {
    case kFactoryCommand:
      factory_command(r);
      break;
    case kFactoryDiscreteKey: {
      auto* event = make<Events::XPM_EVENT_FACTORY_COMMAND>();
      event->Mode = kModeCommand;
      event->Value = r.w(1);
      // Interpreted commands use kModeCommand too; this flag marks a value taken straight from the
      // report.
      event->Discrete = true;
      send(event);
      break;
    }
    case kFactoryFanError: {
      auto* event = make<Events::XPM_EVENT_FAN_ERROR>();
      event->Shutdown = r.b(5);
      event->Warning = r.b(4);
      send(event);
      break;
    }
    default:
      break;
  }
}

void scan_progress(const ValidRecord& r) {
  auto* event = make<Events::XPM_EVENT_CHANNEL_SCAN_PROGRESS>();
  event->PhysicalChannel = r.w(0);
  event->Value = r.w(1);
  event->Percent = r.w(2);
  // Word 7 is the number of channel pairs. When it is 0, the scan type and channel list keep what
  // the event was constructed with.
  if (r.w(7) != 0) {
    event->ScanType = r.w(3);
    // Capped at kScanMaxChannels: a report of 120 pairs gives 99, so FoundChannels needs room for
    // that many. validate_record has already refused negative counts and payloads too short for
    // the pairs used.
    event->Count = r.scan_count();
    for (int i = 0; i < event->Count; ++i) {
      auto* channel = make<Structures::VirtualChannel>();
      channel->Major = r.scan_pair(i).first;
      channel->Minor = r.scan_pair(i).second;
      event->FoundChannels[i] = channel;
    }
  }
  send(event);
}

// Success, failure and an empty map share this event: reason 0 stands for acquired, a failure
// carries word 3, and an empty map sends -2 for both channel numbers with CHANNEL_MAP_IS_EMPTY.
void channel_acquired(std::int32_t window, std::int32_t major, std::int32_t minor, std::int32_t reason) {
  auto* event = make<Events::XPM_EVENT_CHANNEL_ACQUIRED>();
  event->Window = window;
  event->Channel.Major = major;
  event->Channel.Minor = minor;
  event->Reason = reason;
  send(event);
}

void source_acquired(const ValidRecord& r, std::int32_t status) {
  auto* event = make<Events::XPM_EVENT_SOURCE_ACQUIRED>();
  event->Window = r.w(0);
  event->SourceId = r.w(1);
  event->Status = status;
  send(event);
}

template <class E>
void plain() {
  send(make<E>());
}

// Serves the table's STATUS rows, so E needs a Status field. The word passed in reads as 0 when
// the payload is shorter than 4 bytes.
template <class E>
void with_status(std::int32_t status) {
  auto* event = make<E>();
  event->Status = status;
  send(event);
}

// States 0 and 5 send a down event, 1 and 3 an up event; 5 and 3 set Secondary. State 3 thus gives
// up with Secondary 1, and states such as 2 or 4 send nothing.
void network_interface(std::int32_t state) {
  switch (state) {
    case 0:
    case 5: {
      auto* event = make<Events::NetworkInterfaceDownEvent>();
      event->Secondary = state == 5 ? 1 : 0;
      send(event);
      break;
    }
    case 1:
    case 3: {
      auto* event = make<Events::NetworkInterfaceUpEvent>();
      event->Secondary = state == 3 ? 1 : 0;
      send(event);
      break;
    }
    default:
      break;
  }
}

// Megabytes of a kilobyte count read as unsigned.
std::int32_t megabytes(std::int32_t kilobytes) {
  // The unsigned step matters for counts that arrive as a negative word: -2147483648 becomes
  // 2097152, where a signed division would give -2097152.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(kilobytes) / 1024u);
}

// The speed as an unsigned 32-bit integer; values it cannot hold give 0.
std::int32_t truncated_speed(double value) {
  // The negated comparison also rejects NaN. The range test has to come before the cast, because
  // converting a double outside the unsigned range is undefined. 12.9 gives 12; 3000000000.0
  // passes and comes out as -1294967296, the same 32 bits.
  if (!(value >= 0.0) || value >= 4294967296.0) return 0;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// The events of the kinds the table marks CUSTOM.
void custom_event(const ValidRecord& r) {
  // The offsets used below have to agree with the minimum size and text offset in the kind's table
  // row, which validate_record checks. A read beyond the payload gives 0 or an empty text instead
  // of failing, so a wrong offset can go unnoticed.
  switch (r.kind()) {
    case XPM_KIND_PARAMS_WAKEUP: {
      auto* event = make<Events::XPM_EVENT_WAKEUP>();
      event->Reason = r.w(0);
      send(event);
      break;
    }
    case XPM_KIND_PARAMS_STANDBY: {
      auto* event = make<Events::XPM_EVENT_STANDBY>();
      event->Reason = r.w(0);
      send(event);
      break;
    }
    case XPM_KIND_SOURCE_ACQUIRED: source_acquired(r, Constants::SOURCE_OK); break;
    case XPM_KIND_SOURCE_NOT_ACQUIRED: source_acquired(r, r.w(2) | Constants::SOURCE_OK); break;
    case XPM_KIND_FULL_CHANNEL_SCAN_PROGRESS:
    case XPM_KIND_SINGLE_CHANNEL_SCAN_COMPLETED: scan_progress(r); break;
    case XPM_KIND_CHANNEL_ACQUIRED: channel_acquired(r.w(0), r.w(1), r.w(2), 0); break;
    case XPM_KIND_CHANNEL_NOT_ACQUIRED: channel_acquired(r.w(0), r.w(1), r.w(2), r.w(3)); break;
    case XPM_KIND_CHANNEL_MAP_EMPTY:
      channel_acquired(r.w(0), kVirtualChannelNone, kVirtualChannelNone, Constants::CHANNEL_MAP_IS_EMPTY);
      break;
    case XPM_KIND_RATING_REGION_UPDATED: {
      auto* event = make<Events::XPM_EVENT_RATING_REGION_UPDATED>();
      event->Region = r.w(0);
      send(event);
      break;
    }
    case XPM_KIND_PVR_PERF_STATUS: {
      auto* event = make<Events::PVRPerfStatusEvent>();
      event->TestId = r.w(0);
      event->Status = r.w(1);
      // Four words come first, then the double at byte 16 and the text from byte 24 to its
      // terminator.
      event->FileSystem = text_of(r.t(24));
      event->TotalMB = megabytes(r.w(2));
      event->FreeMB = megabytes(r.w(3));
      event->SpeedMBs = truncated_speed(r.f64(16));
      send(event);
      break;
    }
    case XPM_KIND_HDMI_SOURCE_NAME_UPDATED: {
      auto* event = make<Events::CEC_EVENT_NAME_UPDATED>();
      event->SourceId = r.w(0);
      event->Name = text_of(r.t(4));
      send(event);
      break;
    }
    case XPM_KIND_SOURCE_SIGNAL_DETECTED: {
      auto* event = make<Events::CEC_EVENT_SOURCE_DETECTED>();
      event->SourceId = r.w(0);
      event->LogicalAddress = r.b(4);
      send(event);
      break;
    }
    case XPM_KIND_UPDATE_OSD_STRING: {
      auto* event = make<Events::CEC_EVENT_UPDATE_STRING>();
      event->Id = r.w(0);
      event->Text = text_of(r.t(4));
      send(event);
      break;
    }
    case XPM_KIND_NETWORK_TEST_RESULTS: {
      auto* event = make<Events::NetworkTestResultsEvent>();
      // The payload runs in the reverse order of the fields: word 0 is the second result, word 1
      // the first, word 2 the speed.
      event->SpeedKbps = r.w(2);
      event->FirstResult = r.w(1);
      event->SecondResult = r.w(0);
      send(event);
      break;
    }
    case XPM_KIND_NETWORK_INTERFACE: network_interface(r.w(0)); break;
    case XPM_KIND_YAHOO_ON:
    case XPM_KIND_YAHOO_OFF: {
      auto* event = make<Events::YahooNotifyEvent>();
      event->State = r.kind() == XPM_KIND_YAHOO_ON ? 1 : 0;
      send(event);
      break;
    }
    case XPM_KIND_FACTORY_COMMAND: factory_report(r); break;
    case XPM_KIND_REPORT_3DMODE: {
      auto* event = make<Events::XPM_EVENT_REPORT_3DMODE>();
      // Words 0 and 1 fill bytes 0 to 7, so the two single-byte fields follow at 8 and 9.
      event->TransitionType = r.b(8);
      event->SourceId = r.w(1);
      event->PresWindow = r.w(0);
      event->Format = r.b(9);
      send(event);
      break;
    }
    case XPM_KIND_REPORT_REGISTER_TABLE_CHANGED: {
      auto* event = make<Events::XPM_EVENT_REPORT_REGISTER_TABLE_CHANGE>();
      event->Key = text_of(r.t(0));
      send(event);
      break;
    }
    case XPM_KIND_TV101_STATE: {
      auto* event = make<Events::XPM_EVENT_TV101_STATE>();
      event->State = r.w(0);
      send(event);
      break;
    }
    case XPM_KIND_RECORD_STATUS: {
      auto* event = make<Events::PVRRecordStatusEvent>();
      event->TunerId = r.w(0);
      event->Status = r.w(2);
      send(event);
      break;
    }
    case XPM_KIND_TIMER_STANDBY: {
      auto* event = make<Events::TimerStandbyEvent>();
      event->TimerId = r.w(0);
      send(event);
      break;
    }
    case XPM_KIND_EPG_FULL_CHANNEL_SCAN_PROGRESS: {
      auto* event = make<Events::XPM_EVENT_EPG_CHANNEL_SCAN_PROGRESS>();
      event->Scanned = r.h(6);
      event->Total = r.h(8);
      auto* channel = make<Structures::VirtualChannel>();
      channel->Major = r.w(3);
      channel->Minor = r.w(4);
      event->Channel = channel;
      send(event);
      break;
    }
    case XPM_KIND_TIMER_RECORD_WARNING: {
      auto* event = make<Events::TimerRecordWarningEvent>();
      event->TimerId = r.w(0);
      send(event);
      break;
    }
    case XPM_KIND_RECORD_PLAYBACK_STATUS: {
      auto* event = make<Events::RecordPlaybackStatusEvent>();
      // The low byte of word 2 alone is the flag: 0x00000001 gives true, 0x00000100 gives false.
      event->DeviceRemoved = (static_cast<std::uint32_t>(r.w(2)) & 0xFFu) != 0;
      event->Value = r.w(0);
      event->PlayStatus = r.w(3);
      send(event);
      break;
    }
    case XPM_KIND_UBN_RESULT: {
      auto* event = make<Events::XPM_EVENT_UBN_RESULT>();
      event->Result = r.w(0);
      send(event);
      break;
    }
    case XPM_KIND_UBN_MEDIA_INSERTED: {
      auto* event = make<Events::XPM_EVENT_UBN_MEDIA_INSERTED>();
      event->Path = text_of(r.t(0));
      send(event);
      break;
    }
    // A kind marked CUSTOM in the table but without a case here is dropped silently, so a new one
    // needs both.
    default:
      break;
  }
}

}  // namespace

// The table's make column is pasted onto TV_MAKE_ to pick one of these. STATUS and CUSTOM use a
// variable named r, so record_event must keep that parameter name; CUSTOM ignores the event class.
#define TV_MAKE_PLAIN(event_class) plain<Events::event_class>()
#define TV_MAKE_STATUS(event_class) with_status<Events::event_class>(r.w(0))
#define TV_MAKE_CUSTOM(event_class) custom_event(r)

void GuiEventSink::record_event(const ValidRecord& r) {
  switch (r.kind()) {
// Each table row expands to one case, so a kind listed twice does not compile.
#define TV_KIND_EVENT(kind, name, minimum, text_at, flags, make, event_class) \
  case kind:                                                                   \
    TV_MAKE_##make(event_class);                                               \
    break;
    XPM_EVENT_KINDS(TV_KIND_EVENT)
#undef TV_KIND_EVENT
    default:
      break;
  }
}

// Builds the same event as a message result in factory_command, but with the small form and a
// fixed value. `name` must be zero-terminated.
void GuiEventSink::front_panel_message(const char* name) {
  auto* event = make<Events::XPM_EVENT_FACTORY_COMMAND>();
  event->Mode = kModeMessage;
  event->Class = factory_form_class(factory::kFormSmallMessage);
  event->Value = static_cast<std::int32_t>(kFrontPanelMessageValue);
  event->Text = EwNewStringAnsi(name);
  send(event);
}

void GuiEventSink::key_event(const KeyDispatch& key) {
  auto* event = make<Events::XPM_EVENT_KEY>();
  event->FrontPanel = key.front_panel ? 1 : 0;
  event->Initialize(key.gui_code, true);
  send(event);
}

// The sink is built on the first call and lives until the program ends, so a pointer to it can be
// kept.
GuiEventSink& gui_event_sink() {
  static GuiEventSink sink;
  return sink;
}

}  // namespace shell

#undef TV_MAKE_PLAIN
#undef TV_MAKE_STATUS
#undef TV_MAKE_CUSTOM
