#pragma once
// What an info panel shows: a table source gives the panel its title,
// columns, rows, cell texts and sort values, and reorders its rows when the
// panel sorts. The panel (InfoTable) never reads the match itself.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tw {

// The id of the name column; the other columns are numbered by their source.
inline constexpr int kNameColumnId = 0x7FFFFFFF;

struct InfoColumn {
  std::string title;
  int id = 0;
  bool rightAligned = false;
};

// A cell's value for sorting: a number, or a text.
using CellValue = std::variant<double, std::string>;

class InfoSource {
 public:
  virtual ~InfoSource() = default;

  // The panel's caption, also the prefix of its stored settings.
  virtual std::string Title() const = 0;
  // The columns after the name column, as the match now asks for them.
  virtual std::vector<InfoColumn> Columns() const = 0;
  // The name column's width and the other columns' together, in percent.
  virtual int FirstWidth() const = 0;
  virtual int RestWidth() const = 0;

  virtual int RowCount() const = 0;
  // Takes a new snapshot of the rows' values; true when any cell changed.
  virtual bool RefreshRows() = 0;
  // Whether the cell changed in the last refresh.
  virtual bool CellChanged(int row, int columnId) const = 0;
  // The cell as the page shows it: HTML for the name column, plain text for
  // the others.
  virtual std::string CellText(int row, int columnId) const = 0;
  virtual CellValue Value(int row, int columnId) const = 0;
  // The row's colour swatch, a COLORREF (0x00BBGGRR).
  virtual std::uint32_t RowColour(int row) const = 0;
  // Orders the rows by a column; true when the order changed.
  virtual bool Sort(int columnId, bool descending) = 0;
  // The set of rows or the columns differ from the snapshot: the page must
  // be generated anew (after Rebuild).
  virtual bool NeedsRebuild() const = 0;
  // A fresh snapshot of the rows and columns from the match.
  virtual void Rebuild() = 0;
};

// Place column titles: 1st, 2nd, 3rd, 4th, ..., 11th, 12th, 13th, ..., 21st.
std::string PlaceTitle(int place);

// The name cell: the display name, a blank and the version in small type
// (left out when it is "unspecified"); both escaped for HTML.
std::string NameCellHtml(const std::string& name, const std::string& version);

// A COLORREF (0x00BBGGRR) as the page writes it: "RRGGBB" in upper-case hex.
std::string ColourText(std::uint32_t colorref);

}  // namespace tw
