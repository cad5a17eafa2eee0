#include "presentation/style_file.h"

#include <cstdio>

#include "files/xml_file.h"
#include "files/schema_resources.h"
#include "presentation/image_decoder.h"
#include "presentation/resource_url.h"

namespace tw {
namespace {

constexpr std::string_view kPartElements[] = {"body", "gun", "radar"};

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  // "  a b \n" becomes "a b"; text of only blanks becomes empty.
  return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

// The text after the last separator and before the last ".".
std::string BaseName(const std::filesystem::path& path) {
  std::string text = path.string();
  const std::size_t sep = text.find_last_of("/\\");
  // Both "/" and "\" count as separators.
  if (sep != std::string::npos) text = text.substr(sep + 1);
  const std::size_t dot = text.rfind('.');
  // "x.tar.sty" gives "x.tar"; a name without a dot is kept whole.
  return dot == std::string::npos ? text : text.substr(0, dot);
}

class StyleReader final : public XmlReader {
 public:
  explicit StyleReader(bool validate) : validate_(validate) {}
  std::string_view SchemaName() const override { return kStyleSchemaName; }

  bool Load(const XmlElement& root) override {
    std::optional<std::string> res = root.Attribute("res");
    if (!res) return false;
    // Any res value is accepted; only a missing one fails the file.
    style.size = SizeIndex(GraphicSizeFromRes(*res));
    // Path() is the file being read, so a style without a name takes its file's base name.
    style.name = root.Attribute("name").value_or(BaseName(Path()));
    style.assign = root.BoolAttribute("assign", true);
    for (int part = 0; part < 3; ++part) {
      XmlElement e = root.FirstChild(kPartElements[part]);
      if (!e) return false;
      // A missing part element, or one with blank text, fails the whole file.
      std::optional<std::string> url = Url(Trimmed(e.Text()));
      if (!url) return false;
      style.InitUrl(static_cast<StylePart>(part), *url);
    }
    return true;
  }

  Style style;

 private:
  std::optional<std::string> Url(const std::string& text) const {
    if (text.empty()) return std::nullopt;
    // The prefix match is case-sensitive. A module URL is kept verbatim, neither normalised nor
    // validated.
    if (text.starts_with(kImageResourcePrefix)) return text;
    std::optional<std::string> url = NormaliseUrl(text);
    if (!url) return std::nullopt;
    // Validation uses style.size, set earlier in Load from res, so res must be read before the
    // parts.
    if (validate_ && CheckStyleImage(*url, static_cast<GraphicSize>(style.size)) != ImageCheck::Valid)
      return std::nullopt;
    return url;
  }

  bool validate_;
};

class StyleWriter final : public XmlWriter {
 public:
  explicit StyleWriter(const Style& style) : style_(style) {}
  std::string_view SchemaName() const override { return kStyleSchemaName; }
  std::string_view RootName() const override { return "style"; }
  std::string_view Comment() const override {
    return "It is OK to modify the contents of this file. Each image is one of the game's own "
           "(res://tximgs32.dll/...) or a file URL.";
  }
  bool Write(XmlDocument&, XmlElement root) override {
    root.SetAttribute("name", style_.name);
    // A style whose size is unset is written with the res of size index 1.
    root.SetAttribute("res", SizeInfo(static_cast<GraphicSize>(style_.size < 0 ? 1 : style_.size)).res);
    root.SetAttribute("assign", style_.assign ? "1" : "0");
    for (int part = 0; part < 3; ++part)
      root.AppendChild(kPartElements[part]).SetText(style_.Url(static_cast<StylePart>(part)));
    return true;
  }

 private:
  const Style& style_;
};

}  // namespace

ImageCheck CheckStyleImage(std::string_view url, GraphicSize size) {
  std::optional<Surface> image = LoadImageUrl(url);
  if (!image) return ImageCheck::InvalidResource;
  const int c = SizeInfo(size).cell;
  // This is the same geometry Sheet requires, so an image that passes here also loads as a sheet.
  return image->height() == 18 * c && image->width() % (2 * c) == 0 ? ImageCheck::Valid : ImageCheck::WrongSize;
}

std::string WrongImageSizeMessage(GraphicSize size) {
  const int c = SizeInfo(size).cell;
  // snprintf cuts the text to fit the 256-byte buffer and always ends it with a terminator.
  char text[256];
  std::snprintf(text, sizeof text,
                "The size of the specified image is wrong. Allowed\nsizes for this graphic size are:\n\n"
                "    %dx%d  and  %dx%d\n\nPlease correct the image or select another one.",
                2 * c, 18 * c, 4 * c, 18 * c);
  return text;
}

std::string InvalidImageMessage(std::string_view name) {
  return "The image resource you typed in not valid:\n\n   " + std::string(name) +
         "\n\nPlease correct the name or select an existing image.";
}

std::optional<Style> ReadStyleFile(const std::filesystem::path& path, bool validateImages, CompileErrorSink& sink) {
  StyleReader reader(validateImages);
  if (!LoadXmlFile(path, reader, sink)) return std::nullopt;
  // filePath is set only once the load has succeeded.
  reader.style.filePath = path.string();
  return std::move(reader.style);
}

std::optional<Style> ReadStyleText(std::string_view text, const std::filesystem::path& path, bool validateImages,
                                   CompileErrorSink& sink) {
  StyleReader reader(validateImages);
  if (!LoadXmlDocument(text, path, reader, sink)) return std::nullopt;
  reader.style.filePath = path.string();
  return std::move(reader.style);
}

bool WriteStyleFile(const std::filesystem::path& path, const Style& style, CompileErrorSink& sink) {
  StyleWriter writer(style);
  return SaveXmlFile(path, writer, sink);
}

}  // namespace tw
