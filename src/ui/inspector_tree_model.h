#pragma once
// The two columns of an inspector page as one item model: names (with the
// hierarchy and the item images) on the left, values on the right, so that
// each value row stays beside its name row whatever is expanded or scrolled.
// Rows are made lazily: a variable's children exist only once it has been
// expanded, and then only as many as the view has asked for, in batches of
// kFetchBatch.

#include <QAbstractItemModel>
#include <QIcon>
#include <memory>
#include <vector>

#include "match/inspector_model.h"

namespace tw {

class InspectorTreeModel final : public QAbstractItemModel {
  Q_OBJECT
 public:
  static constexpr int kFetchBatch = 256;

  explicit InspectorTreeModel(QObject* parent = nullptr);
  ~InspectorTreeModel() override;

  // Replaces every row by these top-level items.
  void Reset(std::vector<InspectorItem> items);
  InspectorItem* Item(const QModelIndex& index) const;
  // Tells the views that the item's value changed.
  void ValueChanged(const QModelIndex& index);
  // Rows made so far below every level, the top level included.
  int RowsMade() const { return made_; }

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 private:
  struct Node {
    InspectorItem item;
    Node* parent;
    int row;
    std::vector<std::unique_ptr<Node>> children;
  };
  Node* NodeOf(const QModelIndex& index) const;

  std::vector<std::unique_ptr<Node>> top_;
  int made_ = 0;
  QIcon images_[4];  // by ItemImage, from 3
};

// The 16x16 image of an item kind.
QIcon InspectorItemImage(ItemImage image);

}  // namespace tw
