// BMP images in memory and on disk, bare 24-bit rows, blocks, platform
// bitmaps and copies between canvases.
#include "canvas/canvas.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/canvas_picture.h"

namespace {

typedef std::vector<uint8_t> Bytes;

// Low byte first, as BMP stores its numbers: 0x0102 becomes 02 01.
void Put16(Bytes& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}

void Put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    b.push_back(uint8_t(v >> (8 * i)));
  }
}

// The header fields that the malformed files below change.
struct BmpFields {
  char signature[2] = {'B', 'M'};
  // 54 bytes of headers and two rows of 8 bytes, 6 of colour and 2 of padding, make 70.
  uint32_t fileSize = 70;
  uint32_t offset = 54;
  // Unsigned, so that a test can store a negative size by its bit pattern, such as uint32_t(-2).
  uint32_t width = 2;
  uint32_t height = 2;
  uint16_t bitCount = 24;
};

// The rows follow the 54 header bytes directly, whatever f.offset and f.fileSize say. A test that
// moves the offset must therefore supply any filler bytes itself, and contradictory headers can be
// built on purpose.
Bytes BmpImage(const BmpFields& f, const Bytes& rows) {
  Bytes b;
  b.push_back(uint8_t(f.signature[0]));  // signature
  b.push_back(uint8_t(f.signature[1]));
  Put32(b, f.fileSize);  // file size
  Put16(b, 0);           // reserved
  Put16(b, 0);           // reserved
  Put32(b, f.offset);    // offset of the pixel rows
  Put32(b, 40);          // info header size
  Put32(b, f.width);     // width
  Put32(b, f.height);    // height, positive for bottom-up rows
  Put16(b, 1);           // planes
  Put16(b, f.bitCount);  // bits per pixel
  Put32(b, 0);           // compression: BI_RGB
  Put32(b, 0);           // image size
  Put32(b, 0);           // horizontal resolution
  Put32(b, 0);           // vertical resolution
  Put32(b, 0);           // colours used
  Put32(b, 0);           // important colours
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

// The rows of a 2 x 2 picture, bottom row first, stride 8.
const Bytes kRows2x2 = {
    0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0, 0,  // bottom row: memory row 1
    0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0, 0,  // top row: memory row 0
};
// Sketches run from the top row down, the reverse of the file rows above: "ab" is the second row
// of kRows2x2.
const Sketch kPicture2x2 = {"ab", "cd"};
// A pixel is stored blue, green, red, so the bytes 07 08 09 of the top left pixel read as
// 0x00090807.
const Legend kLegend2x2 = {
    {'a', 0x00090807}, {'b', 0x000C0B0A}, {'c', 0x00030201}, {'d', 0x00060504}};

// The running test's name is part of the path, so that tests do not overwrite each other's files.
// Call it only inside a test: GoogleTest has no current test info elsewhere, and the pointer would
// be null.
std::string TempPath(const std::string& name) {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  return testing::TempDir() + "canvas_" + test->name() + "_" + name;
}

// The stream is closed on return, so the whole file is on disk before a loader opens it.
void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that cannot be opened gives an empty vector, which then fails the comparison with the
// expected image.
Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A canvas with a picture of its own, to show that a refusal leaves it.
void MakeWitness(CCanvas& canvas) {
  // A failed ASSERT leaves only this helper, not the test that called it; the test goes on with
  // the failure recorded.
  ASSERT_TRUE(canvas.Create(3, 2, 0));
  FillDistinct(canvas);
}

TEST(CCanvasBitmapTest, SaveWritesTheHeaderAndBottomUpPaddedRows) {
  const std::string path = TempPath("out.bmp");
  CCanvas canvas;
  ASSERT_TRUE(canvas.Create(1, 1, 0xFF112233));
  WriteBytes(path, Bytes(200, 0xEE));  // an existing longer file is truncated
  ASSERT_TRUE(canvas.SaveFile(path.c_str()));
  BmpFields one;
  // One pixel takes 3 bytes, padded to a row of 4: 54 + 4 = 58.
  one.fileSize = 58;
  one.width = 1;
  one.height = 1;
  // The raw pixel 0xFF112233 is written as 33 22 11. The last byte is padding and must be 0, not
  // the pixel's fourth byte 0xFF.
  EXPECT_EQ(ReadBytes(path), BmpImage(one, {0x33, 0x22, 0x11, 0}));

  ASSERT_TRUE(canvas.Create(2, 2, 0));
  // These four pixels are the picture of kRows2x2. Two of them carry a fourth byte, 0xAA and 0xBB,
  // which must not reach the file.
  canvas.SetRawPixel(0, 0, 0xAA090807);
  canvas.SetRawPixel(1, 0, 0x000C0B0A);
  canvas.SetRawPixel(0, 1, 0x00030201);
  canvas.SetRawPixel(1, 1, 0xBB060504);
  ASSERT_TRUE(canvas.SaveFile(path.c_str()));
  EXPECT_EQ(ReadBytes(path), BmpImage(BmpFields(), kRows2x2));
}

TEST(CCanvasBitmapTest, SavedFileLoadsBackWithTheSameColours) {
  const std::string path = TempPath("round.bmp");
  CCanvas original;
  ASSERT_TRUE(original.Create(5, 3, 0));  // 15 bytes a row, padded to 16
  FillDistinct(original, 0x5A000000);
  ASSERT_TRUE(original.SaveFile(path.c_str()));
  // The size proves the padding: 54 + 3 rows of 16 is 102 bytes, where unpadded rows would give
  // 99.
  EXPECT_EQ(ReadBytes(path).size(), 54u + 16 * 3);

  CCanvas copy;
  ASSERT_TRUE(copy.LoadFile(path.c_str()));
  ASSERT_EQ(copy.GetWidth(), 5);
  ASSERT_EQ(copy.GetHeight(), 3);
  for (int r = 0; r < 3; ++r) {
    for (int x = 0; x < 5; ++x) {
      SCOPED_TRACE(testing::Message() << "(" << x << ", " << r << ")");
      // The copy's raw pixel is compared with the original's colour, not its raw pixel, because
      // the file carries three bytes a pixel and the fourth is lost on the way.
      EXPECT_EQ(copy.GetRawPixel(x, r), original.GetColor(x, r));
    }
  }
}

// A derived canvas that replaces two pixel operations: saving must read
// through its red channel and loading must write through its SetColor.
class CTintedCanvas : public CCanvas {
 public:
  // A constant that the test's pixels do not contain, so a saver that read the pixel memory
  // directly would be noticed.
  uint8_t GetRed(int, int) const override { return 0xEE; }
  // Sets a bit in the low byte, so that 0x090807 arrives as 0x090847, and counts the call. Both
  // marks show whether a loader came through here.
  bool SetColor(int x, int y, Color c) override {
    ++m_nColorWrites;
    return CCanvas::SetColor(x, y, c | 0x000040);
  }
  int m_nColorWrites = 0;
};

TEST(CCanvasBitmapTest, DerivedCanvasSavesAndLoadsThroughItsPixelOperations) {
  const std::string path = TempPath("tinted.bmp");
  CTintedCanvas canvas;
  ASSERT_TRUE(canvas.Create(2, 2, 0));
  canvas.SetRawPixel(0, 0, 0xAA090807);
  canvas.SetRawPixel(1, 0, 0x000C0B0A);
  canvas.SetRawPixel(0, 1, 0x00030201);
  canvas.SetRawPixel(1, 1, 0xBB060504);
  ASSERT_TRUE(canvas.SaveFile(path.c_str()));
  Bytes tinted = kRows2x2;
  // Red is the third byte of each pixel: 2 and 5 in the bottom row, 10 and 13 in the top row,
  // which starts at byte 8.
  for (size_t red : {2, 5, 10, 13}) {
    tinted[red] = 0xEE;
  }
  EXPECT_EQ(ReadBytes(path), BmpImage(BmpFields(), tinted));

  // Create and SaveFile have run on this canvas already; the reset makes the count cover LoadFile
  // alone.
  canvas.m_nColorWrites = 0;
  WriteBytes(path, BmpImage(BmpFields(), kRows2x2));
  ASSERT_TRUE(canvas.LoadFile(path.c_str()));
  // One call for each of the 2 x 2 pixels; the padding bytes must not cause more.
  EXPECT_EQ(canvas.m_nColorWrites, 4);
  EXPECT_TRUE(
      ShowsPicture(canvas, kPicture2x2,
                   {{'a', 0x00090847}, {'b', 0x000C0B4A}, {'c', 0x00030241}, {'d', 0x00060544}}));
}

// A plain canvas places blocks straight into its pixel memory; a derived one
// goes pixel by pixel through SetColor. Both must set the same pixels, for
// every block width (the fast path takes pixels four at a time) and every
// clipping at the edges.
TEST(CCanvasBitmapTest, BlocksLandAlikeThroughMemoryAndThroughSetColor) {
  // The override changes no colour. It only makes the class one that replaces SetColor, which is
  // what sends a block the slow way.
  class CPixelByPixelCanvas : public CCanvas {
   public:
    bool SetColor(int x, int y, Color c) override { return CCanvas::SetColor(x, y, c); }
  };
  // A fixed seed makes a failure repeatable. The bytes are taken from bit 16 upwards because the
  // lowest bits of such a generator repeat after very few steps.
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int w = 1; w <= 11; ++w) {
    for (int h : {1, 3}) {
      for (int x0 : {-5, -1, 0, 2, 7}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h << " at x " << x0);
        // Rounds a row up to a multiple of 4 bytes: a width of 5 needs 15 and gets 16, a width of
        // 4 needs 12 and gets 12.
        Bytes rows(size_t((3 * w + 3) / 4 * 4) * h);
        for (uint8_t& b : rows) b = uint8_t(next() >> 16);
        CCanvas plain;
        CPixelByPixelCanvas derived;
        ASSERT_TRUE(plain.Create(9, 4, 0x11223344));
        ASSERT_TRUE(derived.Create(9, 4, 0x11223344));
        // At least one column must fall on the 9 wide canvas. At x -5 a block 5 wide ends just
        // before column 0 and is refused, while one 6 wide puts down its last column.
        const bool inside = x0 + w > 0 && x0 < 9;
        EXPECT_EQ(plain.PutBlock24(x0, 1, w, h, rows.data()), inside);
        EXPECT_EQ(derived.PutBlock24(x0, 1, w, h, rows.data()), inside);
        for (int r = 0; r < 4; ++r) {
          for (int x = 0; x < 9; ++x) {
            // Raw values are compared so that the fourth byte counts too, and so that pixels
            // outside the block are seen to keep 0x11223344 on both canvases.
            ASSERT_EQ(plain.GetRawPixel(x, r), derived.GetRawPixel(x, r)) << x << ", " << r;
          }
        }
      }
    }
  }
}

TEST(CCanvasBitmapTest, SaveRefusesWithoutAPathOrAPlace) {
  CCanvas canvas;
  EXPECT_FALSE(canvas.SaveFile(nullptr));
  // The folder does not exist, and saving is expected to fail instead of creating it.
  EXPECT_FALSE(canvas.SaveFile(TempPath("no/such/folder/x.bmp").c_str()));
}

TEST(CCanvasBitmapTest, ImageLoadsWhateverItsUnexaminedFieldsHold) {
  struct Case {
    const char* name;
    BmpFields fields;
    Bytes rows;
  };
  BmpFields noSignature;
  noSignature.signature[0] = 'X';
  noSignature.signature[1] = 'Y';
  BmpFields wrongSize;
  wrongSize.fileSize = 12345;
  BmpFields gap;
  // The rows start at 58, after four filler bytes of 0xEE. A loader that assumed 54 would take the
  // filler for pixels and shift the picture.
  gap.offset = 58;
  Bytes gapRows = {0xEE, 0xEE, 0xEE, 0xEE};
  gapRows.insert(gapRows.end(), kRows2x2.begin(), kRows2x2.end());
  const Case cases[] = {
      {"plain", BmpFields(), kRows2x2},
      {"another signature", noSignature, kRows2x2},
      {"a wrong file size", wrongSize, kRows2x2},
      {"rows after a gap", gap, gapRows},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same bytes go through both loaders, from memory and from a file. The one from memory
    // receives no length, so it has only the headers to go by.
    const Bytes image = BmpImage(c.fields, c.rows);
    CCanvas canvas;
    EXPECT_TRUE(canvas.LoadBmpImage(image.data(), FORMAT_BMP_IMAGE));
    EXPECT_TRUE(ShowsPicture(canvas, kPicture2x2, kLegend2x2));
    const std::string path = TempPath("image.bmp");
    WriteBytes(path, image);
    CCanvas fromFile;
    EXPECT_TRUE(fromFile.LoadFile(path.c_str()));
    EXPECT_TRUE(ShowsPicture(fromFile, kPicture2x2, kLegend2x2));
  }
}

TEST(CCanvasBitmapTest, ImageLoaderRefusesOtherFormatsAndLeavesTheCanvas) {
  struct Case {
    const char* name;
    BmpFields fields;
    int format;
  };
  BmpFields bits32;
  bits32.bitCount = 32;
  BmpFields topDown;
  // A negative height is how BMP marks rows stored from the top down.
  topDown.height = uint32_t(-2);
  BmpFields bothNegative;  // a positive area that no surface can have
  bothNegative.width = uint32_t(-2);
  bothNegative.height = uint32_t(-2);
  BmpFields noWidth;
  noWidth.width = 0;
  BmpFields huge;  // more memory than any machine has
  huge.width = INT32_MAX;
  huge.height = INT32_MAX;
  BmpFields before;  // an offset that points before the image
  before.offset = uint32_t(-16);
  const Case cases[] = {
      {"the raw rows format code", BmpFields(), FORMAT_RAW_BGR24},
      {"32 bits per pixel", bits32, FORMAT_BMP_IMAGE},
      {"top-down rows", topDown, FORMAT_BMP_IMAGE},
      {"negative width and height", bothNegative, FORMAT_BMP_IMAGE},
      {"zero width", noWidth, FORMAT_BMP_IMAGE},
      {"a surface too large to make", huge, FORMAT_BMP_IMAGE},
      {"a negative offset", before, FORMAT_BMP_IMAGE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes image = BmpImage(c.fields, kRows2x2);
    CCanvas canvas;
    MakeWitness(canvas);
    // The handle is kept as well as the pixels: an unchanged handle shows that the canvas still
    // has its own surface, and not a new one with an equal picture.
    const HBITMAP bitmap = canvas.GetBitmap();
    const std::vector<uint32_t> pixels = AllPixels(canvas);
    EXPECT_FALSE(canvas.LoadBmpImage(image.data(), c.format));
    EXPECT_EQ(canvas.GetWidth(), 3);
    EXPECT_EQ(canvas.GetBitmap(), bitmap);
    EXPECT_EQ(AllPixels(canvas), pixels);
  }
  CCanvas canvas;
  EXPECT_FALSE(canvas.LoadBmpImage(nullptr, FORMAT_BMP_IMAGE));
}

TEST(CCanvasBitmapTest, FileLoaderRefusesFilesThatDoNotHoldTheirPicture) {
  struct Case {
    const char* name;
    Bytes file;
  };
  // The valid image of 70 bytes from which the shortened files are cut.
  const Bytes whole = BmpImage(BmpFields(), kRows2x2);
  BmpFields farOffset;
  farOffset.offset = 1000;
  BmpFields lateOffset;  // rows that start inside but end beyond the file
  // The 16 bytes of rows would end at 58 + 16 = 74, four past the end of the 70 byte file.
  lateOffset.offset = 58;
  BmpFields negativeOffset;
  // Read as a signed number this is the lowest 32-bit value, so a check against the file's end
  // alone would let it pass.
  negativeOffset.offset = 0x80000000;
  BmpFields overflow;  // width x height x 4 bytes, beyond any machine
  overflow.width = INT32_MAX;
  overflow.height = INT32_MAX;
  BmpFields tall;  // a modest surface whose rows the file lacks
  // At 8 bytes a row the picture needs 8 MiB of rows, while the file holds 16 bytes. The surface
  // itself could be made, so only a comparison with the file's size can refuse it.
  tall.height = 1 << 20;
  BmpFields bothNegative;
  bothNegative.width = uint32_t(-2);
  bothNegative.height = uint32_t(-2);
  const Case cases[] = {
      {"an empty file", {}},
      {"headers cut short", Bytes(whole.begin(), whole.begin() + 53)},
      {"headers and no rows", Bytes(whole.begin(), whole.begin() + 54)},
      {"the last row one byte short", Bytes(whole.begin(), whole.end() - 1)},
      {"an offset past the end", BmpImage(farOffset, kRows2x2)},
      {"rows running past the end", BmpImage(lateOffset, kRows2x2)},
      {"a negative offset", BmpImage(negativeOffset, kRows2x2)},
      {"an area whose bytes overflow", BmpImage(overflow, kRows2x2)},
      {"more rows than the file holds", BmpImage(tall, kRows2x2)},
      {"negative width and height", BmpImage(bothNegative, kRows2x2)},
  };
  // The cuts sit on the boundaries: 53 bytes are one short of the headers, 54 are the headers
  // alone, and 69 lack just the final padding byte, so even padding has to be present.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = TempPath("bad.bmp");
    WriteBytes(path, c.file);
    CCanvas canvas;
    MakeWitness(canvas);
    const std::vector<uint32_t> pixels = AllPixels(canvas);
    EXPECT_FALSE(canvas.LoadFile(path.c_str()));
    EXPECT_EQ(canvas.GetWidth(), 3);
    EXPECT_EQ(canvas.GetHeight(), 2);
    EXPECT_EQ(AllPixels(canvas), pixels);
  }
  CCanvas canvas;
  MakeWitness(canvas);
  const std::vector<uint32_t> pixels = AllPixels(canvas);
  EXPECT_FALSE(canvas.LoadFile(nullptr));
  EXPECT_FALSE(canvas.LoadFile(TempPath("missing.bmp").c_str()));
  // What is no regular file is refused at once: a FIFO without a writer
  // would block the open, a device the read.
  const std::string fifo = TempPath("fifo.bmp");
  // A FIFO left by an interrupted run would make mkfifo fail, since it does not replace an
  // existing name.
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(canvas.LoadFile(fifo.c_str()));
  std::remove(fifo.c_str());
  EXPECT_FALSE(canvas.LoadFile("/dev/zero"));
  EXPECT_EQ(AllPixels(canvas), pixels);
}

// A 3 x 3 block, bottom row first, stride 12: pixel (j, i) of the block
// (i = 0 its top row) has red 0x10 * i + j, green 0x80 and blue 0x01.
Bytes Block3x3() {
  Bytes rows;
  // Counts down so that the bottom row of the block comes first, as PutBlock24 expects it.
  for (int i = 2; i >= 0; --i) {
    for (int j = 0; j < 3; ++j) {
      rows.push_back(0x01);
      rows.push_back(0x80);
      rows.push_back(uint8_t(0x10 * i + j));
    }
    // Three pixels take 9 bytes; three more complete the stride of 12.
    rows.insert(rows.end(), 3, 0);
  }
  return rows;
}

// The raw pixel that block pixel (j, i) must become, with a fourth byte of 0: (1, 2) has red 0x21
// and gives 0x00218001. It has to agree with Block3x3.
uint32_t BlockPixel(int j, int i) { return uint32_t(0x10 * i + j) << 16 | 0x8001; }

TEST(CCanvasBitmapTest, BlockLandsAtItsPointAndIsClippedPixelByPixel) {
  const Bytes block = Block3x3();
  CCanvas canvas;
  ASSERT_TRUE(canvas.Create(4, 4, 0xEE000000));
  // The block's first column and its top row fall outside, so block pixel (1, 1) lands on canvas
  // pixel (0, 0) and only a 2 x 2 corner is painted.
  EXPECT_TRUE(canvas.PutBlock24(-1, -1, 3, 3, block.data()));
  for (int r = 0; r < 4; ++r) {
    for (int x = 0; x < 4; ++x) {
      SCOPED_TRACE(testing::Message() << "(" << x << ", " << r << ")");
      EXPECT_EQ(canvas.GetRawPixel(x, r), x < 2 && r < 2 ? BlockPixel(x + 1, r + 1) : 0xEE000000);
    }
  }
  ASSERT_TRUE(canvas.Create(4, 4, 0xEE000000));
  // Here the right edge cuts: columns 2 and 3 take the block's first two, its third is dropped,
  // and all three rows fit in rows 1 to 3.
  EXPECT_TRUE(canvas.PutBlock24(2, 1, 3, 3, block.data()));
  EXPECT_EQ(canvas.GetRawPixel(2, 1), BlockPixel(0, 0));
  EXPECT_EQ(canvas.GetRawPixel(3, 3), BlockPixel(1, 2));
  EXPECT_EQ(canvas.GetRawPixel(1, 1), 0xEE000000u);
}

TEST(CCanvasBitmapTest, BlockBesideTheSurfaceOrOfNoAreaIsRefused) {
  const Bytes block = Block3x3();
  struct Case {
    const char* name;
    int x, y, width, height;
    bool result;
  };
  const Case cases[] = {
      {"right of the surface", 8, 0, 3, 3, false},
      {"below the surface", 0, 6, 3, 3, false},
      {"left of the surface", -3, 0, 3, 3, false},
      {"above the surface", 0, -3, 3, 3, false},
      {"no width", 0, 0, 0, 3, false},
      {"negative width only", 0, 0, -2, 3, false},
      {"negative width and height", 5, 5, -2, -2, true},
      {"far left, where x + width must not wrap", INT32_MIN, 0, 3, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCanvas canvas;
    ASSERT_TRUE(canvas.Create(8, 6, 0xEE000000));
    EXPECT_EQ(canvas.PutBlock24(c.x, c.y, c.width, c.height, block.data()), c.result);
    // All 8 x 6 = 48 pixels must be untouched in every case, including the one with both sizes
    // negative, which is answered with true.
    EXPECT_EQ(AllPixels(canvas), std::vector<uint32_t>(48, 0xEE000000u));
  }
  CCanvas canvas;
  EXPECT_FALSE(canvas.PutBlock24(0, 0, 3, 3, nullptr));
}

TEST(CCanvasBitmapTest, RawRowsReplaceColoursAndKeepSizeAndFourthBytes) {
  // 3 x 2, stride 12, bottom row first.
  const Bytes rows = {
      0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0xEE, 0xEE, 0xEE,
      0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0xEE, 0xEE, 0xEE,
  };
  CCanvas canvas;
  ASSERT_TRUE(canvas.Create(3, 2, 0x7F000000));
  // One pixel gets another fourth byte than the rest. It must keep 0x00 while the others keep
  // 0x7F, which shows that the byte is preserved and not written as a constant.
  canvas.SetRawPixel(2, 1, 0x00FFFFFF);
  const HBITMAP bitmap = canvas.GetBitmap();
  // The refusals come first, while the canvas still holds its original colours, so that the check
  // after them can see a stray write.
  EXPECT_FALSE(canvas.LoadRawPixels(rows.data(), FORMAT_BMP_IMAGE));
  EXPECT_FALSE(canvas.LoadRawPixels(nullptr, FORMAT_RAW_BGR24));
  EXPECT_EQ(canvas.GetRawPixel(0, 0), 0x7F000000u);
  EXPECT_TRUE(canvas.LoadRawPixels(rows.data(), FORMAT_RAW_BGR24));
  // The same handle as before: the colours are replaced within the existing surface.
  EXPECT_EQ(canvas.GetBitmap(), bitmap);
  // The second stored row is the top one, so 'a' is 11 12 13 under its old fourth byte:
  // 0x7F131211. The 0xEE bytes are padding and must appear nowhere.
  EXPECT_TRUE(ShowsPicture(canvas, {"abc", "def"},
                           {{'a', 0x7F131211},
                            {'b', 0x7F161514},
                            {'c', 0x7F191817},
                            {'d', 0x7F030201},
                            {'e', 0x7F060504},
                            {'f', 0x00090807}}));
}

TEST(CCanvasBitmapTest, PlatformBitmapLoadsWithItsSizeAndColours) {
  CCanvas source;
  ASSERT_TRUE(source.Create(3, 2, 0));
  FillDistinct(source, 0);
  CCanvas canvas;
  EXPECT_TRUE(canvas.LoadFromBitmap(source.GetBitmap()));
  ASSERT_EQ(canvas.GetWidth(), 3);
  ASSERT_EQ(canvas.GetHeight(), 2);
  for (int r = 0; r < 2; ++r) {
    for (int x = 0; x < 3; ++x) {
      SCOPED_TRACE(testing::Message() << "(" << x << ", " << r << ")");
      EXPECT_EQ(canvas.GetColor(x, r), source.GetColor(x, r));
    }
  }
  // Loading a canvas from its own bitmap keeps its picture.
  const std::vector<uint32_t> pixels = AllPixels(canvas);
  // Source and target are one surface here, so a loader that released its old bitmap before
  // reading the new one would lose the picture.
  EXPECT_TRUE(canvas.LoadFromBitmap(canvas.GetBitmap()));
  EXPECT_EQ(AllPixels(canvas), pixels);
}

TEST(CCanvasBitmapTest, PlatformBitmapThatCannotBeDescribedIsRefused) {
  HBITMAP stale = nullptr;
  {
    CCanvas gone;
    // The handle is taken from a canvas that is destroyed at the end of this block, so afterwards
    // it names a bitmap that is gone.
    stale = gone.GetBitmap();
  }
  CCanvas canvas;
  MakeWitness(canvas);
  const std::vector<uint32_t> pixels = AllPixels(canvas);
  EXPECT_FALSE(canvas.LoadFromBitmap(nullptr));
  EXPECT_FALSE(canvas.LoadFromBitmap(stale));
  EXPECT_EQ(canvas.GetWidth(), 3);
  EXPECT_EQ(AllPixels(canvas), pixels);
}

TEST(CCanvasBitmapTest, CopyTakesPixelsKeyBackgroundAndCreatedFlag) {
  CCanvas other;
  ASSERT_TRUE(other.Create(3, 2, 0));
  FillDistinct(other);
  other.SetKeyColor(0x00020304);
  other.SetBackColor(0x00123456);

  CCanvas canvas;
  EXPECT_FALSE(canvas.CopyFrom(nullptr));
  // 128 is the width of a canvas on which Create was never called; the refused copy must leave it
  // so.
  EXPECT_EQ(canvas.GetWidth(), 128);
  EXPECT_TRUE(canvas.CopyFrom(&other));
  EXPECT_EQ(canvas.GetWidth(), 3);
  EXPECT_EQ(canvas.GetHeight(), 2);
  EXPECT_EQ(AllPixels(canvas), AllPixels(other));
  EXPECT_EQ(canvas.GetKeyColor(), 0x00020304);
  // Create was never called on this canvas, so the flag can only have come with the copy.
  EXPECT_TRUE(canvas.IsCreated());
  // Painting shows that the background colour was copied too. It wipes the picture, so it has to
  // follow the pixel comparison.
  EXPECT_NE(canvas.Clear(), 0);
  EXPECT_EQ(AllPixels(canvas), std::vector<uint32_t>(6, 0x00123456u));
  // The copy is its own: the original kept its picture.
  EXPECT_EQ(other.GetRawPixel(0, 0), 0xAB000000u);

  const std::vector<uint32_t> pixels = AllPixels(other);
  // Copying a canvas onto itself succeeds and changes nothing. Were the target's surface released
  // before the source is read, the pixels would be lost.
  EXPECT_TRUE(other.CopyFrom(&other));
  EXPECT_EQ(AllPixels(other), pixels);
  EXPECT_EQ(other.GetKeyColor(), 0x00020304);
}

}  // namespace
