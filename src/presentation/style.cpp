/*
 * Holds the eight named built-in styles, turns a res word into a graphic size, and builds built-in
 * styles whose part URLs point into the image module.
 */
#include "presentation/style.h"

#include "presentation/resource_url.h"

namespace tw {

// The letters are the body, gun and radar frame letters that BuiltInStyle takes.
const NamedBuiltInStyle kNamedBuiltInStyles[8] = {
    {"Bertha", 'b', 'a', 'b'}, {"Dune", 'c', 'c', 'c'},  {"Dread", 'd', 'd', 'd'},   {"Lancer", 'a', 'b', 'c'},
    {"Omicron", 'd', 'c', 'c'}, {"Squat", 'a', 'a', 'a'}, {"Stinger", 'c', 'd', 'd'}, {"Viper", 'b', 'b', 'b'},
};

GraphicSize GraphicSizeFromRes(std::string_view res) {
  auto is = [&](std::string_view word) {
    if (res.size() != word.size()) return false;
    for (std::size_t i = 0; i < res.size(); ++i)
      if ((res[i] | 0x20) != word[i]) return false;
    return true;
  };
  if (is("hi")) return GraphicSize::Large;
  if (is("med")) return GraphicSize::Medium;
  return GraphicSize::Small;
}

void Style::SetUrl(StylePart part, std::string_view url) {
  InitUrl(part, url);
  modified = true;
}

void Style::InitUrl(StylePart part, std::string_view url) {
  // Shorter URLs are kept whole; longer ones lose everything past kMaxStyleUrl.
  urls_[static_cast<int>(part)] = std::string(url.substr(0, kMaxStyleUrl));
}

std::string BuiltInImageUrl(StylePart part, char frame, GraphicSize size) {
  static constexpr std::string_view kParts[] = {"body", "gun", "radar"};
  return std::string(kImageResourcePrefix) + std::string(kParts[static_cast<int>(part)]) + frame + "_" +
         std::string(SizeInfo(size).res) + ".png";
}

Style BuiltInStyle(std::string_view name, GraphicSize size, char body, char gun, char radar) {
  Style s;
  s.name = std::string(name);
  s.size = SizeIndex(size);
  // InitUrl is used so that a fresh built-in style is not marked modified.
  s.InitUrl(StylePart::Body, BuiltInImageUrl(StylePart::Body, body, size));
  s.InitUrl(StylePart::Gun, BuiltInImageUrl(StylePart::Gun, gun, size));
  s.InitUrl(StylePart::Radar, BuiltInImageUrl(StylePart::Radar, radar, size));
  return s;
}

}  // namespace tw
