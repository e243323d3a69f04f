// An icon file's bytes checked before anything decodes them: a PNG by its header, an
// XPM by its text, so that a file that is no image, is truncated or would decode to
// something huge is passed over. Pure.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvast {

// The most of an icon file that is read; a larger file is no icon.
inline constexpr std::size_t kMostIconFileBytes = 1024 * 1024;
// The widest and highest icon decoded.
inline constexpr int kMostIconSide = 1024;

struct IconImage {
  enum class Format { Png, Xpm };
  Format format = Format::Png;
  int width = 0;
  int height = 0;
  // XPM: its strings, in order (the values, the colours, the rows of pixels), each
  // checked to be as long as the values say.
  std::vector<std::string> xpm_strings;
};

// The image of an icon file's whole bytes: a PNG's signature and IHDR header, or an
// XPM's "static char *...[] = {...}" text, of sides from 1 to kMostIconSide. XPM: one
// or two characters a pixel, each colour and row there. Nothing for anything else,
// and for more than kMostIconFileBytes.
std::optional<IconImage> CheckIconImage(std::string_view bytes);

}  // namespace quorvast
