// SPDX-License-Identifier: GPL-3.0-or-later
// Gives the memory of a replaced record back on a thread of its own: the
// record of a whole Bible takes a tenth of a second or more to destroy, and
// New and Open need not wait for it. The thread starts once the window has
// drawn the new project and has nothing else to do (freeing memory while
// the new record is built would make both wait on the allocator's lock).
// The thread owns what it destroys, and nothing else touches that record
// again; GTK is never used there.
#ifndef TAVLEN_UI_BACKGROUND_RELEASE_H_
#define TAVLEN_UI_BACKGROUND_RELEASE_H_

#include <glib.h>

#include <memory>
#include <thread>
#include <utility>

namespace tavlen {

template <class T>
class BackgroundRelease {
 public:
  BackgroundRelease() = default;
  // Destroys a record still waiting, and waits until the last one is
  // destroyed.
  ~BackgroundRelease() {
    StartPending();
    Wait();
  }
  BackgroundRelease(const BackgroundRelease&) = delete;
  BackgroundRelease& operator=(const BackgroundRelease&) = delete;

  // Takes the contents of `object` (which is left empty, as after a move)
  // and destroys them on another thread when the main loop is idle.
  void Release(T&& object) {
    auto owned = std::make_unique<T>(std::move(object));
    // A record still waiting goes now.
    StartPending();
    pending_ = std::move(owned);
    idle_ = g_idle_add_full(G_PRIORITY_LOW, &BackgroundRelease::StartWhenIdle, this, nullptr);
  }
  // Returns once the records released so far are destroyed.
  void Wait() {
    StartPending();
    if (thread_.joinable()) thread_.join();
  }

 private:
  static gboolean StartWhenIdle(gpointer data) {
    auto* self = static_cast<BackgroundRelease*>(data);
    self->idle_ = 0;
    self->StartPending();
    return G_SOURCE_REMOVE;
  }

  void StartPending() {
    if (idle_ != 0) {
      g_source_remove(idle_);
      idle_ = 0;
    }
    if (!pending_) return;
    // The previous release has long finished by the time the user starts
    // another New or Open.
    if (thread_.joinable()) thread_.join();
    thread_ = std::thread([owned = std::move(pending_)]() mutable { owned.reset(); });
  }

  std::unique_ptr<T> pending_;
  guint idle_ = 0;
  std::thread thread_;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_BACKGROUND_RELEASE_H_
