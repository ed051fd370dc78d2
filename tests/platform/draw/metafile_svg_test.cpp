// Metafiles are converted by the helper program, beside a thread that must not wait: the
// GUI thread gets a stand-in at once and is told when the picture is ready.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/core/process.h"
#include "platform/draw/image_cache.h"
#include "platform/codecs/image_codecs.h"
#include "platform/draw/metafile_svg.h"
#include "tests/platform/draw/metafile_fixtures.h"

namespace quibo {
namespace {

// A runner that holds each helper run until released, then runs the real helper.
struct HeldRunner : RecordingProcessRunner {
  std::mutex mutex;
  std::condition_variable changed;
  bool released = false;
  int runs = 0;
  std::thread::id ran_on;

  HeldRunner() {
    answer = [this](const Vector<String>& argv, const ProcessOptions& options) {
      std::unique_lock lock(mutex);
      runs++;
      ran_on = std::this_thread::get_id();
      changed.notify_all();
      changed.wait_for(lock, std::chrono::minutes(2), [&] { return released; });
      lock.unlock();
      return SystemProcessRunner().Run(argv, options);
    };
  }
  void Release() {
    std::lock_guard lock(mutex);
    released = true;
    changed.notify_all();
  }
};

TEST(MetafileSvg, TheNoWaitThreadGetsAStandInAtOnceAndIsToldWhenThePictureIsReady) {
  HeldRunner runner;
  SetProcessRunner(&runner);
  ClearMetafileSvgCache();
  ClearImageCache();
  std::atomic<int> ready{0};
  SetMetafileReadyHook([&] { ready++; });
  SetMetafileNoWaitThread();

  std::string wmf = test::RedWmf(true);
  std::unique_ptr<StreamRaster> raster = StreamRaster::OpenWithAnyDecoder(wmf);
  ASSERT_TRUE(raster);
  // Asked twice while the helper is held: a stand-in each time, one helper run, elsewhere.
  EXPECT_TRUE(raster->GetCachedImage(Size(40, 20)).IsEmpty());
  EXPECT_EQ(GetMetafileSvg(wmf).state, MetafileSvg::kPending);
  {
    std::unique_lock lock(runner.mutex);
    runner.changed.wait_for(lock, std::chrono::minutes(2), [&] { return runner.runs > 0; });
    EXPECT_EQ(runner.runs, 1);
    EXPECT_NE(runner.ran_on, std::this_thread::get_id());
  }
  EXPECT_EQ(ready, 0);
  runner.Release();
  for (int i = 0; i < 12000 && ready == 0; i++)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ready, 1);
  // The stand-in was not kept: the picture now paints, with no second helper run.
  Image img = raster->GetCachedImage(Size(40, 20));
  ASSERT_EQ(img.GetSize(), Size(40, 20));
  EXPECT_GT(img[10][20].r, 200);
  EXPECT_EQ(GetMetafileSvg(wmf).state, MetafileSvg::kReady);
  // Another size is drawn from the same answer.
  EXPECT_EQ(raster->GetCachedImage(Size(90, 30)).GetSize(), Size(90, 30));
  EXPECT_EQ(runner.runs, 1);

  SetMetafileNoWaitThread(false);
  SetMetafileReadyHook(nullptr);
  SetProcessRunner(nullptr);
}

} // namespace
} // namespace quibo
