/*
 * Guards the storage file with a 16-bit checksum and turns key and value pairs into text lines and
 * back. One table-driven step carries the running checksum for both calculating and verifying,
 * starting from 0xFFFF. Composing fills the caller's buffer, while extracting hands out malloc
 * copies; both treat an empty key or value as an error.
 */
#include "storage/storageFunction.h"

#include <stdlib.h>
#include <string.h>

extern "C" {

const uint16_t fcstab[256] = {
    0x0000, 0x1189, 0x2312, 0x329b, 0x4624, 0x57ad, 0x6536, 0x74bf,
    0x8c48, 0x9dc1, 0xaf5a, 0xbed3, 0xca6c, 0xdbe5, 0xe97e, 0xf8f7,
    0x1081, 0x0108, 0x3393, 0x221a, 0x56a5, 0x472c, 0x75b7, 0x643e,
    0x9cc9, 0x8d40, 0xbfdb, 0xae52, 0xdaed, 0xcb64, 0xf9ff, 0xe876,
    0x2102, 0x308b, 0x0210, 0x1399, 0x6726, 0x76af, 0x4434, 0x55bd,
    0xad4a, 0xbcc3, 0x8e58, 0x9fd1, 0xeb6e, 0xfae7, 0xc87c, 0xd9f5,
    0x3183, 0x200a, 0x1291, 0x0318, 0x77a7, 0x662e, 0x54b5, 0x453c,
    0xbdcb, 0xac42, 0x9ed9, 0x8f50, 0xfbef, 0xea66, 0xd8fd, 0xc974,
    0x4204, 0x538d, 0x6116, 0x709f, 0x0420, 0x15a9, 0x2732, 0x36bb,
    0xce4c, 0xdfc5, 0xed5e, 0xfcd7, 0x8868, 0x99e1, 0xab7a, 0xbaf3,
    0x5285, 0x430c, 0x7197, 0x601e, 0x14a1, 0x0528, 0x37b3, 0x263a,
    0xdecd, 0xcf44, 0xfddf, 0xec56, 0x98e9, 0x8960, 0xbbfb, 0xaa72,
    0x6306, 0x728f, 0x4014, 0x519d, 0x2522, 0x34ab, 0x0630, 0x17b9,
    0xef4e, 0xfec7, 0xcc5c, 0xddd5, 0xa96a, 0xb8e3, 0x8a78, 0x9bf1,
    0x7387, 0x620e, 0x5095, 0x411c, 0x35a3, 0x242a, 0x16b1, 0x0738,
    0xffcf, 0xee46, 0xdcdd, 0xcd54, 0xb9eb, 0xa862, 0x9af9, 0x8b70,
    0x8408, 0x9581, 0xa71a, 0xb693, 0xc22c, 0xd3a5, 0xe13e, 0xf0b7,
    0x0840, 0x19c9, 0x2b52, 0x3adb, 0x4e64, 0x5fed, 0x6d76, 0x7cff,
    0x9489, 0x8500, 0xb79b, 0xa612, 0xd2ad, 0xc324, 0xf1bf, 0xe036,
    0x18c1, 0x0948, 0x3bd3, 0x2a5a, 0x5ee5, 0x4f6c, 0x7df7, 0x6c7e,
    0xa50a, 0xb483, 0x8618, 0x9791, 0xe32e, 0xf2a7, 0xc03c, 0xd1b5,
    0x2942, 0x38cb, 0x0a50, 0x1bd9, 0x6f66, 0x7eef, 0x4c74, 0x5dfd,
    0xb58b, 0xa402, 0x9699, 0x8710, 0xf3af, 0xe226, 0xd0bd, 0xc134,
    0x39c3, 0x284a, 0x1ad1, 0x0b58, 0x7fe7, 0x6e6e, 0x5cf5, 0x4d7c,
    0xc60c, 0xd785, 0xe51e, 0xf497, 0x8028, 0x91a1, 0xa33a, 0xb2b3,
    0x4a44, 0x5bcd, 0x6956, 0x78df, 0x0c60, 0x1de9, 0x2f72, 0x3efb,
    0xd68d, 0xc704, 0xf59f, 0xe416, 0x90a9, 0x8120, 0xb3bb, 0xa232,
    0x5ac5, 0x4b4c, 0x79d7, 0x685e, 0x1ce1, 0x0d68, 0x3ff3, 0x2e7a,
    0xe70e, 0xf687, 0xc41c, 0xd595, 0xa12a, 0xb0a3, 0x8238, 0x93b1,
    0x6b46, 0x7acf, 0x4854, 0x59dd, 0x2d62, 0x3ceb, 0x0e70, 0x1ff9,
    0xf78f, 0xe606, 0xd49d, 0xc514, 0xb1ab, 0xa022, 0x92b9, 0x8330,
    0x7bc7, 0x6a4e, 0x58d5, 0x495c, 0x3de3, 0x2c6a, 0x1ef1, 0x0f78,};

namespace {

// The low half of the running value, combined with the next byte, picks the table entry. As the
// state is passed in and returned, a checksum can go on across separate buffers, as VerifyChecksum
// does for the trailer.
uint16_t Continue(uint16_t fcs, const uint8_t* bytes, int32_t length) {
  for (int32_t i = 0; i < length; ++i) fcs = static_cast<uint16_t>((fcs >> 8) ^ fcstab[(fcs ^ bytes[i]) & 0xFF]);
  return fcs;
}

// The range has no terminator of its own, hence the extra byte.
char* CopyRange(const char* start, size_t length) {
  char* copy = static_cast<char*>(malloc(length + 1));
  if (!copy) return nullptr;
  memcpy(copy, start, length);
  copy[length] = '\0';
  return copy;
}

}  // namespace

uint16_t CalculateChecksum(const uint8_t* bytes, int32_t length) {
  if (!bytes || length <= 0) return 0;
  return static_cast<uint16_t>(~Continue(0xFFFF, bytes, length));
}

int32_t VerifyChecksum(const uint8_t* bytes, int32_t length, uint16_t stored) {
  uint16_t fcs = 0xFFFF;
  if (bytes && length > 0) fcs = Continue(fcs, bytes, length);
  const uint8_t trailer[2] = {static_cast<uint8_t>(stored & 0xFF), static_cast<uint8_t>(stored >> 8)};
  // Running the stored checksum through the same step brings matching data to one fixed residue,
  // whatever the bytes were. With no bytes and a stored 0 the value goes 0xFFFF, 0x0F87, 0xF0B8
  // and passes, which agrees with the 0 that CalculateChecksum gives for empty input.
  fcs = Continue(fcs, trailer, 2);
  return fcs == STORAGE_FCS_GOOD ? CODEC_OK : CHECKSUM_MISMATCH;
}

int32_t ComposeKeyValue(char* line, int32_t size, const char* key, const char* value) {
  if (!line || size < 1) return CODEC_BAD_ARGUMENT;
  // Clearing comes before the checks on key and value, so a refused pair leaves an empty line. It
  // also supplies the terminator after the newline.
  memset(line, 0, static_cast<size_t>(size));
  if (!key || !*key || !value || !*value) return CODEC_BAD_ARGUMENT;
  size_t keyLength = strlen(key);
  size_t valueLength = strlen(value);
  // Six for the brackets, equals sign, angle brackets and newline, one for the terminator: key
  // "Vol" with value "12" needs 3 + 2 + 7 = 12 bytes, so a size of 12 fits and 11 is refused.
  size_t needed = keyLength + valueLength + 6 + 1;
  if (needed > static_cast<size_t>(size)) return CODEC_BAD_ARGUMENT;
  char* out = line;
  *out++ = '[';
  memcpy(out, key, keyLength);
  out += keyLength;
  *out++ = ']';
  *out++ = '=';
  *out++ = '<';
  memcpy(out, value, valueLength);
  out += valueLength;
  *out++ = '>';
  *out = '\n';
  return CODEC_OK;
}

int32_t ExtractKeyValue(const char* line, int32_t size, char** keyOut, char** valueOut) {
  if (!line || size < 1 || !keyOut || !valueOut) return CODEC_BAD_ARGUMENT;
  // The line may fill its buffer without a terminator, so the later searches are bounded by end
  // instead of relying on one.
  const char* end = static_cast<const char*>(memchr(line, '\0', static_cast<size_t>(size)));
  if (!end) end = line + size;
  const char* open = static_cast<const char*>(memchr(line, '[', static_cast<size_t>(end - line)));
  if (!open) return CODEC_MALFORMED;
  const char* keyStart = open + 1;
  const char* close = static_cast<const char*>(memchr(keyStart, ']', static_cast<size_t>(end - keyStart)));
  if (!close || close == keyStart) return CODEC_MALFORMED;
  // The length test comes first because the two characters after the bracket may lie beyond the
  // end.
  if (end - close < 3 || close[1] != '=' || close[2] != '<') return CODEC_MALFORMED;
  const char* valueStart = close + 3;
  // The first '>' ends the value and the rest is ignored, so "[Vol]=<12>" gives "12" with or
  // without a newline.
  const char* valueEnd = static_cast<const char*>(memchr(valueStart, '>', static_cast<size_t>(end - valueStart)));
  if (!valueEnd || valueEnd == valueStart) return CODEC_MALFORMED;
  char* key = CopyRange(keyStart, static_cast<size_t>(close - keyStart));
  char* value = CopyRange(valueStart, static_cast<size_t>(valueEnd - valueStart));
  // One copy may exist without the other, and freeing null does nothing. The outputs are set only
  // once both exist, so a failure leaves them untouched.
  if (!key || !value) {
    free(key);
    free(value);
    return CODEC_BAD_ARGUMENT;
  }
  *keyOut = key;
  *valueOut = value;
  return CODEC_OK;
}

}  // extern "C"
