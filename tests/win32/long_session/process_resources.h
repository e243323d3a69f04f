// What this process holds of the system: its USER and GDI objects and its memory.
#pragma once

#include <cstddef>
#include <ostream>

namespace quorvast::testing_support {

struct GuiObjects {
  unsigned long user = 0;
  unsigned long gdi = 0;
  bool operator==(const GuiObjects&) const = default;
};

inline void PrintTo(const GuiObjects& objects, std::ostream* os) {
  *os << objects.user << " USER and " << objects.gdi << " GDI objects";
}

// The process's USER and GDI objects as GetGuiResources reports them. Where the system
// does not implement it (it reports 0 under Wine), they are counted instead: the windows
// of the calling thread (the only one that makes any here) and the menus and GDI objects
// whose handles the process can use.
GuiObjects CountGuiObjects();

// The process's private committed memory, in bytes.
std::size_t PrivateBytes();

}  // namespace quorvast::testing_support
