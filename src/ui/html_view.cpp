#include "ui/html_view.h"

#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

namespace tw {
namespace {

// The sort arrows: 7 x 4 pixel triangles, pointing up (ascending) or down.
QImage SortArrow(bool ascending) {
  QImage image(7, 4, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int row = 0; row < 4; ++row) {
    const int width = ascending ? 1 + 2 * row : 7 - 2 * row;
    const int left = (7 - width) / 2;
    for (int x = left; x < left + width; ++x) image.setPixelColor(x, row, QColor(0xC0, 0xE4, 0xF0));
  }
  return image;
}

// An id inside a link names the whole link, which may begin with a picture
// that Qt does not give the id to.
int LinkStart(QTextDocument& page, int position, int blockStart) {
  QTextCursor probe(&page);
  probe.setPosition(position + 1);
  const QString href = probe.charFormat().anchorHref();
  if (href.isEmpty()) return position;
  while (position > blockStart) {
    probe.setPosition(position);  // the format of the character before
    if (probe.charFormat().anchorHref() != href) break;
    --position;
  }
  return position;
}

}  // namespace

HtmlView::HtmlView(QWidget* parent) : QTextBrowser(parent) {
  setOpenLinks(false);
  setContextMenuPolicy(Qt::NoContextMenu);
  connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { emit linkClicked(url); });
}

QVariant HtmlView::loadResource(int type, const QUrl& name) {
  if (type == QTextDocument::ImageResource && name.scheme() == "res") {
    if (name.path().endsWith("ascend.gif")) return SortArrow(true);
    if (name.path().endsWith("descend.gif")) return SortArrow(false);
  }
  return QTextBrowser::loadResource(type, name);
}

void HtmlView::SetPage(const QString& html) {
  elements_.clear();
  setHtml(html);
  // Qt keeps an element's id as an anchor name on its first character.
  QTextDocument* page = document();
  for (QTextBlock block = page->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      for (const QString& id : fragment.charFormat().anchorNames()) {
        QTextCursor cursor(page);
        cursor.setPosition(LinkStart(*page, fragment.position(), block.position()));
        cursor.setKeepPositionOnInsert(true);
        elements_.emplace(id, cursor);
      }
    }
}

QTextCursor HtmlView::ElementRange(const QString& id) const {
  const auto it = elements_.find(id);
  if (it == elements_.end()) return {};
  QTextCursor range = it->second;
  range.clearSelection();
  range.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  return range;
}

QString HtmlView::ElementText(const QString& id) const {
  const QTextCursor range = ElementRange(id);
  return range.isNull() ? QString() : range.selectedText();
}

void HtmlView::Replace(const QString& id, const QString& text, bool html) {
  QTextCursor range = ElementRange(id);
  range.setKeepPositionOnInsert(false);  // it is to end after the new text
  const int start = range.selectionStart();
  // The format of the element's first character, without the id (given back
  // below).
  QTextCursor probe(document());
  probe.setPosition(range.hasSelection() ? start + 1 : start);
  QTextCharFormat format = probe.charFormat();
  format.setAnchorNames({});
  range.beginEditBlock();
  range.removeSelectedText();
  if (html) {
    // The new text keeps the element's type face unless it names its own.
    QString style;
    if (!format.fontFamilies().toStringList().isEmpty())
      style += "font-family:'" + format.fontFamilies().toStringList().first() + "';";
    if (format.fontPointSize() > 0) style += "font-size:" + QString::number(format.fontPointSize()) + "pt;";
    range.insertHtml(style.isEmpty() ? text : "<span style=\"" + style + "\">" + text + "</span>");
  } else {
    range.insertText(text, format);
  }
  range.endEditBlock();
  if (range.position() > start && !format.anchorHref().isEmpty()) {
    // A link stays a link over its new text.
    QTextCursor whole(document());
    whole.setPosition(start);
    whole.setPosition(range.position(), QTextCursor::KeepAnchor);
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(format.anchorHref());
    whole.mergeCharFormat(link);
  }
  if (range.position() > start) {
    QTextCursor head(document());
    head.setPosition(start);
    head.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    QTextCharFormat named;
    named.setAnchor(true);
    named.setAnchorNames({id});
    head.mergeCharFormat(named);
  }
}

bool HtmlView::SetInnerText(const QString& id, const QString& text) {
  if (!HasElement(id)) return false;
  Replace(id, text, false);
  return true;
}

bool HtmlView::SetInnerHtml(const QString& id, const QString& html) {
  if (!HasElement(id)) return false;
  Replace(id, html, true);
  return true;
}

bool HtmlView::SetBackground(const QString& id, const QColor& colour) {
  const auto it = elements_.find(id);
  if (it == elements_.end()) return false;
  // The swatch: the characters from the id on that carry a background.
  const int start = it->second.position();
  const QTextBlock block = document()->findBlock(start);
  const int blockEnd = block.position() + block.length() - 1;
  QTextCursor probe(document());
  int end = start;
  while (end < blockEnd) {
    probe.setPosition(end + 1);  // the format of the character at `end`
    if (!probe.charFormat().hasProperty(QTextFormat::BackgroundBrush)) break;
    ++end;
  }
  if (end == start) return false;
  QTextCursor run(document());
  run.setPosition(start);
  run.setPosition(end, QTextCursor::KeepAnchor);
  QTextCharFormat format;
  format.setBackground(colour);
  run.mergeCharFormat(format);
  return true;
}

QColor HtmlView::Background(const QString& id) const {
  const auto it = elements_.find(id);
  if (it == elements_.end()) return {};
  QTextCursor probe = it->second;
  probe.clearSelection();
  probe.movePosition(QTextCursor::NextCharacter);
  return probe.charFormat().background().color();
}

void HtmlView::CopyAll() {
  selectAll();
  copy();
  QTextCursor cursor = textCursor();
  cursor.clearSelection();
  setTextCursor(cursor);
}

}  // namespace tw
