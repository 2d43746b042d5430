// LZW encoder for compiled-in resources: the inverse of the runtime's decoder
// (codes of 9 to 12 bits, least significant bit first, 256 clears the
// dictionary, 257 ends the stream).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Lzw {

// The code stream as 16-bit words, with one spare word at the end because the
// decoder may read one word beyond the last.
std::vector<uint16_t> Compress(const uint8_t* data, size_t size);

// A whole block: the decoded size as two words (low first), then the stream.
std::vector<uint16_t> CompressBlock(const uint8_t* data, size_t size);

}  // namespace Lzw
