#pragma once
// The generic info panel without its window: the columns, the sort state,
// the HTML table, and how a turn's changes reach the page. The table is
// generated once per layout; afterwards only the cells that changed are
// rewritten through the page's elements ("r<row>c<column>" for a cell,
// "cl<row>" for a row's colour swatch, the column number + 1 for a header
// link), so a busy match does not regenerate the page every turn.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/info_source.h"

namespace tw {

// What the table needs from the HTML view. A failed call stops the refresh
// that made it; the next update tries again.
class InfoPage {
 public:
  virtual ~InfoPage() = default;
  // The table goes into the page's body; the page is loaded when this returns.
  virtual void SetTable(const std::string& tableHtml) = 0;
  virtual bool SetInnerText(const std::string& id, const std::string& text) = 0;
  virtual bool SetInnerHtml(const std::string& id, const std::string& html) = 0;
  virtual bool SetBackground(const std::string& id, std::uint32_t colorref) = 0;
};

enum class SortDirection { None = 0, Ascending = 1, Descending = 2 };

// The link address of a header: "event:<id>". It is never fetched.
std::string HeaderLinkAddress(int linkId);

class InfoTable {
 public:
  InfoTable(std::unique_ptr<InfoSource> source, InfoPage& page);

  InfoSource& Source() { return *source_; }
  const InfoSource& Source() const { return *source_; }
  const std::vector<InfoColumn>& Columns() const { return columns_; }
  int SortIndex() const { return sortIndex_; }
  SortDirection Direction() const { return direction_; }
  bool AutoSort() const { return autoSort_; }
  // The stored choices: an index beyond the columns becomes 1, a direction
  // other than 1 or 2 becomes 2.
  void RestoreSort(int index, int direction, bool autoSort);

  // Generates the table from a fresh snapshot and puts it into the page.
  void Load();
  bool Loaded() const { return loaded_; }
  // After a turn: reloads when the rows or columns changed, else rewrites the
  // cells that changed (or sorts, with auto sort on).
  void Update();
  // A click on the header link with this id (column number + 1).
  void HeaderClicked(int linkId);
  void SetAutoSort(bool on);
  // The headers without (false) or with (true) their sort arrow.
  void ShowArrows(bool shown);

  // The HTML of the whole table as it is generated now.
  std::string TableHtml() const;
  // The inner HTML of a header link (font tag, title, arrow).
  std::string HeaderLinkHtml(int column, bool withArrow = true) const;

 private:
  void BuildColumns();
  void Sort();
  void UpdateCells();
  void RewriteHeaders(bool withArrows = true);
  int ColumnWidth(int column) const;

  std::unique_ptr<InfoSource> source_;
  InfoPage& page_;
  std::vector<InfoColumn> columns_;
  int sortIndex_ = 1;
  SortDirection direction_ = SortDirection::Descending;
  bool autoSort_ = false;
  bool loaded_ = false;
};

}  // namespace tw
