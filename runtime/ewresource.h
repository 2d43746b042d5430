// Compressed text blocks and their decoder, constant variants chosen by language
// and style set, the language switch and the map of resource objects.
#pragma once

#include "runtime/ewobject.h"
#include "runtime/ewstring.h"

template <class V>
struct XVariant;

template <class V>
struct XVariantEntry {
  uint32_t Key;  // language id
  V Value;
};

template <class V>
struct XStylesVariant {
  XStylesSet Styles;
  const XVariant<V>* Record;
};

template <class V>
struct XVariant {
  const XVariantEntry<V>* Entries;
  uint32_t Count;
  const XStylesVariant<V>* Styles;  // null when the constant has no style variants
};

// Resource data (bitmaps, fonts) is addressed by its first byte.
typedef const void* XResourceData;

enum : XLangId { EwLangDefault = 0, EwLangFrench = 1, EwLangSpanish = 2 };

extern "C" {
// Decodes a whole code stream (the words after the size) into consecutive bytes.
void EwDecompress(const uint16_t* stream, uint8_t* destination);
void EwDecompressWithOffset(const uint16_t* stream, uint8_t* destination, int32_t rowWidth, int32_t rowGap);
// Decoded size stored at the start of a compressed block.
uint32_t EwDecompressedSize(const uint16_t* block);

XLangId EwGetLanguage(void);
void EwSetLanguage(XLangId language);
XStylesSet EwGetStyles(void);
void EwSetStyles(XStylesSet styles);
XBool EwStylesContains(XStylesSet set, XStylesSet subset);
XBool EwSetContains(XSet set, XSet subset);

XObject* EwLoadResource(const XVariant<XResourceData>* record, XClass aClass);
void EwRegisterResource(XObject* resource, XResourceData data);
void EwDeregisterResource(XObject* resource);

XBool EwGetVariantOfBool(const XVariant<int8_t>* record);
int8_t EwGetVariantOfInt8(const XVariant<int8_t>* record);
uint8_t EwGetVariantOfUInt8(const XVariant<uint8_t>* record);
int16_t EwGetVariantOfInt16(const XVariant<int16_t>* record);
uint16_t EwGetVariantOfUInt16(const XVariant<uint16_t>* record);
XChar EwGetVariantOfChar(const XVariant<XChar>* record);
XEnum EwGetVariantOfEnum(const XVariant<uint16_t>* record);
int32_t EwGetVariantOfInt32(const XVariant<int32_t>* record);
uint32_t EwGetVariantOfUInt32(const XVariant<uint32_t>* record);
XSet EwGetVariantOfSet(const XVariant<uint32_t>* record);
XLangId EwGetVariantOfLangId(const XVariant<uint32_t>* record);
XStylesSet EwGetVariantOfStylesSet(const XVariant<uint32_t>* record);
XColor EwGetVariantOfColor(const XVariant<XColor>* record);
double EwGetVariantOfFloat(const XVariant<double>* record);
XPoint EwGetVariantOfPoint(const XVariant<XPoint>* record);
XRect EwGetVariantOfRect(const XVariant<XRect>* record);
XString EwGetVariantOfString(const XVariant<XStringConst>* record);
}

extern XLangId EwLangId;
extern XStylesSet EwStylesSet;

namespace Ew {

// The entry chosen for the current language and style set; null for a null record.
template <class V>
const XVariantEntry<V>* GetVariantOf(const XVariant<V>* record) {
  const XVariantEntry<V>* match = nullptr;
  const XVariantEntry<V>* fallback = nullptr;
  while (record) {
    for (uint32_t i = 0; i < record->Count; ++i) {
      const XVariantEntry<V>& entry = record->Entries[i];
      if (entry.Key == EwLangId) match = &entry;
      if (entry.Key == 0) fallback = &entry;
    }
    const XStylesVariant<V>* styles = record->Styles;
    record = nullptr;
    if (styles) {
      for (; styles->Record; ++styles) {
        if (styles->Styles == 0 || (styles->Styles & EwStylesSet)) {
          record = styles->Record;
          break;
        }
      }
    }
  }
  return match ? match : fallback;
}

size_t ResourceMapSize();

}  // namespace Ew
