// The settings writer's files on Windows (shared/settings_writer.h): the system's, or
// the same with the first flushes slow, as on a disk that takes its time.
#include "shared/settings_writer.h"
#include "win32/files.h"

namespace quorvast::testing_support {
namespace {

class SlowDiskCalls final : public win32::FileCalls {
 public:
  BOOL Flush(HANDLE file) const override {
    if (slow_left_ > 0) {
      --slow_left_;
      Sleep(kSlowFlushSeconds * 1000);
    }
    return win32::FileCalls::Flush(file);
  }

 private:
  mutable unsigned slow_left_ = kSlowFlushes;
};

}  // namespace

const Files& WriterFiles(bool slow_disk) {
  static const SlowDiskCalls calls;
  static const win32::Win32Files slow_files(calls);
  return slow_disk ? slow_files : SystemFiles();
}

}  // namespace quorvast::testing_support
