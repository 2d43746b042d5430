// The viewing history of the channel browser: channels, inputs, media and
// HDMI-CEC devices, oldest first, at most 32, no two that denote the same
// thing. A source switch is recorded only after the user stayed 5 s on it.
#pragma once

#include "units/Core/Timer.h"
#include "units/Structures/DuLinkList.h"
#include "units/Structures/Records.h"

namespace SkinBin {

// Kinds of history entries.
inline constexpr int32_t HISTORY_ITEM_TYPE_RF1 = 0;
inline constexpr int32_t HISTORY_ITEM_TYPE_NONRF = 1;
inline constexpr int32_t HISTORY_ITEM_TYPE_PHOTO = 2;
inline constexpr int32_t HISTORY_ITEM_TYPE_MUSIC = 3;
inline constexpr int32_t HISTORY_ITEM_TYPE_CEC = 4;
inline constexpr int32_t HISTORY_ITEM_TYPE_RF2 = 5;

class Wrapper;

class HistoryAgent : public Structures::DuLinkList {
  EW_CLASS()
 public:
  static constexpr int32_t MaxEntries = 32;
  static constexpr int32_t InsertDelay = 5000;

  HistoryAgent(XObject* link, XHandle argument);

  Core::Timer InsertTimer{this, 0};
  Ew::Ref<Structures::HistoryInfo> PendingEntry;

  // Deferred: the entry waits for InsertTimer, replacing one already
  // waiting; otherwise a waiting entry is dropped and this one inserted.
  void AddHistory(Structures::HistoryInfo* entry, bool deferred);
  void InsertHistorySlot(XObject* sender = nullptr);
  // Replaces every matching entry by this one at the end; false for null.
  bool InsertHistory(Structures::HistoryInfo* entry);
  int32_t GetHistoryNum() const { return Length(); }
  Structures::HistoryInfo* GetHistory(int32_t position) const;
  void DeleteAllHistory() { Clear(); }
  void DeleteHistory(Structures::HistoryInfo* entry);
  void DeleteSourceHistoryByType(int32_t kind);
  void DeleteRFChannelHistory(bool cable);
  void DeleteSourceHistory(int32_t sourceId);

  bool CompareData(XObject* a, XObject* b) override;
  // Removes a node of the probe's kind that matches it.
  void Visit1(XObject* parameter, Structures::DuLinkNode* node) override;
  // Removes a channel node of the medium given in a RefBool.
  void Visit2(XObject* parameter, Structures::DuLinkNode* node) override;
  // Removes a node of the probe's kind.
  void Visit3(XObject* parameter, Structures::DuLinkNode* node) override;
  bool MatchCriteria(XObject* datum, XObject* probe) override;

  static bool matchRF(const Structures::HistoryChannelInfo* a, const Structures::HistoryChannelInfo* b);
  static bool matchNonRF(const Structures::HistorySourceInfo* a, const Structures::HistorySourceInfo* b);
  static bool matchMedia(const Structures::HistoryMediaInfo* a, const Structures::HistoryMediaInfo* b);
  static bool matchCEC(const Structures::HistoryCECInfo* a, const Structures::HistoryCECInfo* b);
};

// Records what the main window shows now (a channel, a HDMI-CEC device or an
// input under its label) at once, as at start and when the browser opens.
void AddCurrentSourceHistory(Wrapper* device);

}  // namespace SkinBin
