#pragma once
// A robot style: the three part images (body, gun, radar) a robot is drawn
// with at one graphic size, kept in a style file (.sty) in the styles folder.

#include <string>
#include <string_view>

#include "presentation/graphic_size.h"

namespace tw {

// Image URLs are kept to this many characters.
inline constexpr std::size_t kMaxStyleUrl = 279;

enum class StylePart : int { Body = 0, Gun = 1, Radar = 2 };

struct Style {
  std::string filePath;  // empty for a style never saved
  std::string name;      // compared without regard to case
  int index = -1;        // its place in the manager; -1 while unplaced
  int size = -1;         // GraphicSize, -1 while unset
  bool modified = false;
  bool fileNameStale = false;  // the file name is rebuilt at the next save
  bool assign = true;          // robots without a style of their own may get it
  bool deleted = false;

  const std::string& Url(StylePart part) const { return urls_[static_cast<int>(part)]; }
  // Marks the style modified; a longer URL is cut to kMaxStyleUrl.
  void SetUrl(StylePart part, std::string_view url);
  // Sets the URL as read, without marking the style modified.
  void InitUrl(StylePart part, std::string_view url);

 private:
  std::string urls_[3];
};

// "res://tximgs32.dll/" + part + frame letter + "_" + res + ".png".
std::string BuiltInImageUrl(StylePart part, char frame, GraphicSize size);
// A style of the given frame letters (body, gun, radar).
Style BuiltInStyle(std::string_view name, GraphicSize size, char body, char gun, char radar);

struct NamedBuiltInStyle {
  std::string_view name;
  char body, gun, radar;
};
// The eight named built-in styles in the order they are restored.
extern const NamedBuiltInStyle kNamedBuiltInStyles[8];
inline constexpr std::string_view kFallbackStyleName = "built-in";

}  // namespace tw
