// Gives the memory of a replaced record back on a thread of its own: the
// record of a whole Bible takes a tenth of a second or more to destroy, and
// New and Open need not wait for it. The thread owns what it destroys, and
// nothing else touches that record again; GTK is never used there.
#ifndef TAVLEN_UI_BACKGROUND_RELEASE_H_
#define TAVLEN_UI_BACKGROUND_RELEASE_H_

#include <memory>
#include <thread>
#include <utility>

namespace tavlen {

template <class T>
class BackgroundRelease {
 public:
  BackgroundRelease() = default;
  // Waits until the last record is destroyed.
  ~BackgroundRelease() { Wait(); }
  BackgroundRelease(const BackgroundRelease&) = delete;
  BackgroundRelease& operator=(const BackgroundRelease&) = delete;

  // Takes the contents of `object` (which is left empty, as after a move)
  // and destroys them on another thread.
  void Release(T&& object) {
    auto owned = std::make_unique<T>(std::move(object));
    // The previous release has long finished by the time the user starts
    // another New or Open.
    Wait();
    thread_ = std::thread([owned = std::move(owned)]() mutable { owned.reset(); });
  }
  // Returns once the record last released is destroyed.
  void Wait() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_BACKGROUND_RELEASE_H_
