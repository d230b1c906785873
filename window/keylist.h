#pragma once
// The rows of lstKeys: row i is the key of slot i of the text table. A key
// becomes display text only when the view asks for it, so filling the list
// costs one reset however many keys there are.

#include "codepage/codepage.h"

#include <QAbstractListModel>

namespace vorlix {

struct TTextTable;

class TKeyListModel final : public QAbstractListModel {
  Q_OBJECT

public:
  TKeyListModel(const TTextTable& table, const TCodePage& codePage, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // Between the two the table may change under the rows; the view reads
  // nothing until EndReset says how many keys there are now.
  void BeginReset();
  void EndReset(int rows);
  // The keys changed places; the number of rows stays.
  void KeysMoved();

private:
  const TTextTable& table_;
  TCodePage codePage_;
  int rows_ = 0;
};

}  // namespace vorlix
