/*
 * Starts a detached thread on a heap copy of the work, which the thread owns and frees once
 * pthread_create succeeds.
 */
#include "posix/detached_thread.h"

#include <pthread.h>

#include <memory>

namespace quorvast::posix {
namespace {

void* RunWork(void* data) {
  const std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(data));
  (*work)();
  return nullptr;
}

}  // namespace

bool StartDetachedThread(std::function<void()> work) {
  auto owned = std::make_unique<std::function<void()>>(std::move(work));
  pthread_t thread{};
  if (pthread_create(&thread, nullptr, RunWork, owned.get()) != 0) return false;
  // The thread may have freed the work already; release() only forgets the pointer.
  owned.release();  // the thread's now
  pthread_detach(thread);
  return true;
}

}  // namespace quorvast::posix
