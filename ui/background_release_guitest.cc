// SPDX-License-Identifier: GPL-3.0-or-later
// Giving back a replaced record: never on the main thread, and only once the
// main loop is idle; nothing is left behind when the releaser goes.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "tests/gui_test_support.h"
#include "ui/background_release.h"

namespace tavlen {
namespace {

// What a probe saw of its own destruction.
struct Seen {
  bool Destroyed() {
    std::lock_guard<std::mutex> lock(mutex);
    return destroyed;
  }
  std::thread::id Thread() {
    std::lock_guard<std::mutex> lock(mutex);
    return thread;
  }
  std::mutex mutex;
  bool destroyed = false;
  std::thread::id thread;
};

// Notes the thread that destroys it; a moved-from probe notes nothing.
struct Probe {
  explicit Probe(std::shared_ptr<Seen> s) : seen(std::move(s)) {}
  Probe(Probe&&) = default;
  Probe& operator=(Probe&&) = default;
  ~Probe() {
    if (!seen) return;
    std::lock_guard<std::mutex> lock(seen->mutex);
    seen->destroyed = true;
    seen->thread = std::this_thread::get_id();
  }
  std::shared_ptr<Seen> seen;
};

TEST(BackgroundReleaseTest, DestroysOnAnotherThreadOnceTheMainLoopIsIdle) {
  auto seen = std::make_shared<Seen>();
  BackgroundRelease<Probe> release;
  release.Release(Probe(seen));
  // Nothing is freed while the caller goes on building the new record.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(seen->Destroyed());
  testing::PumpEvents();
  release.Wait();
  EXPECT_TRUE(seen->Destroyed());
  EXPECT_NE(seen->Thread(), std::this_thread::get_id());
}

TEST(BackgroundReleaseTest, NoRecordIsLeftBehind) {
  auto first = std::make_shared<Seen>();
  auto second = std::make_shared<Seen>();
  auto third = std::make_shared<Seen>();
  {
    BackgroundRelease<Probe> release;
    release.Release(Probe(first));
    // A second release before the loop was idle sends the first one off.
    release.Release(Probe(second));
    release.Wait();
    EXPECT_TRUE(first->Destroyed());
    EXPECT_TRUE(second->Destroyed());
    // The releaser goes while a record still waits for the idle loop.
    release.Release(Probe(third));
  }
  EXPECT_TRUE(third->Destroyed());
}

}  // namespace
}  // namespace tavlen
