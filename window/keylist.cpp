/*
 * Serves the table's keys to the view, with a row count of its own that changes only in EndReset.
 */
#include "window/keylist.h"

#include "window/displaytext.h"
#include "text/table.h"

#include <algorithm>

namespace vorlix {

TKeyListModel::TKeyListModel(const TTextTable& table, const TCodePage& codePage, QObject* parent)
    : QAbstractListModel(parent), table_(table), codePage_(codePage) {}

int TKeyListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant TKeyListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_) return {};
  return ToDisplay(table_.Texts[index.row()].Key, codePage_);
}

void TKeyListModel::BeginReset() { beginResetModel(); }

void TKeyListModel::EndReset(int rows) {
  // A row number indexes Texts directly, so the count must stay from 0 to MaxTexts.
  rows_ = std::clamp(rows, 0, MaxTexts);
  endResetModel();
}

void TKeyListModel::KeysMoved() {
  // The range includes its last row; an empty list has none to name.
  if (rows_ > 0) emit dataChanged(index(0), index(rows_ - 1), {Qt::DisplayRole});
}

}  // namespace vorlix
