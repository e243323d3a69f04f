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

// `path` with its leading `windows_folder`\Sysnative turned back into
// `windows_folder`\System32, by the same rules; nothing when it does not lie there.
std::optional<std::wstring> System32PathOf(std::wstring_view path, std::wstring_view windows_folder);

// What the box must name to reach what `path` names for the user: under WOW64 a path
// into the system folder (also as %SystemRoot% or %windir% write it) goes through
// Sysnative, its variables expanded; any other path, and on any other system, `path`
// as it stands.
std::wstring NativeSystemPath(std::wstring_view path);

// What an elevated start must name to reach what `path` names for the user. The
// system resolves an elevated start outside the box's 32-bit view, where Sysnative
// does not exist and System32 is the 64-bit folder: under WOW64 a path into Sysnative
// (also as %SystemRoot% or %windir% write it) goes as its System32 form, its
// variables expanded; any other path, and on any other system, `path` as it stands.
std::wstring ElevatedSystemPath(std::wstring_view path);

// The full path of the system's console, cmd.exe: under WOW64 the 64-bit one, through
// Sysnative, where it is there; else the one in the system folder ("cmd.exe" alone
// when the system does not say where that is). A full path, so that no cmd.exe of
// the current folder is taken for it.
std::wstring ConsolePath();

// Under WOW64, the program `name` (a bare name: no \, / or :) as it lies in the
// 64-bit system folder, through Sysnative: the name itself when it ends in one of
// PATHEXT's extensions, else the name with each of them in turn. Nothing when it is
// not there, for any other name, and on any other system.
std::optional<std::wstring> FindInNativeSystemFolder(std::wstring_view name);

}  // namespace quorvast::win32
