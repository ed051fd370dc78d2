// The compact image string, the image cache and the icon lists.
#include <atomic>

#include <gtest/gtest.h>

#include "platform/draw/image_cache.h"
#include "platform/codecs/resource_images.h"
#include "platform/draw/image_list.h"
#include "platform/draw/image_string.h"

namespace quibo {
namespace {

// Builds a 5 x 3 picture whose pixels differ in red, green and alpha, with a hot spot and dots
// set, so a round trip that loses any of these fails the equality check.
Image Sample() {
  ImageBuffer b(5, 3);
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < 5; x++)
      b[y][x] = RGBA{std::uint8_t(x * 50), std::uint8_t(y * 80), 7, std::uint8_t(x * 60)};
  b.SetHotSpot(Point(-2, 1));
  b.SetDots(Size(50, 30));
  return Image(std::move(b));
}

TEST(ImageString, RoundTripAndHeader) {
  // A stored image starts with byte 1; the test below that sets it to 9 expects the load to be
  // refused.
  Image img = Sample();
  String s = StoreImageAsString(img);
  EXPECT_EQ(s[0], 1);
  EXPECT_EQ(GetImageStringSize(s), Size(5, 3));
  EXPECT_EQ(GetImageStringDots(s), Size(50, 30));
  EXPECT_EQ(LoadImageFromString(s), img);
  EXPECT_EQ(StoreImageAsString(Image()), "");
  EXPECT_EQ(GetImageStringSize("123456789012"), Size()); // 12 bytes: empty
}

TEST(ImageString, DamagedStringsGiveEmptyImages) {
  String s = StoreImageAsString(Sample());
  // Every proper prefix, from the empty string to one byte short, must load as an empty image,
  // never a partial one.
  for (std::size_t n = 0; n < s.size(); n++)
    EXPECT_TRUE(LoadImageFromString(s.substr(0, n)).IsEmpty()) << n;
  String big = s;
  big[1] = big[2] = big[3] = big[4] = char(0xFF); // 65535 x 65535: over the limits
  EXPECT_TRUE(LoadImageFromString(big).IsEmpty());
  String wrong = s;
  // Byte 1 is the low byte of the width: 6 x 3 asks for 18 pixels where 15 are stored.
  wrong[1] = 6; // the pixels no longer fill the size exactly
  EXPECT_TRUE(LoadImageFromString(wrong).IsEmpty());
  String kind = s;
  kind[0] = 9;
  EXPECT_TRUE(LoadImageFromString(kind).IsEmpty());
  String lie = s; // 10000 x 10000 from a few bytes: refused before anything is allocated
  // Width sits in bytes 1 and 2 and height in bytes 3 and 4, low byte first: 0x2710 is 10000 for
  // each.
  lie[1] = lie[3] = char(0x10);
  lie[2] = lie[4] = char(0x27);
  EXPECT_EQ(GetImageStringSize(lie), Size(10000, 10000));
  EXPECT_TRUE(LoadImageFromString(lie).IsEmpty());
}

TEST(ImageString, HighlyCompressiblePicturesStillLoad) {
  // 2000 x 2000 is within the size limits and one colour throughout, so the string is short for
  // its pixels; the load must still give back the same image.
  ImageBuffer b(Size(2000, 2000));
  for (int y = 0; y < 2000; y++)
    for (int x = 0; x < 2000; x++)
      b[y][x] = RGBA{255, 255, 255, 255};
  Image white(std::move(b));
  EXPECT_EQ(LoadImageFromString(StoreImageAsString(white)), white);
}

// Counts each call to Make through a shared counter, so a test can tell a cache hit from a new
// build; the counter is held by reference and must outlive the maker.
class CountingMaker : public ImageMaker {
 public:
  CountingMaker(int key, std::atomic<int>& made, Size size = Size(4, 4))
      : key_(key), made_(made), size_(size) {}
  String Key() const override { return std::to_string(key_); }
  Image Make() const override {
    made_++;
    return CreateImage(size_, Color(key_, 0, 0));
  }

 private:
  int key_;
  std::atomic<int>& made_;
  Size size_;
};

TEST(ImageCache, MakesOnceAndStaysBounded) {
  // The cache is shared by the whole process, so each test clears it first.
  ClearImageCache();
  std::atomic<int> made{0};
  Image a = MakeImage(CountingMaker(1, made));
  Image b = MakeImage(CountingMaker(1, made));
  EXPECT_EQ(made, 1);
  EXPECT_EQ(a, b);
  MakeImage(CountingMaker(2, made));
  EXPECT_EQ(made, 2);
  EXPECT_EQ(GetImageCacheCount(), 2);

  // 100 x 100 images are 40000 bytes; a limit of 200000 keeps four of them.
  SetImageCacheLimit(200000);
  // Keys 100 to 119 go in oldest first; with room for four, only 116 to 119 stay, and keys 1 and 2
  // are pushed out too.
  for (int i = 0; i < 20; i++)
    MakeImage(CountingMaker(100 + i, made, Size(100, 100)));
  EXPECT_LE(GetImageCacheBytes(), 200000);
  EXPECT_EQ(GetImageCacheCount(), 4);
  int before = made;
  MakeImage(CountingMaker(119, made, Size(100, 100))); // recent: kept
  EXPECT_EQ(made, before);
  MakeImage(CountingMaker(100, made, Size(100, 100))); // old: made again
  EXPECT_EQ(made, before + 1);
  // Too big to keep: made every time.
  MakeImage(CountingMaker(7, made, Size(200, 200)));
  MakeImage(CountingMaker(7, made, Size(200, 200)));
  // One build for key 100 and two for key 7 give before + 3.
  EXPECT_EQ(made, before + 3);
  // Sets the limit to 64 MiB so later tests have room.
  SetImageCacheLimit(std::int64_t(64) << 20);
  ClearImageCache();
  EXPECT_EQ(GetImageCacheCount(), 0);
}

// A maker of another class under the same key, and keys longer than a short string.
class OtherCountingMaker : public CountingMaker {
 public:
  using CountingMaker::CountingMaker;
};

// Keys are 5000 copies of one character, so the cache must match whole long keys.
class LongKeyMaker : public ImageMaker {
 public:
  LongKeyMaker(char c, std::atomic<int>& made) : c_(c), made_(made) {}
  String Key() const override { return String(5000, c_); }
  Image Make() const override {
    made_++;
    return CreateImage(Size(100, 100), Color(c_, 0, 0));
  }

 private:
  char c_;
  std::atomic<int>& made_;
};

TEST(ImageCache, EntriesAreKeptByMakerClassAndWholeKey) {
  ClearImageCache();
  std::atomic<int> made{0}, other{0};
  Image a = MakeImage(CountingMaker(3, made));
  // Same key "3" as the line above but another maker class: a separate entry, a separate build and
  // its own serial id.
  Image b = MakeImage(OtherCountingMaker(3, other));
  EXPECT_EQ(made, 1);
  EXPECT_EQ(other, 1);
  EXPECT_NE(a.GetSerialId(), b.GetSerialId());
  EXPECT_EQ(MakeImage(OtherCountingMaker(3, other)).GetSerialId(), b.GetSerialId());
  EXPECT_EQ(other, 1);

  // Long keys stay found after others come and go around them, and one evicted is
  // made again while those kept are not.
  SetImageCacheLimit(200000); // four 100 x 100 images
  std::atomic<int> long_made{0};
  for (char c : {'a', 'b', 'c', 'd', 'e', 'f'})
    MakeImage(LongKeyMaker(c, long_made));
  EXPECT_EQ(long_made, 6);
  // After 'a' to 'f', only 'c' to 'f' are kept; touching them in reverse leaves 'f' the least
  // recent, and nothing is built.
  for (char c : {'f', 'e', 'd', 'c'})
    MakeImage(LongKeyMaker(c, long_made));
  EXPECT_EQ(long_made, 6);
  // 'a' was pushed out, so it is built again; the count stays at four.
  MakeImage(LongKeyMaker('a', long_made));
  EXPECT_EQ(long_made, 7);
  EXPECT_EQ(GetImageCacheCount(), 4);
  SetImageCacheLimit(std::int64_t(64) << 20);
  ClearImageCache();
}

TEST(ImageList, RegisteredListsAreBuiltOnFirstUse) {
  // Static so the builder, which captures nothing, can count its runs.
  static std::atomic<int> built{0};
  RegisterImageList("TestList", [] {
    built++;
    ImageList l;
    l.Add("Red", CreateImage(Size(2, 2), Color(255, 0, 0)));
    l.Add("Green", CreateImage(Size(3, 1), Color(0, 255, 0)));
    return l;
  });
  // A second builder under the same name is ignored, and neither runs until an image is asked for.
  RegisterImageList("TestList", [] { return ImageList(); }); // the first one stays
  EXPECT_EQ(built, 0);
  EXPECT_EQ(FindImlImage("TestList:Green").GetSize(), Size(3, 1));
  EXPECT_EQ(FindImlImage("TestList:Red").GetPixel(1, 1), (RGBA{255, 0, 0, 255}));
  EXPECT_EQ(built, 1);
  // Names take the form "list:image"; an unknown image, a missing image part, an unknown list or
  // empty parts all give an empty image.
  EXPECT_TRUE(FindImlImage("TestList:Blue").IsEmpty());
  EXPECT_TRUE(FindImlImage("TestList").IsEmpty());
  EXPECT_TRUE(FindImlImage("Nope:Red").IsEmpty());
  EXPECT_TRUE(FindImlImage(":").IsEmpty());
  // Indices follow Add order: Red is 0, Green is 1; an index past the end gives an empty image.
  EXPECT_EQ(GetImageList("TestList")->GetName(1), "Green");
  EXPECT_EQ(GetImageList("TestList")->Find("Red"), 0);
  EXPECT_TRUE(GetImageList("TestList")->Get(5).IsEmpty());
  EXPECT_EQ(built, 1);
}

TEST(ImageList, LoadedFromEmbeddedResources) {
  RegisterImageList("TestIcons", [] { return LoadImageListFromResource("/org/quibo/test/icons"); });
  const ImageList* l = GetImageList("TestIcons");
  ASSERT_TRUE(l);
  EXPECT_EQ(l->GetCount(), 2); // the file that is not a picture is left out
  EXPECT_EQ(l->GetName(0), "Bar");
  EXPECT_EQ(FindImlImage("TestIcons:Dot").GetSize(), Size(3, 3));
  EXPECT_EQ(FindImlImage("TestIcons:Bar").GetPixel(4, 0), (RGBA{0, 0, 255, 255}));
  // A folder that does not exist gives an empty list rather than a failure.
  EXPECT_EQ(LoadImageListFromResource("/no/such/folder").GetCount(), 0);
}

} // namespace
} // namespace quibo
