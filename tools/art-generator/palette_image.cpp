/*
 * Builds a table of 240 entries, a cube with channel steps of 51 (0 to 255) followed by greys. It
 * then writes that table as an indexed PNG whose i-th pixel uses entry i.
 */
#include "palette_image.h"

#include "image_files.h"

namespace art {

std::string PaletteImageFile() {
  std::vector<Rgb> table;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        table.push_back({static_cast<std::uint8_t>(r * 51), static_cast<std::uint8_t>(g * 51),
                         static_cast<std::uint8_t>(b * 51)});
  // Greys between the cube's own (multiples of 51), ten apart.
  for (int v = 8; table.size() < 240; v += 10)
    if (v % 51 != 0) table.push_back({static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v)});
  // Index i lands at row i / 16, column i % 16, so the entries run across the rows in table order.
  std::vector<std::uint8_t> indices(240);
  for (int i = 0; i < 240; ++i) indices[i] = static_cast<std::uint8_t>(i);
  return EncodeIndexedPng(16, 15, table, indices);
}

}  // namespace art
