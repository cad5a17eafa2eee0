#pragma once
// A small HTML view on Qt's rich-text browser, as the score panels and the
// status pages need it: a page is set once, its elements are then found by
// id and changed in place (inner text, inner HTML, background colour), clicks
// on links are reported with the link's address and never navigate, and the
// whole page can be selected and copied.
//
// An element with an id is the text from its id to the end of its paragraph
// (its table cell on our pages), except a colour swatch, which is the run of
// characters from its id that carry a background colour. The view keeps a
// cursor per id that follows the edits, so an update costs no page walk.

#include <QColor>
#include <QTextBrowser>
#include <QTextCursor>
#include <map>

namespace tw {

class HtmlView : public QTextBrowser {
  Q_OBJECT
 public:
  explicit HtmlView(QWidget* parent = nullptr);

  // Replaces the page and finds its elements.
  void SetPage(const QString& html);
  bool HasElement(const QString& id) const { return elements_.count(id) != 0; }
  // The element's text, or an empty string when there is no such element.
  QString ElementText(const QString& id) const;
  // False (nothing changed) when the page has no element with that id.
  bool SetInnerText(const QString& id, const QString& text);
  bool SetInnerHtml(const QString& id, const QString& html);
  bool SetBackground(const QString& id, const QColor& colour);
  QColor Background(const QString& id) const;

  // The browser's own select all, copy to the clipboard, clear the selection.
  void CopyAll();

  // Pictures the pages name by "res://tarnex32.exe/..." that the view draws
  // itself (the sort arrows).
  QVariant loadResource(int type, const QUrl& name) override;

 signals:
  void linkClicked(const QUrl& address);

 private:
  QTextCursor ElementRange(const QString& id) const;
  void Replace(const QString& id, const QString& text, bool html);

  std::map<QString, QTextCursor> elements_;
};

}  // namespace tw
