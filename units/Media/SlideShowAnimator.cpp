/*
 * Runs a picture show on two canvases, decoding the next picture into the one not on show and then
 * moving from one to the other. TriggerDecode signals DoDecodeNext, which picks an item from the
 * playlist; DecodeItem requests it, and a PictureEvent brings it to IncomingPicture, which starts
 * TransitionEffect. The effect's values arrive in OnSetEffectValue, which makes the new picture
 * current and draws the frames, and its end calls DoDecodeNext again. A picture thus passes from
 * PendingItem to NextItem to Current, and the request flags say how it was asked for.
 */
#include "units/Media/SlideShowAnimator.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/psl_files.h"
#include "runtime/ewdebug.h"
#include "runtime/ewresource.h"
#include "units/Core/Geometry.h"
#include "units/Core/Group.h"
#include "units/Events/MediaEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/Media/MediaEvents.h"
#include "units/Media/MediaWrapper.h"
#include "units/PersistentData/PersistentData.h"
#include "units/Resources/Font.h"

EW_DEFINE_CLASS(Media::SlideShowAnimator, Overlay::Player)

namespace Media {

namespace {

constexpr uint16_t kShowKeyLeft = 6, kShowKeyRight = 7, kShowKeySkipBack = 39, kShowKeySkipForward = 40;

// Serves as view bounds and as source rectangle alike, because the canvases have the size of the
// screen.
const XRect kFullScreen{{0, 0}, {SlideShowAnimator::ScreenWidth, SlideShowAnimator::ScreenHeight}};
const XRect kNowhere{{0, 0}, {0, 0}};

void ShowTrace(const char* text) { EwTrace("%s", EwNewStringAnsi(text)); }

// Accessors through which the effect reads and writes EffectValue. The cast holds because the
// constructor pairs them with this.
int32_t GetEffectValue(XObject* self) { return static_cast<SlideShowAnimator*>(self)->OnGetEffectValue(); }
void SetEffectValue(XObject* self, int32_t value) { static_cast<SlideShowAnimator*>(self)->OnSetEffectValue(value); }

}  // namespace

SlideShowAnimator::SlideShowAnimator(XObject* link, XHandle argument) : Overlay::Player(link, argument) {
  // Set before a root exists, so that no status event goes out.
  OnSetMediaType(10);
  // Without a root these two setters store the mode and return before they check it.
  OnSetRepeat(1);
  OnSetRandom(1);

  TransitionEffect.OnSetPeriod(1);
  TransitionEffect.OnSetNoOfFrames(30);
  TransitionEffect.OnSetMode(0);
  TransitionEffect.OnSetStartValue(0);
  // The transition frames take 255 as the full run. InterShutter has that number written into its
  // sums, so a different end value needs changes there as well.
  TransitionEffect.OnSetEndValue(255);
  TransitionEffect.OnSetActor(XRef(this, reinterpret_cast<XRefProc>(&GetEffectValue),
                                   reinterpret_cast<XRefProc>(&SetEffectValue)));
  TransitionEffect.OnSetOnFinished(Ew::MakeSlot<&SlideShowAnimator::DoDecodeNext>(this));

  IntraFrameTimer.OnSetPeriod(1);
  IntraFrameTimer.OnSetOnTrigger(Ew::MakeSlot<&SlideShowAnimator::DoIntraFrame>(this));

  DecodeTimeout.OnSetBegin(DecodeTimeoutMs);
  DecodeTimeout.OnSetPeriod(0);
  DecodeTimeout.OnSetOnTrigger(Ew::MakeSlot<&SlideShowAnimator::DecodeTimedOut>(this));

  // One turn in 120 steps of 3 degrees, scaled to 60 so that the values fit int8_t: entry 10 of
  // SinTable is 30, entry 30 is 60.
  for (int i = 0; i < 120; ++i) {
    const double angle = 2.0 * std::numbers::pi * i / 120.0;
    SinTable[i] = static_cast<int8_t>(std::lround(60.0 * std::sin(angle)));
    CosTable[i] = static_cast<int8_t>(std::lround(60.0 * std::cos(angle)));
  }

  CanvasA.OnSetSize(XPoint{ScreenWidth, ScreenHeight});
  CanvasB.OnSetSize(XPoint{ScreenWidth, ScreenHeight});

  // This text is in no view; ShowInvalidText draws it straight into a canvas.
  InvalidText.OnSetBounds(kFullScreen);
  InvalidText.OnSetFont(static_cast<Resources::Font*>(EwLoadResource(&Fonts::MediumFont, &Resources::Font::EwClass)));
  InvalidText.OnSetAlignH(1);
  InvalidText.OnSetAlignV(1);
  InvalidText.OnSetColor(XColor{255, 255, 255, 255});
  // A fixed text; the photo viewer puts its translated one in.
  InvalidText.OnSetString(EwNewStringAnsi("Unsupported File Format"));

  GetRandomEffect = Ew::MakeSlot<&SlideShowAnimator::RandomEffectSlot>(this);
}

// --- Views and events --------------------------------------------------------

Graphics::Canvas* SlideShowAnimator::CanvasOf(ScalableImage* view, Graphics::Canvas* own) {
  // The view's bitmap counts, not the show's own canvas, since a view may have been given another
  // one. The result is null if that bitmap is not a canvas.
  return view ? Ew::Cast<Graphics::Canvas>(view->Bitmap.get()) : own;
}

bool SlideShowAnimator::IsShowCanvas(Graphics::Canvas* canvas) {
  return canvas && (canvas == CanvasOf(ImageA, &CanvasA) || canvas == CanvasOf(ImageB, &CanvasB));
}

ScalableImage* SlideShowAnimator::CurrentView() {
  if (!Current) return nullptr;
  // The canvas decides which view is current: the one showing the bitmap that Current was decoded
  // into. ImageB is also the answer when neither matches, and it may be null.
  return ImageA && ImageA->Bitmap.get() == Current->Picture.get() ? ImageA.get() : ImageB.get();
}

ScalableImage* SlideShowAnimator::OtherView() {
  ScalableImage* current = CurrentView();
  // Without a current picture this is ImageA, or ImageB if there is no ImageA.
  return current == ImageA.get() ? ImageB.get() : ImageA.get();
}

void SlideShowAnimator::Place(ScalableImage* view, XRect bounds, XRect source, int32_t opacity, bool visible) {
  if (!view) return;
  view->OnSetBounds(bounds);
  view->OnSetSourceRect(source);
  view->OnSetOpacity(opacity);
  view->OnSetVisible(visible);
}

void SlideShowAnimator::RedrawViews() {
  if (ImageA) ImageA->InvalidateView();
  if (ImageB) ImageB->InvalidateView();
}

Events::StatusEvent* SlideShowAnimator::Status(uint16_t code, int32_t sub0, int32_t sub1, int32_t sub2, int32_t sub3) {
  return Ew::New<Events::StatusEvent>()->Initialize(code, sub0, sub1, sub2, sub3);
}

void SlideShowAnimator::Broadcast(Events::StatusEvent* event) {
  // Without a root that is a group, the event is dropped.
  if (auto* root = Ew::Cast<Core::Group>(Root.get())) root->Broadcast(event);
}

XObject* SlideShowAnimator::HandleEvent(Core::Event* event) {
  if (auto* key = Ew::Cast<Core::KeyEvent>(event); key && key->IsDown) {
    // The code is rewritten in the event itself, so the base class calls Next or Prev; it would
    // take the plain arrow keys without doing anything.
    if (key->KeyCode == kShowKeyRight) key->KeyCode = kShowKeySkipForward;
    else if (key->KeyCode == kShowKeyLeft) key->KeyCode = kShowKeySkipBack;
    if (key->KeyCode == kShowKeySkipBack || key->KeyCode == kShowKeySkipForward) Broadcast(Status(47));
  }
  if (auto* picture = Ew::Cast<PictureEvent>(event)) {
    auto* item = Ew::Cast<PictureDataItem>(picture->Item.get());
    if (!item) EwPanicAnsi("Data item cannot be null");
    IncomingPicture(item);
    return this;
  }
  return Overlay::Player::HandleEvent(event);
}

// --- States, intervals, repeat, random -----------------------------------------

void SlideShowAnimator::OnSetState(uint16_t state) {
  if (state == State) return;
  if (state != Playing && state != Paused && state != Stopped && state != Stepping && state != RunningPlain)
    EwPanicAnsi("Invalid state");
  const uint16_t old = State;
  // IncomingPicture needs this to know where a step back started from, paused or running.
  PrevState = old;
  Overlay::Player::OnSetState(state);
  Events::StatusEvent* event = nullptr;
  switch (state) {
    case Playing:
    case RunningPlain:
      PslScreenSaverStop(globalPsl);
      // A start from Stopped forgets old requests and clears Current, so the decode begins at the
      // playlist's first picture. Coming from Paused, the show goes on from where it is.
      if (old == Stopped) {
        RequestedIndex = -1;
        PrevRequested = NextRequested = false;
        Restart();
        TriggerDecode();
      } else if (old == Paused) {
        TriggerDecode();
      }
      // RunningPlain, the return from a step back, goes without this event.
      if (State == Playing) event = Status(30, IntervalMs() / 1000);
      break;
    case Paused:
      PslScreenSaverStop(globalPsl);
      // Paused is also entered from Stopped and Stepping. Then no status goes out and the effect
      // is left alone.
      if (old == Playing) {
        TransitionEffect.OnSetEnabled(false);
        event = Status(2);
      }
      break;
    case Stopped:
      TransitionEffect.OnSetEnabled(false);
      PslScreenSaverStart(globalPsl);
      if (ImageA) ImageA->OnSetVisible(false);
      if (ImageB) ImageB->OnSetVisible(false);
      // PendingItem stays set; when its picture arrives, IncomingPicture clears it and drops the
      // picture.
      Current = nullptr;
      event = Status(5);
      break;
    default:  // stepping back
      TransitionEffect.OnSetEnabled(false);
      break;
  }
  PslMediaSetPictureViewerPlaybackState(globalPsl, state);
  if (event) Broadcast(event);
}

// In a slide show the speed is an index into the table of display times, and the stored setting
// wins: each call copies it into Speed. Without a root or a store the index is 0.
int32_t SlideShowAnimator::OnGetSpeed() {
  int32_t index = 0;
  if (Root) {
    if (auto* store = Ew::GetAutoObject<PersistentData::PersistentData>(MainApp::PersistentData)) {
      index = store->GetInteger(EwNewStringAnsi("MM_IntervalTime"));
      // A damaged or foreign settings file must not pick a display time
      // outside the table.
      if (index < 0 || index >= IntervalCount) index = DefaultInterval;
    }
  }
  Overlay::Player::OnSetSpeed(index);
  return index;
}

void SlideShowAnimator::OnSetSpeed(int32_t speed) {
  // The negative speeds that the base class sets for the slow-back and fast-back keys end here and
  // leave the interval alone.
  if (speed < 0 || speed >= IntervalCount || speed == OnGetSpeed()) return;
  Overlay::Player::OnSetSpeed(speed);
  const int32_t interval = IntervalMs();
  TransitionEffect.OnSetBegin(interval);
  if (State == Playing) Broadcast(Status(30, interval / 1000));
}

void SlideShowAnimator::OnSetRepeat(uint16_t mode) {
  // The mode set in the constructor takes this way out when set again; a new mode is checked and
  // announced only once there is a root.
  if (mode == Repeat) return;
  Overlay::Player::OnSetRepeat(mode);
  if (!Root) return;
  if (!IsRepeatModeSupported(mode)) EwPanicAnsi("Invalid repeat mode");
  Broadcast(Status(14, mode));
}

void SlideShowAnimator::OnSetRandom(uint16_t mode) {
  if (mode == Random) return;
  Overlay::Player::OnSetRandom(mode);
  if (!Root) return;
  if (mode != 1 && mode != 2) EwPanicAnsi("Invalid random mode");
  Broadcast(Status(29, mode));
}

// --- Navigation ----------------------------------------------------------------

void SlideShowAnimator::Next() {
  NextRequested = true;
  PrevRequested = false;
  // -1 means that no particular picture is wanted and that the flags choose the direction.
  RequestedIndex = -1;
  TriggerDecode();
}

void SlideShowAnimator::Prev() {
  if (PendingItem) return;
  // Comes before TriggerDecode because it disables the transition. With the effect still enabled,
  // TriggerDecode would only hurry the waiting picture along and return.
  OnSetState(Stepping);
  PrevRequested = true;
  NextRequested = false;
  RequestedIndex = -1;
  TriggerDecode();
}

void SlideShowAnimator::OnSetCurrentUID(int32_t index) {
  if (index < 0 || index >= GetTotalItems()) {
    // An index outside the playlist cancels an earlier request and decodes nothing.
    RequestedIndex = -1;
    return;
  }
  RequestedIndex = index;
  PrevRequested = NextRequested = false;
  if (State == Stopped) {
    // Paused and not Playing: going from Stopped to Playing would reset RequestedIndex and lose
    // this request.
    OnSetState(Paused);
    Restart();
  }
  TriggerDecode();
}

int32_t SlideShowAnimator::OnGetCurrentUID() {
  // 0 is also the index of the first picture, so this answer alone does not tell whether a picture
  // is shown.
  if (!Playlist || !Current) return 0;
  CurrentUID = Playlist->GetIndexOf(Current);
  return CurrentUID;
}

int32_t SlideShowAnimator::GetTotalItems() { return Playlist ? Playlist->OnGetCount() : 0; }

XString SlideShowAnimator::GetCurrentURI() { return Current ? Current->Uri.get() : nullptr; }

void SlideShowAnimator::Restart() {
  if (ImageA) ImageA->OnSetVisible(false);
  if (ImageB) ImageB->OnSetVisible(false);
  CanvasB.DrawPixel(kFullScreen, XPoint{0, 0}, XColor{0, 0, 0, 0}, 0);
  // The views return to their own canvases, since CurrentView and DoDecodeNext tell them apart by
  // their bitmaps.
  if (ImageA) ImageA->OnSetBitmap(&CanvasA);
  if (ImageB) ImageB->OnSetBitmap(&CanvasB);
  Effect = EffectNone;
  Current = nullptr;
  // Clearing this lets TriggerDecode start again even if the last request was not answered.
  PendingItem = nullptr;
  NextItem = nullptr;
}

// --- The show cycle ------------------------------------------------------------

void SlideShowAnimator::TriggerDecode() {
  if (TransitionEffect.OnGetEnabled()) {
    // A picture still waiting for its interval is shown at once.
    if (TransitionEffect.CurrentFrame < 2) {
      TransitionEffect.Begin = 0;
      TransitionEffect.Restart(0, TransitionEffect.Period);
    }
    return;
  }
  // The decode under way answers this request too: UpdateCurrent reads the flags the caller has
  // just set when that picture is shown.
  if (PendingItem) return;
  // Signalled and not called, so that the caller finishes its own work before a picture is chosen.
  EwSignal(Ew::MakeSlot<&SlideShowAnimator::DoDecodeNext>(this), this);
}

void SlideShowAnimator::DoDecodeNext(XObject*) {
  if (!Playlist) {
    ShowTrace("Playlist is not set");
    return;
  }
  ListWidgets::DataItem* found = nullptr;
  if (RequestedIndex != -1) {
    found = Playlist->GetItemAtAbsolute(RequestedIndex);
    if (Current && Playlist->GetIndexOf(Current) < RequestedIndex)
      PrevRequested = true;
    else
      NextRequested = true;
    RequestedIndex = -1;
  } else if (!Current) {
    found = Playlist->OnGetFirst();
  } else {
    // With neither flag set the show moves forward.
    found = PrevRequested ? Playlist->GetPrev(Current) : Playlist->GetNext(Current);
  }
  auto* item = Ew::Cast<PictureDataItem>(found);
  // A repeating show wraps; one whose playlist emptied under it (the disk
  // was pulled) ends as a show without repeat does.
  if (!item && Repeat != 1) item = Ew::Cast<PictureDataItem>(PrevRequested ? Playlist->OnGetLast() : Playlist->OnGetFirst());
  if (!item) {
    ShowTrace("Repeat Off, can not get next or privoius picture");
    // Built before the flags are cleared, because its last value says which end was reached: 1
    // going back, 0 going forward.
    Events::StatusEvent* end = Status(5, 0, 0, 1, PrevRequested ? 1 : 0);
    // A step back that found nothing must not stay in Stepping, so the show rests on the picture
    // it has.
    if (State == Stepping) {
      OnSetState(Paused);
      RequestedIndex = -1;
      PrevRequested = NextRequested = false;
    }
    if (auto* root = Ew::Cast<Core::Group>(Root.get())) root->DispatchEvent(end);
    return;
  }
  Playlist->OnSetCurrent(item);
  if (EwGetStringLength(item->Uri) == 0) return;
  // The picture on show must not be overwritten: B is the target while A holds the current one,
  // otherwise A, which is also where the first picture goes.
  Graphics::Canvas* target = Current && ImageA && Current->Picture.get() == ImageA->Bitmap.get()
                                 ? CanvasOf(ImageB, &CanvasB)
                                 : CanvasOf(ImageA, &CanvasA);
  DecodeItem(item, target);
  if (EffectRandom == 2 && GetRandomEffect.Proc) EwSignal(GetRandomEffect, this);
}

// Also used to decode the current picture again after a rotation. The canvas is set before the
// request because IncomingPicture accepts a picture by its canvas.
void SlideShowAnimator::DecodeItem(PictureDataItem* item, Graphics::Canvas* canvas) {
  if (!item) EwPanicAnsi("Should not happen");
  item->Picture = canvas;
  PendingItem = item;
  // Off and on again, so that a timer already running starts its full wait anew for this decode.
  DecodeTimeout.OnSetEnabled(false);
  DecodeTimeout.OnSetEnabled(true);
  item->RequestPicture();
}

void SlideShowAnimator::DecodeTimedOut(XObject*) {
  DecodeTimeout.OnSetEnabled(false);
  PictureDataItem* late = PendingItem;
  if (!late) return;
  ShowTrace("Picture decode timed out");
  // The library may still answer later, into whatever its canvas shows by
  // then: the item that asked lets go of the canvas, and a failed copy of it
  // takes its place in the show.
  auto* failed = Ew::New<PictureDataItem>();
  failed->Uri = late->Uri;
  failed->Title = late->Title;
  failed->Caption = late->Caption;
  failed->UID = late->UID;
  failed->group = late->OnGetgroup();
  failed->Rotation = late->Rotation;
  failed->Picture = late->Picture;
  failed->SetPictureInfo(PictureDataItem::Failed, 0, 0);
  late->Picture = nullptr;
  // If the late item was the current picture being decoded again, its copy must take over as
  // Current, or IncomingPicture would treat it as the next picture.
  if (late == Current.get()) Current = failed;
  IncomingPicture(failed);
}

void SlideShowAnimator::IncomingPicture(PictureDataItem* item) {
  // Only pictures decoded into the show's canvases belong to it; an answer
  // that comes after its decode timed out does not.
  if (item != GetEndPictureDataItem() && !IsShowCanvas(item->Picture)) return;
  PendingItem = nullptr;
  DecodeTimeout.OnSetEnabled(false);
  if (State == Stopped) return;
  if (item == Current.get()) {
    // Decoded again after a rotation: turn it to its angle.
    XPoint size = Ew::GetAutoObject<MediaWrapper>(Wrapper)->SetBitmapOrientation(item->Picture, item->Rotation,
                                                                                  item->Width, item->Height);
    if (size.X > 0 && size.Y > 0) {
      item->Width = size.X;
      item->Height = size.Y;
    }
    RedrawViews();
    return;
  }
  NextItem = item;
  // The first picture and one asked for while paused appear without waiting for an interval.
  if (!Current || State == Paused) {
    TransitionEffect.OnSetBegin(0);
  } else if (State == Stepping) {
    // A step back returns to what it interrupted: a paused show is paused again, a running one
    // goes on as RunningPlain and shows the picture without delay.
    if (PrevState == Paused) {
      OnSetState(Paused);
    } else {
      TransitionEffect.OnSetBegin(0);
      OnSetState(RunningPlain);
    }
  } else {
    // In a running show the decoded picture waits here, so the interval is the time the present
    // one stays on screen.
    TransitionEffect.OnSetBegin(IntervalMs());
  }
  TransitionEffect.OnSetEnabled(true);
}

void SlideShowAnimator::OnSetEffectValue(int32_t value) {
  EffectValue = value;
  // Runs before drawing, so that the first frame already has the new picture as current. It may
  // also stop the show, which leaves Current null and nothing to draw.
  UpdateCurrent();
  if (!Current) return;
  switch (OnGetEffect()) {
    case EffectHScroll: InterHScroll(EffectValue); break;
    case EffectFade:
    case EffectKenBurns: InterFade(EffectValue); break;
    case EffectShutter: InterShutter(EffectValue); break;
    case EffectVScroll: InterVScroll(EffectValue); break;
    default: InterNone(); break;
  }
  RedrawViews();
}

void SlideShowAnimator::UpdateCurrent() {
  // NextItem is cleared below, so the change and its events happen on the first frame of a
  // transition and later frames return here.
  if (!NextItem) return;
  if (NextItem.get() == GetEndPictureDataItem()) {
    OnSetState(Stopped);
  } else {
    if (NextItem->PictureState == PictureDataItem::Failed) Broadcast(Status(1, 1, 0, 0, 1));
    // Set before the events, because OnGetCurrentUID looks up Current. The position sent is
    // one-based: index 4 goes out as 5. A failed picture becomes current as well.
    Current = NextItem;
    if (PrevRequested)
      Broadcast(Status(11, 10, 1, OnGetCurrentUID() + 1));
    else if (NextRequested)
      Broadcast(Status(11, 10, 0, OnGetCurrentUID() + 1));
    else
      Broadcast(Status(27, 0, 0, 0, 1));
    PrevRequested = NextRequested = false;
  }
  NextItem = nullptr;
}

// --- Transition frames ---------------------------------------------------------

void SlideShowAnimator::InterNone() {
  ScalableImage* current = CurrentView();
  ScalableImage* other = OtherView();
  Place(current, kFullScreen, kFullScreen, 255, true);
  Place(other, kFullScreen, kFullScreen, 255, false);
  // This effect needs only one frame. It is switched off before TriggerDecode, which starts no
  // decode while the effect is enabled.
  TransitionEffect.OnSetEnabled(false);
  if (State == Playing || State == RunningPlain) TriggerDecode();
}

void SlideShowAnimator::InterFade(int32_t value) {
  // The two levels add up to 255: at value 51 the new picture has 51 and the old one 204.
  const int32_t opacity = value * 255 / TransitionEffect.EndValue;
  ScalableImage* current = CurrentView();
  ScalableImage* other = OtherView();
  // The pan-and-zoom step owns the source rectangles while it runs.
  const bool keepSource = OnGetEffect() == EffectKenBurns;
  for (auto [view, level] : {std::pair{other, 255 - opacity}, std::pair{current, opacity}}) {
    if (!view) continue;
    view->OnSetBounds(kFullScreen);
    if (!keepSource) view->OnSetSourceRect(kFullScreen);
    view->OnSetOpacity(level);
    view->OnSetVisible(true);
  }
}

void SlideShowAnimator::InterHScroll(int32_t value) {
  // The new picture pushes the old one out to the right. At value 51, a fifth of the run, the new
  // one covers the left fifth of the screen and the old one starts where it ends.
  const int32_t x = value * ScreenWidth / TransitionEffect.EndValue;
  Place(CurrentView(), Core::MakeRect(x - ScreenWidth, 0, x, ScreenHeight), kFullScreen, 255, true);
  Place(OtherView(), Core::MakeRect(x, 0, x + ScreenWidth, ScreenHeight), kFullScreen, 255, true);
}

void SlideShowAnimator::InterVScroll(int32_t value) {
  // As in InterHScroll, but the new picture comes in from the top and pushes the old one down.
  const int32_t y = value * ScreenHeight / TransitionEffect.EndValue;
  Place(CurrentView(), Core::MakeRect(0, y - ScreenHeight, ScreenWidth, y), kFullScreen, 255, true);
  Place(OtherView(), Core::MakeRect(0, y, ScreenWidth, y + ScreenHeight), kFullScreen, 255, true);
}

void SlideShowAnimator::InterShutter(int32_t value) {
  // Each picture has half of the run: the old one closes to the centre by
  // the middle value, the new one opens from there.
  constexpr int32_t kHalfRun = 254;
  XRect closing = kNowhere, opening = kNowhere;
  // At 127 the margins are half the screen and the old picture is gone; at 128 the new one starts
  // from the same point, and at 255 its margins are 0.
  if (value <= kHalfRun / 2) {
    const int32_t b = value * ScreenWidth / kHalfRun, c = value * ScreenHeight / kHalfRun;
    closing = Core::MakeRect(b, c, ScreenWidth - b, ScreenHeight - c);
  } else {
    const int32_t d = (255 - value) * ScreenWidth / kHalfRun, e = (255 - value) * ScreenHeight / kHalfRun;
    opening = Core::MakeRect(d, e, ScreenWidth - d, ScreenHeight - e);
  }
  // Bounds and source are the same rectangle, so the picture is cropped in place and not shrunk.
  Place(OtherView(), closing, closing, 255, true);
  Place(CurrentView(), opening, opening, 255, true);
}

// --- Pan and zoom, random effect -------------------------------------------------

void SlideShowAnimator::DoIntraFrame(XObject*) {
  if (OnGetEffect() == EffectKenBurns) IntraKenBurns();
  RedrawViews();
}

void SlideShowAnimator::IntraKenBurns() {
  const int32_t i = KenBurnsFrame % 120;
  const int32_t s = SinTable[i], c = CosTable[i];
  // The sine moves the top left corner and the cosine the bottom right one, a quarter turn apart,
  // so the window pans and zooms together. Frame 0 gives (192, 108) to (960, 540), frame 30 gives
  // (384, 216) to (768, 432). Corners stay within 960 by 540, and the factors 16 and 9 keep the
  // shape at 16:9 apart from rounding.
  const XRect window = Core::MakeRect((960 + 16 * s) / 5, (540 + 9 * s) / 5, (3840 + 16 * c) / 5, (2160 + 9 * c) / 5);
  // Both views get the same window, so the two pictures move together during a fade.
  if (ImageA) ImageA->OnSetSourceRect(window);
  if (ImageB) ImageB->OnSetSourceRect(window);
  ++KenBurnsFrame;
}

int32_t SlideShowAnimator::GetRandomNumber() { return static_cast<int32_t>(random() % 7); }

void SlideShowAnimator::RandomEffectSlot(XObject*) {
  const int32_t number = GetRandomNumber();
  // Of the seven numbers, 0 to 5 are used directly as effect codes, and 6 gives EffectNone.
  Effect = static_cast<uint16_t>(number < 6 ? number : EffectNone);
  EwTrace("%s%i", EwNewStringAnsi("Set Effect as "), static_cast<int32_t>(OnGetEffect()));
}

// --- Zoom and rotation -----------------------------------------------------------

void SlideShowAnimator::HandleZoomChange(uint16_t factor, int32_t direction) {
  // Stores the factor first, as the window size below is chosen from ZoomFactor.
  Overlay::Player::HandleZoomChange(factor, direction);
  int32_t width = ScreenWidth, height = ScreenHeight, step = 0;
  if (ZoomFactor == 1) {
    width = 480;
    height = 270;
    step = 40;
  } else if (ZoomFactor == 2) {
    width = 240;
    height = 135;
    step = 20;
  }
  int32_t x = ZoomRect.Point1.X, y = ZoomRect.Point1.Y;
  switch (direction) {
    case 1: y -= step; break;
    case 2: y += step; break;
    case 3: x -= step; break;
    case 4: x += step; break;
    default: break;
  }
  // Keeps the window on the picture: at factor 1, moving up from y 20 gives -20 and is held at 0.
  // Without zoom the window is the full screen, so the corner is forced to 0, 0.
  x = std::min(std::max(x, 0), ScreenWidth - width);
  y = std::min(std::max(y, 0), ScreenHeight - height);
  OnSetZoomRect(Core::MakeRect(x, y, x + width, y + height));
}

void SlideShowAnimator::OnSetZoomRect(XRect rect) {
  Overlay::Player::OnSetZoomRect(rect);
  // The zoom only changes which part of the canvas is stretched over the view; the pixels stay as
  // decoded.
  if (ScalableImage* view = CurrentView()) view->OnSetSourceRect(rect);
  Broadcast(Status(31, ZoomFactor));
}

void SlideShowAnimator::RotatePicture(int32_t direction) {
  if (!Current) return;
  int32_t rotation = Current->Rotation + (direction == 0 ? 90 : -90);
  // Wraps in quarter turns: 270 plus 90 gives 0, and 0 minus 90 gives 270.
  if (rotation > 270) rotation = 0;
  if (rotation < 0) rotation = 270;
  Current->Rotation = rotation;
  // At 0 and 180 the picture is decoded afresh, and IncomingPicture then turns it to the stored
  // angle.
  if (rotation == 0 || rotation == 180) {
    DecodeItem(Current, Current->Picture);
    return;
  }
  // Here the pixels already on the canvas are turned by one step, so the angle passed is relative:
  // going from 180 back to 90 passes 270, not 90.
  XPoint size = Ew::GetAutoObject<MediaWrapper>(Wrapper)->SetBitmapOrientation(
      Current->Picture, direction == 0 ? 90 : 270, Current->Width, Current->Height);
  if (size.X > 0 && size.Y > 0) {
    Current->Width = size.X;
    Current->Height = size.Y;
  }
  RedrawViews();
}

void SlideShowAnimator::ResetOrentation() {
  if (!Current) return;
  Current->Rotation = 0;
  // A fresh decode with Rotation at 0 replaces the turned pixels.
  DecodeItem(Current, Current->Picture);
}

void SlideShowAnimator::ShowInvalidText() {
  // Works on the picture waiting to be shown, so it does something only between IncomingPicture
  // and the first transition frame, when UpdateCurrent clears NextItem.
  Graphics::Canvas* canvas = NextItem ? NextItem->Picture.get() : nullptr;
  if (!canvas) return;
  const XRect whole = Core::MakeRect(0, 0, canvas->Size.X, canvas->Size.Y);
  // The canvas may still hold an earlier picture, which would otherwise remain behind the text.
  canvas->DrawRectangle(whole, whole, XColor{0, 0, 0, 0}, 0);
  InvalidText.Draw(canvas, whole, XPoint{0, 0});
  RedrawViews();
}

}  // namespace Media
