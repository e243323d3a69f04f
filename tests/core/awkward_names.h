// File names that a shell reads otherwise than they stand, for the tests of how a
// completed name is written into the line.
#pragma once

#include <string>
#include <vector>

namespace quorvast::testing_support {

inline const std::vector<std::string> kAwkwardNames{
    "it's.txt",   "x\"y.txt",    "a$HOME.txt", "$(touch pwned)", "`id`",  "back\\slash", "a;b",          "a&b",
    "a|b",        "*.txt",       "what?",      "~user",          "#hash", "two  blanks", " lead",        "tab\there",
    "line\nfeed", "caf\xC3\xA9", "{a,b}",      "[ab]",           "!bang", "<in>out",     "100%^=,:+@-_", "a\\",
    "'",          "\"\\$`\\"};

}  // namespace quorvast::testing_support
