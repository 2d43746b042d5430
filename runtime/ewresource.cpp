/*
 * Decodes compressed constant blocks, picks constants by language and style set, and maps resource
 * data to the object registered for it. Both decompress entry points run the same dictionary
 * decoder and differ in the sink that places the bytes. The variant getters and EwLoadResource go
 * through Ew::GetVariantOf, which reads the globals EwLangId and EwStylesSet, so a lookup answers
 * for the settings in force at that moment.
 */
#include "runtime/ewresource.h"

#include "runtime/ewdebug.h"

XLangId EwLangId = 0;
XStylesSet EwStylesSet = 0;

namespace {

constexpr uint32_t kClear = 256;
constexpr uint32_t kEnd = 257;
constexpr uint32_t kFirstFree = 258;
constexpr uint32_t kCodeLimit = 4096;

// Fixed decoder tables: nothing is allocated while decoding.
struct Decoder {
  uint16_t prefix[kCodeLimit - kFirstFree];
  uint8_t suffix[kCodeLimit - kFirstFree];
  uint8_t stack[kCodeLimit];
};
// The two entry points have separate tables, so a plain and a row decode cannot overwrite each
// other's dictionary.
Decoder PlainDecoder;
Decoder RowDecoder;

class ByteSink {
 public:
  // A row width of 0 turns gaps off. With width 3 and gap 5, three bytes are written, five
  // skipped, and the next row starts 8 bytes after the last one did.
  ByteSink(uint8_t* at, int32_t rowWidth, int32_t rowGap)
      : at_(at), rowWidth_(rowWidth), rowGap_(rowGap), countdown_(rowWidth) {}
  void Put(uint8_t byte) {
    *at_++ = byte;
    if (rowWidth_ > 0 && --countdown_ == 0) {
      at_ += rowGap_;
      countdown_ = rowWidth_;
    }
  }

 private:
  uint8_t* at_;
  int32_t rowWidth_;
  int32_t rowGap_;
  int32_t countdown_;
};

void Decode(Decoder& d, const uint16_t* stream, ByteSink& out) {
  uint32_t buffer = stream[0] | static_cast<uint32_t>(stream[1]) << 16;
  int available = 32;
  const uint16_t* next = stream + 2;
  uint32_t width = 9, mask = 511, free = kFirstFree;
  int32_t previous = -1;
  bool first = true;

  auto take = [&]() -> uint32_t {
    // Codes lie lowest bit first. Refilling at 16 bits or fewer leaves room for a whole word and
    // keeps enough in hand for the widest code, 12 bits.
    if (!first && available <= 16) {
      buffer |= static_cast<uint32_t>(*next++) << available;
      available += 16;
    }
    first = false;
    uint32_t code = buffer & mask;
    buffer >>= width;
    available -= static_cast<int>(width);
    return code;
  };
  // The first byte of the string of a code.
  auto firstByte = [&](uint32_t code) -> uint8_t {
    while (code >= kFirstFree) code = d.prefix[code - kFirstFree];
    return static_cast<uint8_t>(code);
  };

  uint32_t code = take();
  for (;;) {
    if (code == kEnd) return;
    if (code == kClear) {
      width = 9;
      mask = 511;
      free = kFirstFree;
      previous = -1;
      code = take();
      continue;
    }
    // A code beyond the next free one cannot come from our encoder: stop.
    if (code > free || (code == free && previous < 0)) return;
    uint8_t* top = d.stack + sizeof d.stack;
    uint8_t* sp = top;
    uint32_t walk = code;
    // The code names the entry that is completed further down. Its string is the previous one plus
    // that string's own first byte, so this byte is stacked first and comes out last.
    if (code == free) {
      *--sp = firstByte(static_cast<uint32_t>(previous));
      walk = static_cast<uint32_t>(previous);
    }
    while (walk >= kFirstFree && sp > d.stack) {
      *--sp = d.suffix[walk - kFirstFree];
      walk = d.prefix[walk - kFirstFree];
    }
    *--sp = static_cast<uint8_t>(walk);
    // The first code after a clear has no predecessor and adds nothing. Codes 65, 66 then store
    // entry 258 with prefix 65 and suffix 66.
    if (previous >= 0 && free < kCodeLimit) {
      d.prefix[free - kFirstFree] = static_cast<uint16_t>(previous);
      d.suffix[free - kFirstFree] = *sp;
      // Once entry 511 is stored the next code may need 10 bits, so the width grows here.
      if (((free + 1) & free) == 0 && width < 12) {
        ++width;
        mask = mask * 2 + 1;
      }
      ++free;
    }
    for (; sp < top; ++sp) out.Put(*sp);
    previous = static_cast<int32_t>(code);
    code = take();
  }
}

struct MapEntry {
  XResourceData data;
  XObject* object;
};
MapEntry MapList[256];
uint32_t MapSize = 0;

}  // namespace

namespace Ew {
size_t ResourceMapSize() { return MapSize; }
}  // namespace Ew

extern "C" {

// The low word comes first: {0x0010, 0x0001} gives 0x10010, or 65552 bytes.
uint32_t EwDecompressedSize(const uint16_t* block) { return block[0] | static_cast<uint32_t>(block[1]) << 16; }

void EwDecompress(const uint16_t* stream, uint8_t* destination) {
  ByteSink sink(destination, 0, 0);
  Decode(PlainDecoder, stream, sink);
}

void EwDecompressWithOffset(const uint16_t* stream, uint8_t* destination, int32_t rowWidth, int32_t rowGap) {
  ByteSink sink(destination, rowWidth, rowGap);
  Decode(RowDecoder, stream, sink);
}

XLangId EwGetLanguage(void) { return EwLangId; }

void EwSetLanguage(XLangId language) {
  if (language == EwLangId) return;
  // The id must change before the reconstruction, so that variants looked up during it already
  // follow the new language.
  EwLangId = language;
  EwReconstructObjects();
}

XStylesSet EwGetStyles(void) { return EwStylesSet; }
void EwSetStyles(XStylesSet styles) { EwStylesSet = styles; }

// An empty subset counts as not contained. Set 5 contains 4 but not 6, since 5 & 6 is 4.
XBool EwStylesContains(XStylesSet set, XStylesSet subset) { return subset != 0 && (set & subset) == subset; }
XBool EwSetContains(XSet set, XSet subset) { return subset != 0 && (set & subset) == subset; }

XObject* EwLoadResource(const XVariant<XResourceData>* record, XClass aClass) {
  const XVariantEntry<XResourceData>* entry = Ew::GetVariantOf(record);
  if (!entry) return nullptr;
  for (uint32_t i = 0; i < MapSize; ++i)
    if (MapList[i].data == entry->Value) return MapList[i].object;
  return EwNewObjectIndirect(aClass, reinterpret_cast<XHandle>(entry->Value));
}

void EwRegisterResource(XObject* resource, XResourceData data) {
  if (!resource || !data) return;
  if (MapSize >= 256) EwPanicAnsi("Resource MapList is full");
  MapList[MapSize++] = {data, resource};
}

void EwDeregisterResource(XObject* resource) {
  if (!resource) return;
  for (uint32_t i = 0; i < MapSize; ++i)
    if (MapList[i].object == resource) {
      // Closing the gap keeps the order of registration, on which the first-match search in
      // EwLoadResource depends.
      for (uint32_t j = i + 1; j < MapSize; ++j) MapList[j - 1] = MapList[j];
      --MapSize;
      return;
    }
}

#define EW_VARIANT_VALUE(Name, Type, V)                      \
  Type EwGetVariantOf##Name(const XVariant<V>* record) {     \
    const XVariantEntry<V>* entry = Ew::GetVariantOf(record); \
    return entry ? static_cast<Type>(entry->Value) : Type{}; \
  }

EW_VARIANT_VALUE(Bool, XBool, int8_t)
EW_VARIANT_VALUE(Int8, int8_t, int8_t)
EW_VARIANT_VALUE(UInt8, uint8_t, uint8_t)
EW_VARIANT_VALUE(Int16, int16_t, int16_t)
EW_VARIANT_VALUE(UInt16, uint16_t, uint16_t)
EW_VARIANT_VALUE(Char, XChar, XChar)
EW_VARIANT_VALUE(Enum, XEnum, uint16_t)
EW_VARIANT_VALUE(Int32, int32_t, int32_t)
EW_VARIANT_VALUE(UInt32, uint32_t, uint32_t)
EW_VARIANT_VALUE(Set, XSet, uint32_t)
EW_VARIANT_VALUE(LangId, XLangId, uint32_t)
EW_VARIANT_VALUE(StylesSet, XStylesSet, uint32_t)
EW_VARIANT_VALUE(Float, double, double)
EW_VARIANT_VALUE(Color, XColor, XColor)
EW_VARIANT_VALUE(Point, XPoint, XPoint)
EW_VARIANT_VALUE(Rect, XRect, XRect)
#undef EW_VARIANT_VALUE

XString EwGetVariantOfString(const XVariant<XStringConst>* record) {
  const XVariantEntry<XStringConst>* entry = Ew::GetVariantOf(record);
  return entry ? EwLoadString(&entry->Value) : nullptr;
}

}  // extern "C"
