// What an entry of the completion list is, which the list marks beside it.
#pragma once

#include <string_view>

#include "text/catalogue.h"

namespace quorvast {

enum class MatchKind {
  Line,         // a line run before
  Entry,        // an entry of a typed path's folder
  Program,      // a program on the search path
  Application,  // an application installed on the desktop
};

// The word the list shows beside an entry of the kind, in English (to translate).
constexpr std::string_view MatchKindLabel(MatchKind kind) {
  switch (kind) {
    // Translators: the words beside the completion list's entries, kept short.
    case MatchKind::Line: return Translatable("history");
    case MatchKind::Entry: return Translatable("path");
    case MatchKind::Program: return Translatable("program");
    case MatchKind::Application: return Translatable("app");
  }
  return "";
}

}  // namespace quorvast
