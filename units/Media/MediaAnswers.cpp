#include "units/Media/MediaAnswers.h"

#include <algorithm>
#include <cstring>

#include "ge/GenBlend.h"
#include "platform/psl_files.h"
#include "units/Events/MediaEvents.h"
#include "units/Media/MediaWrapper.h"

namespace Media {

namespace {

constexpr uint16_t kServerChanged = 100;

MediaWrapper* AnswerBridge() { return Ew::GetAutoObject<MediaWrapper>(Wrapper); }

void DeliverAnswer(Core::Event* event) {
  MediaWrapper* bridge = AnswerBridge();
  // The root offers every broadcast to the bridge first.
  if (bridge->Root) CoreGroup__Broadcast(bridge->Root, event);
  else bridge->HandleEvent(event);
}

// The library's texts are NUL-terminated within their fields; a field
// without one is cut at its end. Tags are UTF-8 and shown as such; a URI
// keeps its bytes one to a character, so that it names the file again.
template <size_t N>
XString AnswerField(const char (&field)[N], XString (*make)(const char*)) {
  char copy[PSL_URI_SIZE];
  size_t length = strnlen(field, std::min(N, sizeof copy - 1));
  std::copy(field, field + length, copy);
  copy[length] = '\0';
  return make(copy);
}

template <size_t N>
XString ShownField(const char (&field)[N]) {
  return AnswerField(field, &EwNewStringUtf8);
}

template <size_t N>
XString UriField(const char (&field)[N]) {
  return AnswerField(field, &EwNewStringAnsi);
}

// Copies `width` x `height` pixels centred into the canvas.
void CopyInto(Graphics::Canvas* canvas, const uint32_t* pixels, int32_t width, int32_t height) {
  if (!canvas || !canvas->bitmap || !pixels || width <= 0 || height <= 0) return;
  GenBitmap* target = canvas->bitmap;
  Gen::LockedPixels locked(target);
  if (!locked.Valid()) return;
  int32_t shownWidth = std::min(width, target->Width), shownHeight = std::min(height, target->Height);
  int32_t left = (target->Width - shownWidth) / 2, top = (target->Height - shownHeight) / 2;
  for (int32_t y = 0; y < target->Height; ++y) std::fill(locked.At(0, y), locked.At(0, y) + target->Width, 0u);
  for (int32_t y = 0; y < shownHeight; ++y)
    std::copy(pixels + static_cast<ptrdiff_t>(y) * width, pixels + static_cast<ptrdiff_t>(y) * width + shownWidth,
              locked.At(left, top + y));
}

// Shrinks `width` x `height` pixels to fit the canvas, proportions kept,
// centred; the rest stays clear. A thumbnail that fits is copied as it is:
// the screens ask for thumbnails of their own size (the grid's cells are
// smaller than the library's thumbnails).
void FitInto(Graphics::Canvas* canvas, const uint32_t* pixels, int32_t width, int32_t height) {
  if (!canvas || !canvas->bitmap || !pixels || width <= 0 || height <= 0) return;
  GenBitmap* target = canvas->bitmap;
  if (width <= target->Width && height <= target->Height) {
    CopyInto(canvas, pixels, width, height);
    return;
  }
  int64_t shownWidth = target->Width, shownHeight = int64_t{height} * target->Width / width;
  if (shownHeight > target->Height) {
    shownHeight = target->Height;
    shownWidth = int64_t{width} * target->Height / height;
  }
  shownWidth = std::max<int64_t>(shownWidth, 1);
  shownHeight = std::max<int64_t>(shownHeight, 1);
  Gen::LockedPixels locked(target);
  if (!locked.Valid()) return;
  int32_t left = static_cast<int32_t>((target->Width - shownWidth) / 2);
  int32_t top = static_cast<int32_t>((target->Height - shownHeight) / 2);
  for (int32_t y = 0; y < target->Height; ++y) std::fill(locked.At(0, y), locked.At(0, y) + target->Width, 0u);
  // Each target pixel takes the average of the source pixels it covers.
  for (int32_t y = 0; y < shownHeight; ++y) {
    int32_t y0 = static_cast<int32_t>(y * height / shownHeight);
    int32_t y1 = std::max(y0 + 1, static_cast<int32_t>((y + 1) * height / shownHeight));
    uint32_t* row = locked.At(left, top + y);
    for (int32_t x = 0; x < shownWidth; ++x) {
      int32_t x0 = static_cast<int32_t>(x * width / shownWidth);
      int32_t x1 = std::max(x0 + 1, static_cast<int32_t>((x + 1) * width / shownWidth));
      uint64_t sum[4] = {0, 0, 0, 0};
      for (int32_t sy = y0; sy < y1; ++sy)
        for (int32_t sx = x0; sx < x1; ++sx) {
          uint32_t p = pixels[static_cast<ptrdiff_t>(sy) * width + sx];
          for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xFF;
        }
      uint64_t n = static_cast<uint64_t>(y1 - y0) * static_cast<uint64_t>(x1 - x0);
      uint32_t p = 0;
      for (int c = 0; c < 4; ++c) p |= static_cast<uint32_t>(sum[c] / n) << (8 * c);
      row[x] = p;
    }
  }
}

void FillMetadata(MediaDataItem* item, const PslMetadataAnswer& answer) {
  Media::Metadata* metadata = item->CreateMetadata();
  if (auto* picture = Ew::Cast<PictureMetadata>(metadata)) {
    picture->Initialize(item->Title, nullptr, ShownField(answer.picture.make), ShownField(answer.picture.model),
                        ShownField(answer.picture.date), answer.picture.orientation);
    picture->PictureWidth = answer.picture.width;
    picture->PictureHeight = answer.picture.height;
  } else if (auto* music = Ew::Cast<MusicMetadata>(metadata)) {
    XString title = answer.music.title[0] ? ShownField(answer.music.title) : item->Title.get();
    music->Initialize(title, ShownField(answer.music.artist), ShownField(answer.music.album), ShownField(answer.music.track),
                      ShownField(answer.music.year), ShownField(answer.music.genre), answer.music.length_seconds);
  } else if (auto* film = Ew::Cast<VideoMetadata>(metadata)) {
    film->Title = answer.film.title[0] ? ShownField(answer.film.title) : item->Title.get();
    film->Value1 = static_cast<int32_t>(answer.film.duration_ms / 1000);
    film->Value2 = answer.film.width;
    film->Value3 = answer.film.height;
  } else if (metadata) {
    metadata->Title = item->Title;
  }
  if (answer.thumbnail && answer.thumbnail_width > 0 && answer.thumbnail_height > 0) {
    FitInto(item->CreateThumb(), answer.thumbnail, answer.thumbnail_width, answer.thumbnail_height);
    item->ThumbState = 1;
  }
}

void ReceiveMetadata(void*, const PslMetadataAnswer* answer) {
  if (!answer) return;
  auto* item = static_cast<MediaDataItem*>(answer->item);
  // An item gone since it asked, or another one at its place, gets nothing.
  if (!IsLiveMediaItem(item) || static_cast<uint32_t>(item->Handle) != answer->object) return;
  if (answer->status == 0) FillMetadata(item, *answer);
  DeliverAnswer(Ew::New<MetadataEvent>()->Initialize(item));
}

void ReceivePicture(void*, const PslPictureAnswer* answer) {
  if (!answer) return;
  auto* item = static_cast<PictureDataItem*>(answer->item);
  if (!IsLiveMediaItem(item) || !Ew::Cast<PictureDataItem>(item) ||
      static_cast<uint32_t>(item->Handle) != answer->object)
    return;
  if (!answer->pixels && answer->canvas_width == 0 && answer->canvas_height == 0) {
    // The end of a wallpaper copy: the item's own picture is untouched.
    auto* copied = Ew::New<PictureEvent>()->Initialize(item);
    copied->Status = answer->state == PictureDataItem::Decoded ? 0 : 1;
    DeliverAnswer(copied);
    return;
  }
  if (answer->state == PictureDataItem::Decoded && answer->pixels) {
    // The picture goes into the canvas the item names (the slide show's);
    // an item without one gets its own.
    Graphics::Canvas* canvas = item->Picture;
    if (!canvas) {
      canvas = Ew::New<Graphics::Canvas>();
      canvas->OnSetSize(XPoint{answer->canvas_width, answer->canvas_height});
      item->Picture = canvas;
    }
    CopyInto(canvas, answer->pixels, answer->canvas_width, answer->canvas_height);
    item->SetPictureInfo(PictureDataItem::Decoded, answer->width, answer->height);
  } else {
    // The canvas stays the item's: the show draws its notice into it.
    item->SetPictureInfo(PictureDataItem::Failed, 0, 0);
  }
  auto* event = Ew::New<PictureEvent>()->Initialize(item);
  event->Status = item->PictureState == PictureDataItem::Decoded ? 0 : 1;
  event->Bitmap = item->Picture.get();
  DeliverAnswer(event);
}

void ReceiveStatus(void*, const PslStatus* status) {
  if (!status) return;
  if (status->code == kServerChanged) {
    // The screens leave the medium whose URI names this server.
    DeliverAnswer(Ew::New<ServerEvent>()->Initialize(status->sub[0] != 0, UriField(status->medium)));
    return;
  }
  DeliverAnswer(Ew::New<Events::StatusEvent>()->Initialize(status->code, status->sub[0], status->sub[1], status->sub[2],
                                                     status->sub[3]));
}

void ReceiveRenderer(void*, const PslRendererAnswer* push) {
  if (!push) return;
  char title[PSL_TEXT_SIZE];
  std::copy(push->title, push->title + sizeof title, title);
  title[sizeof title - 1] = '\0';
  DeliverAnswer(Ew::New<Events::DMRStatusEvent>()->Initialize(push->content_class, push->state, UriField(push->uri), title));
}

}  // namespace

void StartAnswerDelivery() {
  PslMediaSetFileCallbacks(&ReceiveMetadata, &ReceivePicture, &ReceiveStatus, &ReceiveRenderer, nullptr);
}

}  // namespace Media
