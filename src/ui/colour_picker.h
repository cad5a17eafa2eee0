#pragma once
// A colour drop-down: "Custom..." first, then the names of one named list,
// each with its colour. Choosing "Custom..." opens the colour chooser, fully
// open and starting from the colour selected before; cancelling it brings
// that selection back. A chosen colour selects the first entry that has it,
// or else gets an entry of its own, named by the colour map (a known name,
// else "RRR-GGG-BBB") and selected.
//
// The chooser's sixteen custom colours come from a table the owner keeps
// (the settings' CustomColors) and go back into it after each use, so they
// persist from one use to the next.

#include <QComboBox>
#include <QColor>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "arena/named_colour_map.h"

namespace tw {

using CustomColourTable = std::array<std::uint32_t, 16>;

// COLORREF 0x00BBGGRR and Qt's colours.
QColor ToQColor(std::uint32_t colour);
std::uint32_t FromQColor(const QColor& colour);

class ColourPicker final : public QComboBox {
  Q_OBJECT
 public:
  // Asks for a colour starting from `start`; nothing when cancelled. The
  // table holds the chooser's custom colours in and out.
  using Chooser = std::function<std::optional<std::uint32_t>(std::uint32_t start, CustomColourTable& custom,
                                                             QWidget* parent)>;

  // `names` is one of the lists of NamedColourMap (RobotColours(), ...);
  // `map` names the colours and must outlive the picker.
  ColourPicker(NamedColourMap& map, std::span<const std::string_view> names, QWidget* parent = nullptr);

  // Selects the first entry with the colour, adding one when none has it.
  void SetColour(std::int64_t colour);
  // The selected colour (kNoColour for "[none]").
  std::int64_t Colour() const;

  // The table the chooser starts from and writes back; null: a table of the
  // picker's own.
  void SetCustomColours(CustomColourTable* table) { custom_ = table ? table : &ownCustom_; }
  // Replaces the system colour chooser (tests answer without a modal box).
  void SetChooser(Chooser chooser) { chooser_ = std::move(chooser); }
  // The system colour chooser.
  static std::optional<std::uint32_t> SystemChooser(std::uint32_t start, CustomColourTable& custom, QWidget* parent);

 signals:
  // A different colour was selected, by the user or by SetColour.
  void colourChanged(qint64 colour);
  // A colour picked in the chooser that the list did not hold (the owner may
  // keep it in the stored colour map).
  void customColourAdded(quint32 colour);

 private:
  void Activated(int index);
  void IndexChanged(int index);
  int Find(std::int64_t colour) const;
  int Add(std::int64_t colour);

  NamedColourMap& map_;
  CustomColourTable ownCustom_ = [] {
    CustomColourTable t;
    t.fill(0x00FFFFFF);
    return t;
  }();
  CustomColourTable* custom_ = &ownCustom_;
  Chooser chooser_ = &ColourPicker::SystemChooser;
  int previous_ = -1;  // the entry selected before "Custom..."
};

}  // namespace tw
