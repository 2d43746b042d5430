// The root of the application's view tree: it holds the shared services,
// writes the default settings into a new store, remaps the front-panel keys,
// restarts the idle timers on each key and turns POWER into a standby
// request before the tree sees an event.
#pragma once

#include "units/Agent/MessageAgent.h"
#include "units/CoreRoot/Root.h"
#include "units/Media/MediaWrapper.h"
#include "units/PersistentData/PersistentData.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/ProductWrapper/Wrapper.h"

namespace MainApp {

class Standby;

// Where the store lives on the set.
inline constexpr const char* kStoreFile = "/mnt/nvram/APP_NVRAM.dat";

class Root : public Core::Root {
  EW_CLASS()
 public:
  Root(XObject* link, XHandle argument);

  // Nothing is handled at the root itself.
  XObject* HandleEvent(Core::Event* event) override;
  XObject* DispatchEvent(Core::Event* event) override;
  // The media services see a broadcast before the tree does.
  XObject* Broadcast(Core::Event* event) override;

  // An open form other than the full-screen recording playback.
  bool HasUIOnScreen();
  bool IsAnimationActive();
  int32_t SetTV101State(int32_t state);
  // The event itself, with the key code a front-panel key stands for now.
  Core::Event* RemapFpKey(Core::Event* event);
  // Front-panel keys navigate while the main menu or the set-up is open,
  // unless a media-player view is.
  bool doFpKeyMapping();
  // Writes the default settings into the store.
  void DefaultAppData(XObject* sender);

  SkinBin::WidgetManager* OnGetWidgetManager() const { return WidgetManager; }
  void OnSetWidgetManager(SkinBin::WidgetManager* value) { WidgetManager = value; }
  PersistentData::PersistentData* OnGetPersistentData() const { return PersistentData; }
  void OnSetPersistentData(PersistentData::PersistentData* value) { PersistentData = value; }
  SkinBin::EventAgent* OnGetEventAgent() const { return EventAgent; }
  void OnSetEventAgent(SkinBin::EventAgent* value) { EventAgent = value; }
  Agent::MessageAgent* OnGetMessageAgent() const { return MessageAgent; }
  void OnSetMessageAgent(Agent::MessageAgent* value) { MessageAgent = value; }
  SkinBin::Wrapper* OnGetWrapper() const { return Wrapper; }
  void OnSetWrapper(SkinBin::Wrapper* value) { Wrapper = value; }
  SkinBin::OptionDatabaseClass* OnGetOptionDB() const { return OptionDB; }
  void OnSetOptionDB(SkinBin::OptionDatabaseClass* value) { OptionDB = value; }
  Media::MediaWrapper* OnGetMediaWrapper() const { return MediaWrapper; }
  void OnSetMediaWrapper(Media::MediaWrapper* value) { MediaWrapper = value; }

  // The power-state group, the root's only child of its own.
  Standby* PowerStates() const;

  Ew::Ref<SkinBin::WidgetManager> WidgetManager;
  Ew::Ref<PersistentData::PersistentData> PersistentData;
  Ew::Ref<SkinBin::EventAgent> EventAgent;
  Ew::Ref<Agent::MessageAgent> MessageAgent;
  Ew::Ref<SkinBin::Wrapper> Wrapper;
  Ew::Ref<SkinBin::OptionDatabaseClass> OptionDB;
  Ew::Ref<Media::MediaWrapper> MediaWrapper;

 private:
  void Init();
};

}  // namespace MainApp
