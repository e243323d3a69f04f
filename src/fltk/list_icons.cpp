/*
 * Turns an icon's name and a row's size into an FLTK image. Icon answers from a cache keyed by
 * name and side; on a miss Load finds the file through the theme finder, reads it and hands the
 * bytes to DecodeIcon, which checks, decodes and fits them. The cache owns the images, so callers
 * get plain pointers and must not delete them.
 */
#include "fltk/list_icons.h"

#include <FL/Fl_Image.H>
#include <FL/Fl_Pixmap.H>
#include <png.h>

#include <algorithm>
#include <vector>

#include "command/icon_image.h"
#include "fltk/x11_desktop.h"

namespace quorvast::fltk {
namespace {

// The user's icon theme, as a program outside GTK learns it on X11.
std::string UserIconTheme(const Files& files) {
  if (auto named = XSettingsString(XSettingsBytes(), "Net/IconThemeName"); named && !named->empty()) return *named;
  return posix::SettingsFileIconTheme(files);
}

// The PNG's pixels as RGBA; null when libpng refuses them (a truncated or broken file).
std::unique_ptr<Fl_Image> DecodePng(const std::string& bytes, const IconImage& checked) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) == 0) return nullptr;
  // The image below is built with the checked size over a buffer sized from libpng's, so a
  // disagreement could make it read past the end.
  if (static_cast<int>(png.width) != checked.width || static_cast<int>(png.height) != checked.height) {
    png_image_free(&png);
    return nullptr;
  }
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it.
  png.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr) == 0) {
    png_image_free(&png);
    return nullptr;
  }
  Fl_RGB_Image image(pixels.data(), checked.width, checked.height, 4);
  // A copy owns its pixels; the image above only points at them.
  return std::unique_ptr<Fl_Image>(image.copy());
}

std::unique_ptr<Fl_Image> DecodeXpm(const IconImage& checked) {
  // These pointers borrow the strings of `checked`, which must outlive the pixmap.
  std::vector<const char*> strings;
  for (const std::string& line : checked.xpm_strings) strings.push_back(line.c_str());
  Fl_Pixmap pixmap(strings.data());
  if (pixmap.w() != checked.width || pixmap.h() != checked.height) return nullptr;
  return std::unique_ptr<Fl_Image>(pixmap.copy());
}

}  // namespace

std::unique_ptr<Fl_Image> DecodeIcon(const std::string& bytes, int side) {
  const auto checked = CheckIconImage(bytes);
  if (!checked || side < 1) return nullptr;
  std::unique_ptr<Fl_Image> image =
      checked->format == IconImage::Format::Png ? DecodePng(bytes, *checked) : DecodeXpm(*checked);
  if (!image || image->w() < 1 || image->h() < 1) return nullptr;
  if (image->w() == side && image->h() == side) return image;
  // Fitted into the square, its sides in proportion.
  const int larger = std::max(image->w(), image->h());
  // 48 by 32 at side 16 gives 16 by 10; the floor of 1 keeps a very thin image from losing a side.
  const int width = std::max(1, image->w() * side / larger);
  const int height = std::max(1, image->h() * side / larger);
  return std::unique_ptr<Fl_Image>(image->copy(width, height));
}

// Whole division: 144 dpi gives 1, 192 gives 2. At least 1, since Load divides by it.
ListIcons::ListIcons(int dpi) : scale_(std::max(1, dpi / 96)), files_(SystemFiles()) {}

ListIcons::~ListIcons() = default;

Fl_Image* ListIcons::Icon(const std::string& icon, int side) {
  if (icon.empty() || side < 1) return nullptr;
  const auto key = std::make_pair(icon, side);
  auto known = icons_.find(key);
  // A failed load is stored as null too, so redrawing the row does not search again.
  if (known == icons_.end()) known = icons_.emplace(key, Load(icon, side)).first;
  return known->second.get();
}

void ListIcons::ForgetLookUps() {
  if (finder_) finder_->ForgetChanged();
  // Only nulls go, so pointers handed out earlier stay valid.
  std::erase_if(icons_, [](const auto& known) { return known.second == nullptr; });
}

std::unique_ptr<Fl_Image> ListIcons::Load(const std::string& icon, int side) {
  if (!finder_) finder_.emplace(files_, posix::IconBaseFoldersOfEnvironment(), UserIconTheme(SystemFiles()));
  // The finder takes the unscaled size: side 46 at scale 2 asks for 23.
  const std::string path = finder_->Find(icon, std::max(1, side / scale_), scale_);
  if (path.empty()) return nullptr;
  const FileRead read = SystemFiles().ReadStart(path, kMostIconFileBytes + 1);
  if (read.outcome != FileRead::Outcome::Read) return nullptr;
  return DecodeIcon(read.bytes, side);
}

}  // namespace quorvast::fltk
