#pragma once
// The modeless info window of one panel ("Robot Score", "Team Score",
// "Robot Energy", "Robot Places"): the table in an HTML view, "&Auto Sort",
// "&Done", "&Copy" and "&Help". Its placement, sort column, direction and
// auto sort are kept under the panel's title in the settings store
// (TITLE_IDX, _IDY, _IDWidth, _IDHeight, _IDAutoSort, _IDSortIdx, _IDSorted)
// and written when the window goes.

#include <QDialog>
#include <functional>
#include <memory>

#include "ui/info_table.h"

class QCheckBox;
class QPushButton;

namespace tw {

class HtmlView;
class SettingsStore;

inline constexpr int kInfoDefaultWidth = 400;
inline constexpr int kInfoDefaultHeight = 354;
inline constexpr const char* kCopiedText =
    "Data has been copied to the clipboard. Use the paste command in another application to transfer the data.";

class InfoWindow final : public QDialog, private InfoPage {
 public:
  // `store` may be null (nothing is read or kept); `help` opens the help, or
  // is empty (then "&Help" is disabled).
  InfoWindow(std::unique_ptr<InfoSource> source, SettingsStore* store, std::function<void()> help,
             QWidget* parent = nullptr);
  ~InfoWindow() override;

  // After a turn that changed points, places or energies, and at game start.
  void Update() { table_.Update(); }
  // Select all, copy, and the "Confirmed" box unless switched off.
  void Copy();

  InfoTable& Table() { return table_; }
  HtmlView& View() { return *view_; }
  QCheckBox& AutoSortBox() { return *autoSort_; }

 private:
  // ---- InfoPage ----
  void SetTable(const std::string& tableHtml) override;
  bool SetInnerText(const std::string& id, const std::string& text) override;
  bool SetInnerHtml(const std::string& id, const std::string& html) override;
  bool SetBackground(const std::string& id, std::uint32_t colorref) override;

  void SaveChoices();
  std::string Key(const char* suffix) const;

  HtmlView* view_;
  QCheckBox* autoSort_;
  QPushButton* help_;
  SettingsStore* store_;
  InfoTable table_;
};

}  // namespace tw
