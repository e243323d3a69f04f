// The 64-bit system folder, as the 32-bit box reaches it on 64-bit Windows. Under
// WOW64 the system shows a 32-bit program its 32-bit system folder (SysWOW64) under
// System32's name; Sysnative is the name by which it reaches the real System32, and
// what lives only there (wsl, bash, several consoles and snap-ins). The redirection
// itself stays on: nothing that loads libraries ever runs without it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvast::win32 {

// True when this process is a 32-bit program on 64-bit Windows (WOW64).
bool RunsUnderWow64();

// `path` with its leading `windows_folder`\System32 (the letters A to Z in any case,
// \ or / between the parts, then a separator or nothing) turned into
// `windows_folder`\Sysnative; nothing when `path` does not lie in the system folder.
// `windows_folder` is a full path without a trailing separator ("C:\Windows").
std::optional<std::wstring> SysnativePathOf(std::wstring_view path, std::wstring_view windows_folder);

// What the box must name to reach what `path` names for the user: under WOW64 a path
// into the system folder (also as %SystemRoot% or %windir% write it) goes through
// Sysnative, its variables expanded; any other path, and on any other system, `path`
// as it stands.
std::wstring NativeSystemPath(std::wstring_view path);

// Under WOW64, the program `name` (a bare name: no \, / or :) as it lies in the
// 64-bit system folder, through Sysnative: the name itself when it ends in one of
// PATHEXT's extensions, else the name with each of them in turn. Nothing when it is
// not there, for any other name, and on any other system.
std::optional<std::wstring> FindInNativeSystemFolder(std::wstring_view name);

}  // namespace quorvast::win32
