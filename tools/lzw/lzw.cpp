/*
 * Compresses bytes by greedy longest match into codes of growing width. Compress keeps the
 * dictionary, WidthTracker tells it how wide the decoder expects the next code to be, and
 * BitWriter packs the codes into 16-bit words. The dictionary and the tracker have to restart
 * together whenever a clear code goes out, or the two ends disagree on widths.
 */
#include "tools/lzw/lzw.h"

#include <unordered_map>

namespace Lzw {
namespace {

constexpr uint32_t kClear = 256;
constexpr uint32_t kEnd = 257;
constexpr uint32_t kFirstFree = 258;
constexpr uint32_t kLastCode = 4095;

class BitWriter {
 public:
  void Put(uint32_t code, int width) {
    // Fewer than 16 bits are pending here, so a 12-bit code brings the buffer to 27 at most.
    buffer_ |= static_cast<uint64_t>(code) << bits_;
    bits_ += width;
    while (bits_ >= 16) {
      words_.push_back(static_cast<uint16_t>(buffer_ & 0xFFFF));
      buffer_ >>= 16;
      bits_ -= 16;
    }
  }
  std::vector<uint16_t> Finish() {
    if (bits_ > 0) words_.push_back(static_cast<uint16_t>(buffer_ & 0xFFFF));
    words_.push_back(0);
    return std::move(words_);
  }

 private:
  std::vector<uint16_t> words_;
  uint64_t buffer_ = 0;
  int bits_ = 0;
};

// Follows the decoder's view of the code width: it defines one code per code
// read (except the first after a clear) and widens after defining 511, 1023, 2047.
class WidthTracker {
 public:
  void Reset() {
    width_ = 9;
    next_ = kFirstFree;
    first_ = true;
  }
  int width() const { return width_; }
  void Sent() {
    if (!first_) {
      // True when next_ is all ones: 511 & 512 is 0, so the code after it takes 10 bits.
      if (((next_ + 1) & next_) == 0 && width_ < 12) ++width_;
      ++next_;
    }
    first_ = false;
  }

 private:
  int width_ = 9;
  uint32_t next_ = kFirstFree;
  bool first_ = true;
};

}  // namespace

std::vector<uint16_t> Compress(const uint8_t* data, size_t size) {
  BitWriter out;
  WidthTracker decoder;
  decoder.Reset();
  std::unordered_map<uint32_t, uint32_t> dictionary;  // (prefix << 8 | byte) -> code
  uint32_t next = kFirstFree;
  auto emit = [&](uint32_t code) {
    out.Put(code, decoder.width());
    decoder.Sent();
  };
  if (size > 0) {
    uint32_t prefix = data[0];
    // Four bytes of 97 give the codes 97, 258, 97: the first miss defines 258 as the pair, which
    // the next two bytes then match.
    for (size_t i = 1; i < size; ++i) {
      uint32_t key = prefix << 8 | data[i];
      auto found = dictionary.find(key);
      if (found != dictionary.end()) {
        prefix = found->second;
        continue;
      }
      emit(prefix);
      dictionary.emplace(key, next++);
      if (next > kLastCode) {
        // The decoder has no room left: start a new dictionary.
        out.Put(kClear, decoder.width());
        // The pending byte needs no dictionary entry, so it carries over the clear.
        decoder.Reset();
        dictionary.clear();
        next = kFirstFree;
      }
      prefix = data[i];
    }
    emit(prefix);
  }
  // Empty input comes straight here and yields the words 257 and 0.
  out.Put(kEnd, decoder.width());
  return out.Finish();
}

std::vector<uint16_t> CompressBlock(const uint8_t* data, size_t size) {
  std::vector<uint16_t> block;
  // The size must fit in 32 bits; 65541 is stored as 5, 1.
  block.push_back(static_cast<uint16_t>(size & 0xFFFF));
  block.push_back(static_cast<uint16_t>(size >> 16));
  std::vector<uint16_t> stream = Compress(data, size);
  block.insert(block.end(), stream.begin(), stream.end());
  return block;
}

}  // namespace Lzw
