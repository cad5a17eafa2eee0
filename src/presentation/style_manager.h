#pragma once
// The styles of the game: every style file of the styles folder (searched
// recursively), and for each graphic size without any a fallback named
// "built-in" drawn with the frame-"c" images. Styles are found by size and
// name (without regard to case) and handed to robots without a style of their
// own in turn, among those that take part in assignment.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/error_record.h"
#include "presentation/style.h"

namespace tw {

// What saving the styles has to tell the user.
struct StyleSaveMessages {
  std::string warning;                 // a warning box, when not empty
  std::vector<ErrorRecord> saveErrors;  // the "Save Error" report of the styles folder
};

class StyleManager {
 public:
  // The styles folder: "styles" in the data folder.
  static std::filesystem::path DefaultFolder();

  // Reads every style file below `folder` and adds the fallbacks.
  void Load(bool validateImages, const std::filesystem::path& folder = DefaultFolder());
  // Writes the modified styles into `folder`; false when the folder cannot be made.
  bool Save(StyleSaveMessages& messages, const std::filesystem::path& folder = DefaultFolder());

  // The style of that size and name; deleted styles count as none.
  Style* Find(GraphicSize size, std::string_view name);
  // Adds, or replaces the style of the same size and name in place (the
  // replacement is marked modified). Returns its index.
  int Add(Style style);
  void Remove(int index);
  void Rename(int index, std::string_view name);
  // The next style of that size that takes part in assignment, from the
  // round-robin cursor; none when no style of the size does.
  Style* NextAssignable(GraphicSize size);
  // The style of a robot that asked for `requested` (may be empty): that
  // style, else the next assignable one, else the size's built-in images.
  Style Choose(GraphicSize size, std::string_view requested);
  // Adds the eight named built-in styles of the size (replacing same-named
  // ones) and removes the fallback of that size.
  void RestoreBuiltIns(GraphicSize size);

  const std::vector<Style>& styles() const { return styles_; }
  Style& at(int index) { return styles_.at(static_cast<std::size_t>(index)); }

 private:
  void ScanFolder(const std::filesystem::path& folder, bool validate);

  std::vector<Style> styles_;
  std::map<std::string, int> byName_[3];
  int cursor_ = 0;
};

}  // namespace tw
