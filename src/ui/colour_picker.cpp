/*
 * Converts between 0x00BBGGRR colour values and QColor, and runs a combo box whose entry 0 is
 * "Custom..." and whose other entries carry a 64-bit colour as item data. previous_ holds the last
 * real entry, so a cancelled chooser returns to it and colourChanged fires only when it changes.
 */
#include "ui/colour_picker.h"

#include <QColorDialog>

namespace tw {

// Red is the low byte: 0x000000FF is pure red and 0x00FF0000 pure blue.
QColor ToQColor(std::uint32_t colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

std::uint32_t FromQColor(const QColor& colour) {
  return static_cast<std::uint32_t>(colour.red()) | (static_cast<std::uint32_t>(colour.green()) << 8) |
         (static_cast<std::uint32_t>(colour.blue()) << 16);
}

ColourPicker::ColourPicker(NamedColourMap& map, std::span<const std::string_view> names, QWidget* parent)
    : QComboBox(parent), map_(map) {
  addItem(tr("Custom..."));
  for (std::string_view name : names) {
    const auto it = map_.entries().find(std::string(name));
    // A name the map does not hold counts as no colour.
    const std::int64_t colour = it == map_.entries().end() ? kNoColour : it->second;
    // Only "[none]" may stand for no colour; any other name must have one.
    if (colour == kNoColour && name != "[none]") continue;
    addItem(QString::fromUtf8(name.data(), static_cast<int>(name.size())), QVariant::fromValue<qint64>(colour));
  }
  // The first named entry is chosen, or -1 for an empty list; selecting it before the connections
  // below raises no colourChanged.
  previous_ = count() > 1 ? 1 : -1;
  setCurrentIndex(previous_);
  connect(this, &QComboBox::activated, this, &ColourPicker::Activated);
  connect(this, &QComboBox::currentIndexChanged, this, &ColourPicker::IndexChanged);
}

int ColourPicker::Find(std::int64_t colour) const {
  // Entry 0 is "Custom..." and is skipped; the first match wins when colours repeat.
  for (int i = 1; i < count(); ++i)
    if (itemData(i).toLongLong() == colour) return i;
  return -1;
}

int ColourPicker::Add(std::int64_t colour) {
  std::string name = map_.NameOf(colour);
  // A colour the map cannot name is called "[none]" for kNoColour, otherwise by its custom name.
  if (name.empty()) name = colour == kNoColour ? "[none]" : NamedColourMap::CustomName(static_cast<std::uint32_t>(colour));
  addItem(QString::fromStdString(name), QVariant::fromValue<qint64>(colour));
  return count() - 1;
}

void ColourPicker::SetColour(std::int64_t colour) {
  int index = Find(colour);
  if (index < 0) index = Add(colour);
  setCurrentIndex(index);
}

std::int64_t ColourPicker::Colour() const {
  // While "Custom..." or nothing is selected, the entry selected before is reported.
  const int index = currentIndex() > 0 ? currentIndex() : previous_;
  return index > 0 ? itemData(index).toLongLong() : kNoColour;
}

void ColourPicker::IndexChanged(int index) {
  // Selecting "Custom...", or the entry already recorded, raises no signal.
  if (index <= 0 || index == previous_) return;
  previous_ = index;
  emit colourChanged(itemData(index).toLongLong());
}

void ColourPicker::Activated(int index) {
  // activated fires on every user choice, even of the current entry, so "Custom..." reopens the
  // chooser each time.
  if (index != 0) return;
  const std::int64_t before = previous_ > 0 ? itemData(previous_).toLongLong() : kNoColour;
  // With no previous colour, the chooser starts from black.
  const std::uint32_t start = before == kNoColour ? 0u : static_cast<std::uint32_t>(before);
  const std::optional<std::uint32_t> chosen = chooser_(start, *custom_, this);
  if (!chosen) {
    // Cancelling restores the earlier selection, which IndexChanged ignores because it equals
    // previous_.
    setCurrentIndex(previous_);
    return;
  }
  int found = Find(*chosen);
  if (found < 0) {
    found = Add(*chosen);
    // Only a colour the list did not hold raises customColourAdded.
    emit customColourAdded(*chosen);
  }
  // Selecting the entry passes through IndexChanged, which records it and raises colourChanged.
  setCurrentIndex(found);
}

std::optional<std::uint32_t> ColourPicker::SystemChooser(std::uint32_t start, CustomColourTable& custom,
                                                         QWidget* parent) {
  // The table is loaded into the dialog's shared custom colours before it opens and read back
  // afterwards, even when cancelled, so changes made there are kept.
  for (int i = 0; i < static_cast<int>(custom.size()); ++i) QColorDialog::setCustomColor(i, ToQColor(custom[i]));
  QColorDialog dialog(ToQColor(start), parent);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  for (int i = 0; i < static_cast<int>(custom.size()); ++i) custom[i] = FromQColor(QColorDialog::customColor(i));
  if (!accepted) return std::nullopt;
  return FromQColor(dialog.selectedColor());
}

}  // namespace tw
