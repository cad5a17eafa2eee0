/*
 * Adapts a list of inspector items to a two-column Qt item model: column 0 holds the item's name
 * and image, column 1 its value text. Each row is a heap Node owned either by top_ or by its
 * parent Node's children vector. Every model index carries a raw pointer to its Node, so nodes
 * must stay where they are until the next Reset. Children are built on demand: hasChildren answers
 * from the item, and the view's canFetchMore and fetchMore calls append children in batches of
 * kFetchBatch, with every node made counted in made_.
 */
#include "ui/inspector_tree_model.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace tw {
namespace {

// Index base for images_: an item's image value minus this picks its icon, so the four image kinds
// must be consecutive values starting at StringEditable.
constexpr int kFirstImage = static_cast<int>(ItemImage::StringEditable);

// Passes the explicit length, so the conversion does not depend on a terminating zero byte.
QString Text(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

}  // namespace

QIcon InspectorItemImage(ItemImage image) {
  // A small tag: "ab" for a text, "#" for a number; blue when it can be
  // edited, grey when it cannot.
  const bool text = image == ItemImage::StringEditable || image == ItemImage::StringReadOnly;
  const bool editable = image == ItemImage::StringEditable || image == ItemImage::NumberEditable;
  // A new QPixmap has undefined contents, so it is filled transparent before drawing.
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor colour = editable ? QColor(40, 90, 200) : QColor(128, 128, 128);
  painter.setPen(colour.darker(130));
  painter.setBrush(colour.lighter(editable ? 190 : 150));
  painter.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 2, 2);
  QFont font = painter.font();
  // The two-letter "ab" gets a smaller font than "#" so that it fits inside the 14-pixel-wide text
  // rectangle.
  font.setPixelSize(text ? 9 : 10);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(colour.darker(160));
  painter.drawText(QRect(1, 2, 14, 12), Qt::AlignCenter, text ? "ab" : "#");
  return QIcon(pixmap);
}

InspectorTreeModel::InspectorTreeModel(QObject* parent) : QAbstractItemModel(parent) {
  // The four icons are painted once here, and data() hands out these stored copies instead of
  // painting one per row.
  for (int i = 0; i < 4; ++i) images_[i] = InspectorItemImage(static_cast<ItemImage>(kFirstImage + i));
}

InspectorTreeModel::~InspectorTreeModel() = default;

// Each item is moved into a new top-level Node that has no parent and records its row. The
// begin/end reset pair makes views drop every index first, which matters because top_.clear()
// frees the Nodes those indexes point to.
void InspectorTreeModel::Reset(std::vector<InspectorItem> items) {
  beginResetModel();
  top_.clear();
  made_ = 0;
  for (InspectorItem& item : items) {
    const int row = static_cast<int>(top_.size());
    top_.push_back(std::unique_ptr<Node>(new Node{std::move(item), nullptr, row, {}}));
  }
  // Only top-level rows exist after a reset; fetchMore adds deeper rows to made_.
  made_ = static_cast<int>(top_.size());
  endResetModel();
}

InspectorTreeModel::Node* InspectorTreeModel::NodeOf(const QModelIndex& index) const {
  // An invalid index stands for the root, which has no Node; callers read null as the top level.
  return index.isValid() ? static_cast<Node*>(index.internalPointer()) : nullptr;
}

InspectorItem* InspectorTreeModel::Item(const QModelIndex& index) const {
  Node* node = NodeOf(index);
  return node ? &node->item : nullptr;
}

void InspectorTreeModel::ValueChanged(const QModelIndex& index) {
  if (!index.isValid()) return;
  // Covers both cells of the row, whichever column the given index is in.
  emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(1));
}

QModelIndex InspectorTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column < 0 || column > 1 || row < 0) return {};
  // Uses the parent's children, or top_ for the root. The Node pointer is stored in the index so
  // that NodeOf can recover it without a search.
  const auto& rows = parent.isValid() ? NodeOf(parent)->children : top_;
  if (row >= static_cast<int>(rows.size())) return {};
  return createIndex(row, column, rows[static_cast<std::size_t>(row)].get());
}

QModelIndex InspectorTreeModel::parent(const QModelIndex& child) const {
  Node* node = NodeOf(child);
  if (!node || !node->parent) return {};
  // A parent index always uses column 0 and the row stored when the parent Node was made. That row
  // stays right because children are only appended, never removed, between resets.
  return createIndex(node->parent->row, 0, node->parent);
}

int InspectorTreeModel::rowCount(const QModelIndex& parent) const {
  // Only column 0 has children, so a value cell reports none.
  if (parent.column() > 0) return 0;
  return static_cast<int>(parent.isValid() ? NodeOf(parent)->children.size() : top_.size());
}

int InspectorTreeModel::columnCount(const QModelIndex&) const { return 2; }

QVariant InspectorTreeModel::data(const QModelIndex& index, int role) const {
  Node* node = NodeOf(index);
  if (!node) return {};
  const InspectorItem& item = node->item;
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
    return Text(index.column() == 0 ? item.Name() : item.ValueText());
  if (role == Qt::DecorationRole && index.column() == 0)
    return images_[static_cast<int>(item.Image()) - kFirstImage];
  return {};
}

QVariant InspectorTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return section == 0 ? QString("Name") : QString("Value");
}

bool InspectorTreeModel::hasChildren(const QModelIndex& parent) const {
  if (!parent.isValid()) return !top_.empty();
  if (parent.column() > 0) return false;
  // Answers from the item, not from children, so the expand arrow shows before any child has been
  // fetched.
  return NodeOf(parent)->item.Expandable();
}

bool InspectorTreeModel::canFetchMore(const QModelIndex& parent) const {
  Node* node = NodeOf(parent);
  // More children remain while fewer have been built than the item reports; the root and column 1
  // never fetch.
  return node && parent.column() == 0 && node->children.size() < node->item.ChildCount();
}

void InspectorTreeModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  Node* node = NodeOf(parent);
  const auto first = static_cast<std::uint32_t>(node->children.size());
  // Example: with ChildCount 600 and 512 already built, first is 512 and last is min(600, 768),
  // which is 600, so 88 rows are inserted.
  const std::uint32_t last = std::min<std::uint32_t>(node->item.ChildCount(), first + kFetchBatch);
  beginInsertRows(parent, static_cast<int>(first), static_cast<int>(last) - 1);
  for (std::uint32_t i = first; i < last; ++i)
    node->children.push_back(std::unique_ptr<Node>(new Node{node->item.Child(i), node, static_cast<int>(i), {}}));
  made_ += static_cast<int>(last - first);
  endInsertRows();
}

}  // namespace tw
