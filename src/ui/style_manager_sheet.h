#pragma once
// The style manager sheet: one page per graphic size ("Small Graphics",
// "Medium Graphics", "Large Graphics") listing that size's styles, with the
// three image boxes, a preview at a chosen heading, and New, Rename, Delete
// and Restore. It works on a private collection of the styles folder, read
// without checking images; "&Save" writes the changed styles there and
// cancelling forgets every change.

#include <QDialog>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "language/error_record.h"
#include "presentation/style_file.h"
#include "presentation/style_manager.h"

class QTabWidget;

namespace tw {

// What the style pages make of the text of an image box: the normalised URL
// when it names an image of the right size, else the warning and its caption
// ("Invalid Image", "Invalid Size").
struct ImageBoxCheck {
  bool valid = false;
  std::string url;
  std::string message;
  std::string caption;
};
ImageBoxCheck CheckImageBox(const std::string& text, GraphicSize size);

// A style URL as an image box shows it: a file URL as its plain path.
std::string ImageBoxText(const std::string& url);

// Shows the files that could not be written ("Save Error", with the styles
// folder as its header) in the robot error window; tests put their own hook
// in its place.
using StyleSaveErrorHook =
    std::function<void(QWidget* parent, const std::string& folder, const std::vector<ErrorRecord>& errors)>;
void ShowStyleSaveErrors(QWidget* parent, const std::string& folder, const std::vector<ErrorRecord>& errors);

class StyleManagerSheet final : public QDialog {
  Q_OBJECT
 public:
  explicit StyleManagerSheet(std::filesystem::path folder, QWidget* parent = nullptr);

  StyleManager& Styles() { return styles_; }
  QTabWidget& Pages() { return *tabs_; }

  // How the sheet warns and asks; tests answer without modal boxes.
  std::function<void(const std::string& text, const std::string& caption)> warn;
  // The one-line prompt "Style Name": the name, or nothing when cancelled.
  std::function<std::optional<std::string>(const std::string& start)> askName;
  std::function<std::string(const std::string& current)> chooseImage;
  StyleSaveErrorHook saveErrors = &ShowStyleSaveErrors;

  // "&Save": writes the changed styles, then closes.
  void accept() override;

 private:
  std::filesystem::path folder_;
  StyleManager styles_;
  QTabWidget* tabs_ = nullptr;
};

}  // namespace tw
