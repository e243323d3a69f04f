// What an entry of the completion list is, which the list marks beside it.
#pragma once

#include <string_view>

namespace quorvast {

enum class MatchKind {
  Line,         // a line run before
  Entry,        // an entry of a typed path's folder
  Program,      // a program on the search path
  Application,  // an application installed on the desktop
};

// The word the list shows beside an entry of the kind.
constexpr std::string_view MatchKindLabel(MatchKind kind) {
  switch (kind) {
    case MatchKind::Line: return "history";
    case MatchKind::Entry: return "path";
    case MatchKind::Program: return "program";
    case MatchKind::Application: return "app";
  }
  return "";
}

}  // namespace quorvast
