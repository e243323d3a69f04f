// What the settings writer (programs/settings_writer.cpp) writes, for the tests that
// kill it at random moments: the settings file swaps between two texts of different
// lengths, and must always be one or the other, whole; and for the tests that run two
// writers at once, each counting up its own key and writing the key they share.
#pragma once

#include <string>

namespace quorvast::testing_support {

// The writer's value in its first and its second text: long enough that a write takes
// a while, so that kills land inside writes too.
inline std::string WriterValue(bool second) { return second ? std::string(70000, 'b') : std::string(40000, 'a'); }

// The key that two writers counting at once both write.
inline constexpr const char* kSharedKey = "last";

// The whole file with that value.
inline std::string WriterFile(bool second) { return "[Cmdline]\r\npad=" + WriterValue(second) + "\r\n"; }

}  // namespace quorvast::testing_support
