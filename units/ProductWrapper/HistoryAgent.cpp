/*
 * Keeps the viewing history in a linked list and builds the entry for the source now shown.
 * AddHistory either inserts an entry at once or parks it in PendingEntry until InsertTimer calls
 * InsertHistorySlot; both ways end in InsertHistory, which removes matches, adds the entry and
 * trims the list. Bulk removal goes through Traverse, whose number picks the Visit method and
 * whose object carries the values to look for. MatchCriteria decides when two entries denote the
 * same thing.
 */
#include "units/ProductWrapper/HistoryAgent.h"

#include "runtime/ewrt.h"
#include "units/Constants/SourceTypes.h"
#include "units/ProductWrapper/Wrapper.h"

EW_DEFINE_CLASS(SkinBin::HistoryAgent, Structures::DuLinkList)

namespace SkinBin {

namespace {

// A further channel kind has to be added both here, for Visit2, and in the switch of
// MatchCriteria.
bool IsChannelKind(int32_t kind) { return kind == HISTORY_ITEM_TYPE_RF1 || kind == HISTORY_ITEM_TYPE_RF2; }

}  // namespace

HistoryAgent::HistoryAgent(XObject* link, XHandle argument) : DuLinkList(link, argument) {
  InsertTimer.OnSetBegin(InsertDelay);
  InsertTimer.OnSetPeriod(0);
  InsertTimer.OnSetOnTrigger(Ew::MakeSlot<&HistoryAgent::InsertHistorySlot>(this));
}

void HistoryAgent::AddHistory(Structures::HistoryInfo* entry, bool deferred) {
  if (deferred) {
    PendingEntry = entry;
    InsertTimer.Activate();
    return;
  }
  // The waiting entry is older than this one; left in place, it would be inserted later and stand
  // as the more recent of the two.
  PendingEntry = nullptr;
  InsertTimer.OnSetEnabled(false);
  InsertHistory(entry);
}

void HistoryAgent::InsertHistorySlot(XObject*) {
  InsertTimer.OnSetEnabled(false);
  if (!PendingEntry) return;
  Structures::HistoryInfo* entry = PendingEntry;
  PendingEntry = nullptr;
  InsertHistory(entry);
}

bool HistoryAgent::InsertHistory(Structures::HistoryInfo* entry) {
  if (!entry) return false;
  // Matches must go before the insertion: afterwards Visit1 would find the new entry itself and
  // delete it too.
  Traverse(entry, 1);
  Insert(0, entry);
  // Position 1 is the oldest entry. With 32 entries and no match the insertion gives 33 and one is
  // dropped; with one match it is 31 + 1 = 32 and nothing is dropped.
  if (Length() > MaxEntries) Delete(1);
  EwTrace("%s%i%s%i", EwNewStringAnsi("app add history "), entry->Kind, EwNewStringAnsi(" length "), Length());
  return true;
}

Structures::HistoryInfo* HistoryAgent::GetHistory(int32_t position) const {
  Structures::DuLinkNode* node = GetNode(position);
  return node ? Ew::Cast<Structures::HistoryInfo>(node->data) : nullptr;
}

// Compares by identity, not by MatchCriteria, so an equal but separate record removes nothing. The
// walk ends on coming back to the sentinel, and it returns right after the deletion because the
// removed node can no longer lead to the next one.
void HistoryAgent::DeleteHistory(Structures::HistoryInfo* entry) {
  if (!entry || Empty()) return;
  for (Structures::DuLinkNode* node = Sentinel->next; node != Sentinel.get(); node = node->next)
    if (node->data.get() == entry) {
      DeleteNode(node);
      return;
    }
}

// Visit3 looks at the kind alone, so the probe needs no detail record. The two channel kinds count
// separately here: deleting RF1 leaves the RF2 entries.
void HistoryAgent::DeleteSourceHistoryByType(int32_t kind) {
  auto* probe = Ew::New<Structures::HistoryInfo>();
  probe->Kind = kind;
  Traverse(probe, 3);
}

// The flag is boxed in a RefBool because Traverse hands an object to the visit. Visit2 covers both
// channel kinds.
void HistoryAgent::DeleteRFChannelHistory(bool cable) {
  auto* medium = Ew::New<Structures::RefBool>();
  medium->Value = cable;
  Traverse(medium, 2);
}

// The source id is all that matchNonRF compares, so the probe carries no label. A HDMI-CEC entry
// on the same source is of another kind and does not match.
void HistoryAgent::DeleteSourceHistory(int32_t sourceId) {
  auto* probe = Ew::New<Structures::HistoryInfo>();
  probe->Kind = HISTORY_ITEM_TYPE_NONRF;
  probe->Source = Ew::New<Structures::HistorySourceInfo>();
  probe->Source->SourceId = sourceId;
  DeleteData(probe);
}

bool HistoryAgent::CompareData(XObject* a, XObject* b) { return MatchCriteria(a, b); }

void HistoryAgent::Visit1(XObject* parameter, Structures::DuLinkNode* node) {
  auto* probe = Ew::Cast<Structures::HistoryInfo>(parameter);
  auto* entry = Ew::Cast<Structures::HistoryInfo>(node->data);
  if (probe && entry && entry->Kind == probe->Kind && MatchCriteria(entry, probe)) DeleteNode(node);
}

void HistoryAgent::Visit2(XObject* parameter, Structures::DuLinkNode* node) {
  auto* medium = Ew::Cast<Structures::RefBool>(parameter);
  auto* entry = Ew::Cast<Structures::HistoryInfo>(node->data);
  // A channel entry without its detail record has no known medium and is kept.
  if (!medium || !entry || !IsChannelKind(entry->Kind) || !entry->Channel) return;
  if (entry->Channel->Cable == medium->Value) DeleteNode(node);
}

void HistoryAgent::Visit3(XObject* parameter, Structures::DuLinkNode* node) {
  auto* probe = Ew::Cast<Structures::HistoryInfo>(parameter);
  auto* entry = Ew::Cast<Structures::HistoryInfo>(node->data);
  if (probe && entry && entry->Kind == probe->Kind) DeleteNode(node);
}

// Two nulls match each other; an object that is not a HistoryInfo matches nothing, not even
// another such object. An unlisted kind never matches, so its entries would not replace one
// another.
bool HistoryAgent::MatchCriteria(XObject* datum, XObject* probe) {
  auto* a = Ew::Cast<Structures::HistoryInfo>(datum);
  auto* b = Ew::Cast<Structures::HistoryInfo>(probe);
  if (!a || !b) return !a && !b && !datum && !probe;
  if (a->Kind != b->Kind) return false;
  switch (a->Kind) {
    case HISTORY_ITEM_TYPE_RF1:
    case HISTORY_ITEM_TYPE_RF2:
      return matchRF(a->Channel, b->Channel);
    case HISTORY_ITEM_TYPE_NONRF:
      return matchNonRF(a->Source, b->Source);
    case HISTORY_ITEM_TYPE_PHOTO:
      return matchMedia(a->Photo, b->Photo);
    case HISTORY_ITEM_TYPE_MUSIC:
      return matchMedia(a->Music, b->Music);
    case HISTORY_ITEM_TYPE_CEC:
      return matchCEC(a->Cec, b->Cec);
    default:
      return false;
  }
}

// Name and digital flag play no part. Channel 7-1 with Cable set and 7-1 with it clear remain two
// entries, as do equal numbers on different sources.
bool HistoryAgent::matchRF(const Structures::HistoryChannelInfo* a, const Structures::HistoryChannelInfo* b) {
  if (!a || !b) return !a && !b;
  if (a->Cable != b->Cable || a->SourceId != b->SourceId) return false;
  const Structures::VirtualChannel* x = a->Channel;
  const Structures::VirtualChannel* y = b->Channel;
  if (!x || !y) return !x && !y;
  return x->Major == y->Major && x->Minor == y->Minor;
}

bool HistoryAgent::matchNonRF(const Structures::HistorySourceInfo* a, const Structures::HistorySourceInfo* b) {
  if (!a || !b) return !a && !b;
  return a->SourceId == b->SourceId;
}

bool HistoryAgent::matchMedia(const Structures::HistoryMediaInfo* a, const Structures::HistoryMediaInfo* b) {
  if (!a || !b) return !a && !b;
  return EwCompString(a->Path, b->Path) == 0 && a->Number == b->Number;
}

// Neither name nor source is compared, so a device that moves to another input still replaces its
// earlier entry.
bool HistoryAgent::matchCEC(const Structures::HistoryCECInfo* a, const Structures::HistoryCECInfo* b) {
  if (!a || !b) return !a && !b;
  return a->DeviceType == b->DeviceType;
}

void AddCurrentSourceHistory(Wrapper* device) {
  int32_t source = device->GetCurrentSource(0);
  int32_t type = device->GetSourceType(source);
  auto* entry = Ew::New<Structures::HistoryInfo>();
  // The order of the tests matters: an input with a HDMI-CEC device is recorded as that device,
  // and only an input without one falls through to the plain source entry.
  if (Constants::IsTunerSourceType(type)) {
    entry->Kind = type == Constants::SOURCE_TYPE_TUNER ? HISTORY_ITEM_TYPE_RF1 : HISTORY_ITEM_TYPE_RF2;
    auto* detail = Ew::New<Structures::HistoryChannelInfo>();
    detail->Cable = device->OnGetAntCableIn() != 0;
    detail->SourceId = source;
    auto* channel = Ew::New<Structures::VirtualChannel>();
    // The numbers are copied into a record of the entry's own, so a later change to the device's
    // channel record cannot alter the history. Without a current channel the new record's defaults
    // stay.
    if (Structures::VirtualChannel* current = device->GetCurrentChannel()) {
      channel->Major = current->Major;
      channel->Minor = current->Minor;
    }
    detail->Channel = channel;
    if (Structures::ChannelData* info = device->GetChannelInfo(channel->Major, channel->Minor)) {
      detail->Name = info->Name;
      detail->Digital = info->Digital;
    }
    entry->Channel = detail;
  } else if (Structures::CECDeviceInfo* cec = device->CecData.IsCecDeviceConnected(source)) {
    entry->Kind = HISTORY_ITEM_TYPE_CEC;
    auto* detail = Ew::New<Structures::HistoryCECInfo>();
    // The device record keeps the logical address in its type byte.
    detail->DeviceType = cec->DeviceType;
    detail->Name = cec->Name;
    detail->SourceId = source;
    entry->Cec = detail;
  } else {
    entry->Kind = HISTORY_ITEM_TYPE_NONRF;
    auto* detail = Ew::New<Structures::HistorySourceInfo>();
    detail->SourceId = source;
    XString label = device->GetSourceLabel(source);
    // An empty label and a lone dash both count as no label; the source name is stored instead.
    bool unlabelled = EwGetStringLength(label) == 0 || EwCompString(label, EwNewStringAnsi("-")) == 0;
    detail->Label = unlabelled ? device->GetSourceName(source) : label;
    entry->Source = detail;
  }
  device->History.AddHistory(entry, false);
}

}  // namespace SkinBin
