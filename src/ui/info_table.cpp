/*
 * Builds an info panel's HTML table from an InfoSource and keeps it current through an InfoPage by
 * element id. Load takes a fresh source snapshot, rebuilds the column list, applies the sort and
 * hands the whole table to the page. After that, Update reloads, re-sorts or rewrites only the
 * cells that changed. Column 0 is always the name column, sortIndex_ indexes columns_, and a
 * direction of None means the shown order matches no sort. Header clicks and auto sort change the
 * sort state, rewrite the header links and then reorder the rows in place.
 */
#include "ui/info_table.h"

#include <algorithm>

namespace tw {
namespace {

constexpr std::string_view kTableStart =
    "<table border=\"1\" width=\"100%\" cellspacing=\"0\" cellpadding=\"2\" "
    "style=\"font-family:Tahoma; font-size:10pt\">";
constexpr std::string_view kStyleBlock =
    "<style type=\"text/css\">td.lft-hdr{text-align:left;background-color:#000000;}"
    "td.rgt-hdr{text-align:right;background-color:#000000;}td.lft{text-align:left;background-color:#ffffff;}"
    "td.rgt{text-align:right;background-color:#ffffff;}td.nm{text-align:left;background-color:#c0e4f0;}"
    "a{cursor:hand;}</style>";
constexpr std::string_view kPlainFont = "<font color=\"#FFFFFF\">";
constexpr std::string_view kSortedFont = "<font color=\"#C0E4F0\">";
constexpr std::string_view kAscending =
    "<img border=\"0\" vspace=\"2\" hspace=\"2\" src=\"res://tarnex32.exe/ascend.gif\">";
constexpr std::string_view kDescending =
    "<img border=\"0\" vspace=\"2\" hspace=\"2\" src=\"res://tarnex32.exe/descend.gif\">";

// Row 2, column 3 gives "r2c3"; Sort and UpdateCells address cells by this same id.
std::string CellId(int row, int column) { return "r" + std::to_string(row) + "c" + std::to_string(column); }
std::string SwatchId(int row) { return "cl" + std::to_string(row); }

// The link's id is the column number + 1, which is what RewriteHeaders addresses; its href is the
// address HeaderClicked gets back.
std::string LinkStart(int linkId) {
  return "<a onfocus=\"blur();\" name=\"EventLink\" id=\"" + std::to_string(linkId) + "\" href=\"" +
         HeaderLinkAddress(linkId) + "\">";
}

}  // namespace

std::string HeaderLinkAddress(int linkId) { return "event:" + std::to_string(linkId); }

InfoTable::InfoTable(std::unique_ptr<InfoSource> source, InfoPage& page) : source_(std::move(source)), page_(page) {
  BuildColumns();
}

void InfoTable::BuildColumns() {
  columns_.clear();
  columns_.push_back({"Name", kNameColumnId, false});
  for (InfoColumn& column : source_->Columns()) columns_.push_back(std::move(column));
  // A sort index outside the new column list falls back to 1, the first column after the name.
  if (sortIndex_ < 0 || sortIndex_ >= static_cast<int>(columns_.size())) sortIndex_ = 1;
}

void InfoTable::RestoreSort(int index, int direction, bool autoSort) {
  sortIndex_ = index >= 0 && index < static_cast<int>(columns_.size()) ? index : 1;
  direction_ = direction == 1 ? SortDirection::Ascending : SortDirection::Descending;
  autoSort_ = autoSort;
}

int InfoTable::ColumnWidth(int column) const {
  if (column == 0) return source_->FirstWidth();
  // The other columns share RestWidth evenly, with integer division: 70 over three columns gives
  // 23 each. max(1, ...) avoids a division by zero when there is only the name column.
  return source_->RestWidth() / std::max(1, static_cast<int>(columns_.size()) - 1);
}

std::string InfoTable::HeaderLinkHtml(int column, bool withArrow) const {
  // Only the sort column of an active sort gets the highlight colour and the arrow.
  const bool sorted = direction_ != SortDirection::None && column == sortIndex_;
  const std::string_view font = sorted ? kSortedFont : kPlainFont;
  std::string_view arrow;
  if (sorted && withArrow) arrow = direction_ == SortDirection::Ascending ? kAscending : kDescending;
  const InfoColumn& c = columns_.at(static_cast<std::size_t>(column));
  // The arrow goes before a right-aligned title and after a left-aligned one.
  if (c.rightAligned) return std::string(arrow) + std::string(font) + c.title + "</font>";
  return std::string(font) + c.title + "</font>" + std::string(arrow);
}

std::string InfoTable::TableHtml() const {
  std::string html(kTableStart);
  html += kStyleBlock;
  html += "<tr>";
  for (int j = 0; j < static_cast<int>(columns_.size()); ++j) {
    const InfoColumn& c = columns_[static_cast<std::size_t>(j)];
    const std::string width = std::to_string(ColumnWidth(j)) + "%";
    // The name header opens with a black two-space span and a space, matching the swatch and space
    // that open each name cell.
    if (j == 0)
      html += "<td bgcolor=\"#000000\" align=\"left\" width=\"" + width +
              "\"><span style=\"background-color:#000000\">&nbsp;&nbsp;</span>&nbsp;";
    else
      html += std::string(c.rightAligned ? "<td class=\"rgt-hdr\" width=\"" : "<td class=\"lft-hdr\" width=\"") +
              width + "\">";
    // The same link text that a header rewrite puts into the link.
    html += LinkStart(j + 1) + HeaderLinkHtml(j) + "</a></td>";
  }
  html += "</tr>";
  for (int i = 0; i < source_->RowCount(); ++i) {
    html += "<tr>";
    for (int j = 0; j < static_cast<int>(columns_.size()); ++j) {
      const InfoColumn& c = columns_[static_cast<std::size_t>(j)];
      const std::string text = source_->CellText(i, c.id);
      // Each name cell holds two elements: the swatch span, whose background SetBackground
      // changes, and the name span, which receives HTML.
      if (j == 0)
        html += "<td class=\"nm\"><span id=\"" + SwatchId(i) + "\" style=\"background-color:#" +
                ColourText(source_->RowColour(i)) + "\">&nbsp;&nbsp;</span>&nbsp;<span id=\"" + CellId(i, 0) +
                "\">" + text + "</span></td>";
      else
        html += std::string(c.rightAligned ? "<td class=\"rgt\"><span id=\"" : "<td class=\"lft\"><span id=\"") +
                CellId(i, j) + "\">" + text + "</span></td>";
    }
    html += "</tr>";
  }
  html += "</table>";
  return html;
}

void InfoTable::Load() {
  source_->Rebuild();
  BuildColumns();
  // The sort is applied to the fresh snapshot before the HTML is generated, so the page starts in
  // sorted order.
  if (direction_ != SortDirection::None)
    source_->Sort(columns_[static_cast<std::size_t>(sortIndex_)].id, direction_ == SortDirection::Descending);
  page_.SetTable(TableHtml());
  loaded_ = true;
}

void InfoTable::Update() {
  // Nothing is written before the first Load.
  if (!loaded_) return;
  if (source_->NeedsRebuild()) {
    Load();
    return;
  }
  // No cell changed, so the page stays as it is.
  if (!source_->RefreshRows()) return;
  // With auto sort on, the rows are re-sorted instead of only rewritten. A sort on the name column
  // (index 0) is not re-sorted here; only its changed cells are written.
  if (autoSort_ && direction_ != SortDirection::None && sortIndex_ != 0) {
    Sort();
    return;
  }
  UpdateCells();
  if (direction_ == SortDirection::None) return;
  // A change in the sorted column leaves the rows out of order: the arrow goes,
  // unless every value changed to one and the same.
  const int id = columns_[static_cast<std::size_t>(sortIndex_)].id;
  // For example, if all three rows' sorted values change to 0, then any, all and equal stay true
  // and the arrow is kept; if only one row changes, the sort is dropped.
  bool any = false, all = true, equal = true;
  const int rows = source_->RowCount();
  for (int i = 0; i < rows; ++i) {
    const bool changed = source_->CellChanged(i, id);
    any = any || changed;
    all = all && changed;
    if (i > 0 && source_->Value(i, id) != source_->Value(0, id)) equal = false;
  }
  if (any && !(all && equal)) {
    direction_ = SortDirection::None;
    RewriteHeaders();
  }
}

void InfoTable::UpdateCells() {
  // Starts at column 1, so name cells are rewritten only by a sort. The first failed write ends
  // the whole pass.
  for (int j = 1; j < static_cast<int>(columns_.size()); ++j) {
    const int id = columns_[static_cast<std::size_t>(j)].id;
    for (int i = 0; i < source_->RowCount(); ++i)
      if (source_->CellChanged(i, id) && !page_.SetInnerText(CellId(i, j), source_->CellText(i, id))) return;
  }
}

void InfoTable::Sort() {
  if (direction_ == SortDirection::None) return;
  const int id = columns_[static_cast<std::size_t>(sortIndex_)].id;
  // If the order is unchanged, writing the changed cells is enough. Otherwise rows have moved, and
  // every cell, name and swatch is rewritten.
  if (!source_->Sort(id, direction_ == SortDirection::Descending)) {
    UpdateCells();
    return;
  }
  for (int i = 0; i < source_->RowCount(); ++i) {
    for (int j = 0; j < static_cast<int>(columns_.size()); ++j) {
      const std::string text = source_->CellText(i, columns_[static_cast<std::size_t>(j)].id);
      // Name cells take HTML, the other cells plain text.
      const bool done = j == 0 ? page_.SetInnerHtml(CellId(i, 0), text) : page_.SetInnerText(CellId(i, j), text);
      if (!done) return;
    }
    if (!page_.SetBackground(SwatchId(i), source_->RowColour(i))) return;
  }
}

void InfoTable::RewriteHeaders(bool withArrows) {
  // Header link ids are "1", "2" and so on; a failed write stops at that column.
  for (int j = 0; j < static_cast<int>(columns_.size()); ++j)
    if (!page_.SetInnerHtml(std::to_string(j + 1), HeaderLinkHtml(j, withArrows))) return;
}

void InfoTable::HeaderClicked(int linkId) {
  const int column = linkId - 1;
  if (column < 0 || column >= static_cast<int>(columns_.size())) return;
  // A second click on the active sort column flips its direction. Any other column, or a click
  // while unsorted, starts a descending sort.
  if (direction_ != SortDirection::None && column == sortIndex_) {
    direction_ = direction_ == SortDirection::Descending ? SortDirection::Ascending : SortDirection::Descending;
  } else {
    direction_ = SortDirection::Descending;
    sortIndex_ = column;
  }
  // The headers show the new state even if Sort then writes nothing.
  RewriteHeaders();
  Sort();
}

void InfoTable::SetAutoSort(bool on) {
  autoSort_ = on;
  if (!on) return;
  // Turning auto sort on while unsorted restores a descending sort on the current column.
  if (direction_ == SortDirection::None) {
    direction_ = SortDirection::Descending;
    RewriteHeaders();
  }
  Sort();
}

void InfoTable::ShowArrows(bool shown) {
  // Without an active sort there is no arrow, so nothing needs rewriting.
  if (direction_ != SortDirection::None) RewriteHeaders(shown);
}

}  // namespace tw
