/*
 * Builds one batch of key events and hands it to the system in a single call, so that other input
 * cannot fall between them.
 */
#include "support/system_input.h"

#include <gtest/gtest.h>

namespace quorvast::testing_support {

void PressTogether(const std::vector<WORD>& keys) {
  std::vector<INPUT> inputs;
  const auto add = [&inputs](WORD key, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = flags;
    inputs.push_back(input);
  };
  for (const WORD key : keys) add(key, 0);
  // For Ctrl and A the batch is Ctrl down, A down, A up, Ctrl up.
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) add(*key, KEYEVENTF_KEYUP);
  const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  EXPECT_EQ(sent, inputs.size()) << "SendInput, error " << GetLastError();
}

}  // namespace quorvast::testing_support
