/*
 * Exercises the LZW decoder, the choice of a variant by language and style, and the map from
 * resource data to the object built from it. The decoder tests feed in hand-packed codes or the
 * encoder's output and put 0xEE bytes around the result to show stray writes. The variant tests
 * set language and styles before each lookup, because the lookup takes them from runtime-wide
 * state. Picture enters itself in the resource map in its constructor and leaves it in its
 * destructor, so the map size and the build counter show when an object is shared and when it is
 * gone.
 */
#include <random>
#include <vector>

#include "tests/support/runtime_fixture.h"
#include "tools/lzw/lzw.h"

using TestSupport::PanicText;

namespace {

// Packs codes of the given widths, least significant bit first, plus a spare word.
std::vector<uint16_t> Pack(std::initializer_list<std::pair<uint32_t, int>> codes) {
  std::vector<uint16_t> words;
  uint64_t buffer = 0;
  int bits = 0;
  for (auto [code, width] : codes) {
    // Fewer than 16 bits are left over from earlier codes, so the 64-bit buffer has room for the
    // next one. Two 9-bit codes make 18 bits: 16 go out as a word and 2 wait for the next code.
    buffer |= static_cast<uint64_t>(code) << bits;
    bits += width;
    while (bits >= 16) {
      words.push_back(static_cast<uint16_t>(buffer));
      buffer >>= 16;
      bits -= 16;
    }
  }
  // Writes the last partial word. The zero words after it keep a decoder that reads ahead inside
  // the vector.
  words.push_back(static_cast<uint16_t>(buffer));
  words.push_back(0);
  words.push_back(0);
  return words;
}

std::vector<uint8_t> Decode(const std::vector<uint16_t>& stream, size_t size) {
  // The 16 extra bytes let a caller look just past the expected end, even when `size` is 0.
  std::vector<uint8_t> out(size + 16, 0xEE);
  EwDecompress(stream.data(), out.data());
  return out;
}

}  // namespace

class ResourceTest : public TestSupport::RuntimeTest {};

TEST_F(ResourceTest, DecoderEdgeCases) {
  EXPECT_EQ(Decode(Pack({{257, 9}}), 0)[0], 0xEE);  // nothing written

  // 258 is the first free table code and is used here before its entry is complete. It then means
  // the previous string plus that string's first byte, so 65 followed by 258 gives 65, 65, 65.
  auto aaa = Decode(Pack({{65, 9}, {258, 9}, {257, 9}}), 3);
  EXPECT_EQ(std::vector<uint8_t>(aaa.begin(), aaa.begin() + 4), (std::vector<uint8_t>{65, 65, 65, 0xEE}));

  // After a clear the very next code is read with 9 bits again.
  auto cleared = Decode(Pack({{66, 9}, {67, 9}, {256, 9}, {68, 9}, {258, 9}, {257, 9}}), 5);
  // The clear also empties the table: 258 stood for 66, 67 before it and stands for 68, 68 after
  // it.
  EXPECT_EQ(std::vector<uint8_t>(cleared.begin(), cleared.begin() + 5), (std::vector<uint8_t>{66, 67, 68, 68, 68}));
}

TEST_F(ResourceTest, RowVariantSkipsTheGap) {
  std::vector<uint8_t> data = {0, 1, 2, 3, 4, 5, 6, 7};
  std::vector<uint16_t> stream = Lzw::Compress(data.data(), data.size());
  std::vector<uint8_t> out(32, 0xEE);
  // Rows of 4 bytes with a gap of 12 start 16 bytes apart, so the second row lands at out[16].
  EwDecompressWithOffset(stream.data(), out.data(), 4, 12);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(out[i], i);
    EXPECT_EQ(out[16 + i], 4 + i);
  }
  EXPECT_EQ(out[4], 0xEE);
}

TEST_F(ResourceTest, EncoderAndDecoderRoundTrip) {
  std::mt19937 random(7);
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
  } cases[] = {{"empty", {}}, {"one byte", {42}}, {"text", {}}, {"noise", {}}, {"runs", {}}};
  for (int i = 0; i < 20000; ++i) cases[2].data.push_back(static_cast<uint8_t>("Channel Volume Menu "[i % 20]));
  for (int i = 0; i < 70000; ++i) cases[3].data.push_back(static_cast<uint8_t>(random()));  // forces clears
  // Runs of 700 equal bytes that cycle through 0, 1, 2 and 3.
  for (int i = 0; i < 50000; ++i) cases[4].data.push_back(static_cast<uint8_t>((i / 700) & 3));
  for (const Case& c : cases) {
    std::vector<uint16_t> block = Lzw::CompressBlock(c.data.data(), c.data.size());
    ASSERT_EQ(EwDecompressedSize(block.data()), c.data.size()) << c.name;
    // The one extra byte is the guard checked below; it also gives the empty case a buffer to
    // point at.
    std::vector<uint8_t> out(c.data.size() + 1, 0xEE);
    // The compressed stream starts after the two words that hold the size.
    EwDecompress(block.data() + 2, out.data());
    EXPECT_TRUE(std::equal(c.data.begin(), c.data.end(), out.begin())) << c.name;
    EXPECT_EQ(out.back(), 0xEE) << c.name;
  }
}

namespace {

// Each entry pairs a language with a value; language 0 is the default that other languages fall
// back to.
const XVariantEntry<int32_t> kNumbers[] = {{1, 10}, {2, 20}, {0, 0}};
const XVariant<int32_t> kAllLanguages = {kNumbers, 3, nullptr};
const XVariantEntry<int32_t> kFrenchOnly[] = {{1, 10}, {0, 0}};
const XVariant<int32_t> kFrenchAndDefault = {kFrenchOnly, 2, nullptr};

const XVariantEntry<int32_t> kStyled[] = {{0, 500}};
const XVariant<int32_t> kStyledRecord = {kStyled, 1, nullptr};
// Maps a style bit to a record of its own; the null record closes the list.
const XStylesVariant<int32_t> kStyles[] = {{0x4, &kStyledRecord}, {0, nullptr}};
const XVariant<int32_t> kWithStyles = {kNumbers, 3, kStyles};

}  // namespace

TEST_F(ResourceTest, VariantChoiceByLanguageAndStyle) {
  struct Case {
    XLangId language;
    XStylesSet styles;
    const XVariant<int32_t>* record;
    // An exact language match in the plain record beats the styled default: language 1 with style
    // 0x4 gives 10, not 500. Style 0x1 matches no styled record, so the plain default 0 is used.
    int32_t expected;
  } cases[] = {
      {1, 0, &kAllLanguages, 10}, {2, 0, &kAllLanguages, 20}, {0, 0, &kAllLanguages, 0},
      {2, 0, &kFrenchAndDefault, 0}, {1, 0x4, &kWithStyles, 10}, {2, 0x4, &kWithStyles, 20},
      {0, 0x4, &kWithStyles, 500}, {0, 0x1, &kWithStyles, 0},
  };
  for (const Case& c : cases) {
    EwSetLanguage(c.language);
    EwSetStyles(c.styles);
    EXPECT_EQ(EwGetVariantOfInt32(c.record), c.expected) << c.language << "/" << c.styles;
  }
  EXPECT_EQ(Ew::GetVariantOf<int32_t>(nullptr), nullptr);
}

TEST_F(ResourceTest, StringVariantFollowsTheLanguage) {
  std::u16string texts[] = {u"Picture", u"Image", u"Imagen"};
  std::vector<std::vector<uint16_t>> blocks;
  std::vector<XVariantEntry<XStringConst>> entries;
  for (uint32_t language = 0; language < 3; ++language) {
    std::vector<uint8_t> bytes;
    auto word = [&](uint16_t w) {
      bytes.push_back(static_cast<uint8_t>(w));
      bytes.push_back(static_cast<uint8_t>(w >> 8));
    };
    // Distance to the next entry in 16-bit words: distance, count, characters and terminator.
    // "Image" gives 5 + 3 = 8.
    word(static_cast<uint16_t>(texts[language].size() + 3));
    word(0);
    for (char16_t c : texts[language]) word(c);
    word(0);
    word(0);
    word(0);
    blocks.push_back(Lzw::CompressBlock(bytes.data(), bytes.size()));
  }
  // The entries hold bare pointers into `blocks`, so `blocks` must outlive the record. Offset 2
  // skips the distance and count words.
  for (uint32_t language = 0; language < 3; ++language)
    entries.push_back({language, XStringConst{blocks[language].data(), 2}});
  XVariant<XStringConst> record = {entries.data(), 3, nullptr};
  for (uint32_t language : {2u, 1u, 0u}) {
    EwSetLanguage(language);
    EXPECT_EQ(std::u16string(EwGetVariantOfString(&record)), texts[language]);
  }
}

TEST_F(ResourceTest, SetContainment) {
  // An empty style set counts as not contained, even in a set with many bits.
  EXPECT_FALSE(EwStylesContains(0xFF, 0));
  EXPECT_TRUE(EwStylesContains(0x6, 0x2));
  // Bit 0x1 is missing from 0x6; sharing 0x2 is not enough, as all bits of the second set are
  // required.
  EXPECT_FALSE(EwSetContains(0x6, 0x3));
  EXPECT_TRUE(EwSetContains(0x7, 0x3));
}

namespace Demo {
int ResourcesBuilt = 0;
class Picture : public XObject {
  EW_CLASS()
  Picture(XObject* link, XHandle data) : XObject(link, data) {
    ++ResourcesBuilt;
    // The data address is the key under which later loads find this object.
    EwRegisterResource(this, reinterpret_cast<XResourceData>(data));
  }
  ~Picture() override { EwDeregisterResource(this); }
};
}  // namespace Demo
EW_DEFINE_CLASS(Demo::Picture, XObject)

namespace {
const uint8_t kPixels[] = {1, 2, 3};
const XVariantEntry<XResourceData> kPictureEntries[] = {{0, kPixels}};
const XVariant<XResourceData> kPicture = {kPictureEntries, 1, nullptr};
}  // namespace

TEST_F(ResourceTest, OneResourceObjectPerDataWhileItLives) {
  Demo::ResourcesBuilt = 0;
  XObject* first = EwLoadResource(&kPicture, &Demo::Picture::EwClass);
  EXPECT_EQ(EwLoadResource(&kPicture, &Demo::Picture::EwClass), first);
  EXPECT_EQ(Demo::ResourcesBuilt, 1);
  EXPECT_EQ(EwLoadResource(nullptr, &Demo::Picture::EwClass), nullptr);
  // Nothing holds the object, so the collection destroys it and its destructor removes the map
  // entry. The next load has to build a new one.
  EwReclaimMemory();
  EXPECT_EQ(Ew::ResourceMapSize(), 0u);
  EwLoadResource(&kPicture, &Demo::Picture::EwClass);
  EXPECT_EQ(Demo::ResourcesBuilt, 2);
}

TEST_F(ResourceTest, ResourceMapHoldsAtMost256Entries) {
  // Only the 257 distinct addresses matter, as keys; the bytes are not read by Picture.
  static uint8_t data[257];
  std::vector<XObject*> objects;
  for (int i = 0; i < 256; ++i) {
    XObject* o = Ew::New<Demo::Picture>(reinterpret_cast<XHandle>(&data[i]));
    objects.push_back(o);
  }
  EXPECT_EQ(PanicText([&] { Ew::New<Demo::Picture>(reinterpret_cast<XHandle>(&data[256])); }),
            "Resource MapList is full");
  EwDeregisterResource(objects[3]);
  EwDeregisterResource(objects[3]);  // no entry: nothing changes
  EXPECT_EQ(Ew::ResourceMapSize(), 255u);
}
