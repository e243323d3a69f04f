// What an entry of the completion list is, which the list marks beside it.
#pragma once

namespace quorvast {

enum class MatchKind {
  Line,         // a line run before
  Entry,        // an entry of a typed path's folder
  Program,      // a program on the search path
  Application,  // an application installed on the desktop
};

}  // namespace quorvast
