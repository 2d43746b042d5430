// The application's store of user settings: string keys to string values,
// kept in memory by the storage layer and mirrored in one file. The map is
// the truth; a change marks it, and once per GUI cycle the map is written
// whole by a writer thread, so forcing the file to the device never stalls
// the GUI.
#pragma once

#include <stdint.h>

#include <memory>
#include <string>

#include "runtime/ewrt.h"

struct StorageContext;
class StorageWriter;

namespace PersistentData {

class PersistentData : public XObject {
  EW_CLASS()

 public:
  PersistentData(XObject* link, XHandle argument);
  ~PersistentData() override;

  XBool OnGetRecoverFile() const { return RecoverFile; }
  void OnSetRecoverFile(XBool value) { RecoverFile = value; }
  XBool OnGetAutoSyncData() const { return AutoSyncData; }
  void OnSetAutoSyncData(XBool value) { AutoSyncData = value; }
  XSlot OnGetOnLoadDefaultData() const { return OnLoadDefaultData; }
  void OnSetOnLoadDefaultData(XSlot value) { OnLoadDefaultData = value; }

  void Initialize(XString aFileName);
  XString GetString(XString key);
  XBool IsStringExist(XString key);
  XBool GetBool(XString key);
  int32_t GetInteger(XString key);
  XString GetStringItem(XString key, int32_t index);
  XString ParseStringItem(XString text, int32_t index);
  int32_t String2Int(XString text);
  int32_t PutString(XString key, XString value);
  int32_t PutBool(XString key, XBool value);
  int32_t PutInteger(XString key, int32_t value);
  int32_t RemoveString(XString key);
  int32_t RemoveStrings(XString prefix);
  int32_t SyncData();
  int32_t Backup();
  int32_t Reset();
  int32_t Dump();

  // PINs ("Password", "PIN3D") are stored as salted hashes under their key. A
  // PIN exists when its key holds a value; empty digits remove it.
  int32_t PutPin(XString key, XString digits);
  XBool CheckPin(XString key, XString digits);
  XBool IsPinSet(XString key);

  int32_t putTempString(XString key, XString value);
  int32_t saveData();
  XBool loadFile(XString aFileName);

  // False when the file, or the backup that was to replace a damaged file,
  // was there but could not be read: the store then runs on the defaults in
  // memory and writes over neither.
  bool FileUsable() const { return fileUsable; }
  // Hands the changes made so far to the writer (the end of a GUI cycle).
  void WriteChanges(XObject* sender);
  // A change has been made since the writer was last handed the map.
  bool HasUnwrittenChanges() const { return dirty; }
  // How many puts and removes this store has taken, changed or not, for
  // checks that a screen writes only what changed.
  int32_t WriteCount() const { return writeCount; }
  // Every store's file holds its map (terminate).
  static void WaitForAllSaves();

  XBool RecoverFile = false;
  XBool AutoSyncData = true;
  StorageContext* storageHandle = nullptr;
  Ew::String fileName;
  XSlot OnLoadDefaultData;

 private:
  XString BackupName() const;
  int32_t Load();
  int32_t ReadBackup(std::string& bytes);
  void ChangeMade();
  void LoadDefaults();
  int32_t WriteNow();
  int32_t SaveState();

  bool fileUsable = true;
  bool dirty = false;
  int32_t writeCount = 0;
  bool leftOut = false;  // the last file written lacks some entries
  uint64_t lastTicket = 0;
  std::unique_ptr<StorageWriter> writer;
};

}  // namespace PersistentData
