// The settings writer's files on POSIX (shared/settings_writer.h): the system's, or
// the same with the first flushes slow, as on a disk that takes its time.
#include <time.h>

#include "posix/files.h"
#include "shared/settings_writer.h"

namespace quorvast::testing_support {
namespace {

class SlowDiskCalls final : public posix::FileCalls {
 public:
  int Sync(int fd) const override {
    if (slow_left_ > 0) {
      --slow_left_;
      timespec pause{kSlowFlushSeconds, 0};
      while (nanosleep(&pause, &pause) != 0) {
      }
    }
    return posix::FileCalls::Sync(fd);
  }

 private:
  mutable unsigned slow_left_ = kSlowFlushes;
};

}  // namespace

const Files& WriterFiles(bool slow_disk) {
  static const SlowDiskCalls calls;
  static const posix::PosixFiles slow_files(calls);
  return slow_disk ? slow_files : SystemFiles();
}

}  // namespace quorvast::testing_support
