// The window's controls: kinds, parents, places, sizes, texts, first states
// and tab order.

#include "window/UMain.h"

#include "window/keylist.h"
#include "window/memotext.h"
#include "text/table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOptionFrame>
#include <qdrawutil.h>
#include <QStyledItemDelegate>

#include <optional>

namespace vorlix {

namespace {

constexpr int RowHeight = 13;

// One line per row, cut off at the right edge as a Windows list box cuts it:
// no "…" in place of the end, and a key's line breaks put nothing below it.
class TRowDelegate final : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), RowHeight};
  }

protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->textElideMode = Qt::ElideNone;
    option->text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QChar::LineSeparator);
  }
};

class TKeyListView final : public QListView {
public:
  using QListView::QListView;
  // The style's frame is thinner than the height was made for: the spare
  // pixels go above and below the rows, so that no row is cut.
  void ShowWholeRows() {
    const int spare = (height() - 2 * frameWidth()) % RowHeight;
    setViewportMargins(0, spare / 2, 0, spare - spare / 2);
  }

protected:
  // A click below the last row of a short list is a click on the last row,
  // as in a Windows list box.
  void mousePressEvent(QMouseEvent* event) override {
    std::optional<QMouseEvent> moved;
    QListView::mousePressEvent(OnLastRow(event, moved));
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    std::optional<QMouseEvent> moved;
    QListView::mouseDoubleClickEvent(OnLastRow(event, moved));
  }

  // Single selection that the user cannot empty: a click where no row is and
  // Ctrl on the selected row (mouse or Space) leave the selection as it is.
  // Only the program's own steps (loading, "Schließen") clear it.
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override {
    if (!index.isValid()) return QItemSelectionModel::NoUpdate;
    const auto flags = QListView::selectionCommand(index, event);
    if (flags & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)) return QItemSelectionModel::NoUpdate;
    return flags;
  }

private:
  // The event itself, or a copy in `moved` lifted onto the last row when it lies below it.
  QMouseEvent* OnLastRow(QMouseEvent* event, std::optional<QMouseEvent>& moved) const {
    const int rows = model() ? model()->rowCount() : 0;
    if (rows == 0) return event;
    const QRect last = visualRect(model()->index(rows - 1, 0));
    const QPointF at = event->position();
    if (at.y() <= last.bottom() || at.x() < 0 || at.x() >= viewport()->width()) return event;
    const QPointF onLast(at.x(), last.center().y());
    moved.emplace(event->type(), onLast, viewport()->mapToGlobal(onLast), event->button(), event->buttons(),
                  event->modifiers(), event->pointingDevice());
    return &*moved;
  }
};

class TListBelowStyle final : public QProxyStyle {
public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

// A group box as the platform draws one: an etched frame whose top edge runs
// through the middle of the caption, which stands 8 pixels in with the frame
// cut out behind it. Styles that put the caption above the frame and the
// frame's top below it (Fusion) would run the frame across the controls that
// the layout places from 16 pixels down; so the box draws itself, the same
// under every style.
class TGroupFrame final : public QGroupBox {
public:
  using QGroupBox::QGroupBox;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const QRect caption(CaptionLeft, 0, metrics.horizontalAdvance(title()), metrics.height());
    painter.save();
    painter.setClipRegion(QRegion(rect()).subtracted(QRegion(caption)));
    qDrawShadeRect(&painter, rect().adjusted(0, metrics.height() / 2, 0, 0), palette(), true, 1, 0);
    painter.restore();
    style()->drawItemText(&painter, caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextHideMnemonic, palette(),
                          isEnabled(), title(), QPalette::WindowText);
  }

private:
  static constexpr int CaptionLeft = 8;
};

template <class T>
T* Make(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* w = new T(parent);
  w->setObjectName(QLatin1String(name));
  w->setGeometry(left, top, width, height);
  return w;
}

QLabel* MakeLabel(QWidget* parent, const char* name, int top, const QString& text) {
  auto* label = Make<QLabel>(parent, name, 160, top, 192, 17);
  label->setText(text);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, int left, int top, int width, const QString& text) {
  auto* button = Make<QPushButton>(parent, name, left, top, width, 25);
  button->setText(text);
  button->setEnabled(false);
  button->setAutoDefault(false);
  return button;
}

// A single-line edit box, 21 pixels high. Qt centres its text on the glyph
// boxes the font reports; a face whose boxes are far taller than its lines
// (under Wine a maths face standing in for Tahoma reports 46 pixels at 11)
// would put the text above the box, out of sight. Such a box shows its text
// from the top.
QLineEdit* MakeEdit(QWidget* parent, const char* name, int left, int top, int width) {
  auto* edit = Make<QLineEdit>(parent, name, left, top, width, 21);
  QStyleOptionFrame option;
  option.initFrom(edit);
  option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
  const int room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).height();
  if (edit->fontMetrics().boundingRect(QStringLiteral("ÄÖÜ Suchbegriff gjpqy")).height() > room)
    edit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  edit->setEnabled(false);
  return edit;
}

}  // namespace

void TfrmMain::CreateControls() {
  Label1 = MakeLabel(this, "Label1", 256, QStringLiteral("visit"));
  Label2 = MakeLabel(this, "Label2", 272, QStringLiteral(VORLIX_UPDATE_URL));
  Label2->setCursor(Qt::PointingHandCursor);
  // The window's background is the button face, which would make a label's
  // ink the button text; the link keeps the colour of its own.
  QPalette blue = Label2->palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  Label2->setPalette(blue);
  Label2->setForegroundRole(QPalette::WindowText);
  Label2->installEventFilter(this);
  Label3 = MakeLabel(this, "Label3", 288, QStringLiteral("for updates"));

  auto* keyView = Make<TKeyListView>(this, "lstKeys", 8, 96, 137, 173);
  keyView->ShowWholeRows();
  lstKeys = keyView;
  keys_ = new TKeyListModel(*table_, codePage_, lstKeys);
  lstKeys->setModel(keys_);
  lstKeys->setSelectionMode(QAbstractItemView::SingleSelection);
  lstKeys->setUniformItemSizes(true);
  lstKeys->setItemDelegate(new TRowDelegate(lstKeys));
  lstKeys->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lstKeys->setTextElideMode(Qt::ElideNone);
  lstKeys->setEnabled(false);

  memText = Make<TMemoEdit>(this, "memText", 152, 72, 209, 89);
  memText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memText->setTabChangesFocus(true);
  memText->setEnabled(false);

  grpRead = Make<TGroupFrame>(this, "grpRead", 8, 8, 305, 49);
  grpRead->setTitle(QStringLiteral(" Sprachdatei "));
  cmdRead = MakeButton(grpRead, "cmdRead", 112, 16, 88, QStringLiteral("Öffnen"));
  cmbLang = Make<QComboBox>(grpRead, "cmbLang", 16, 16, 81, 21);
  cmbLang->setEditable(false);
  // The list opens below the box (above it where the screen ends), as on
  // Windows, not over it at the chosen row as some styles place it.
  auto* listBelow = new TListBelowStyle;
  listBelow->setParent(cmbLang);
  cmbLang->setStyle(listBelow);
  cmbLang->view()->setItemDelegate(new TRowDelegate(cmbLang->view()));
  cmdUnload = MakeButton(grpRead, "cmdUnload", 200, 16, 89, QStringLiteral("Schließen"));

  cmdApply = MakeButton(this, "cmdApply", 160, 168, 97, QStringLiteral("Übernehmen"));
  cmdSave = MakeButton(this, "cmdSave", 264, 168, 89, QStringLiteral("Speichern"));
  cmdSort = MakeButton(this, "cmdSort", 8, 280, 137, QStringLiteral("alphabetisch sortieren"));
  for (QPushButton* button : {cmdRead, cmdUnload, cmdApply, cmdSave, cmdSort}) button->installEventFilter(this);
  txtQuick = MakeEdit(this, "txtQuick", 8, 72, 137);

  grpSearch = Make<TGroupFrame>(this, "grpSearch", 152, 200, 209, 49);
  grpSearch->setTitle(QStringLiteral(" Suche in Texten "));
  txtSearch = MakeEdit(grpSearch, "txtSearch", 8, 18, 97);
  txtSearch->setText(QStringLiteral("Suchbegriff"));
  txtSearch->installEventFilter(this);
  cmdSearch = MakeButton(grpSearch, "cmdSearch", 160, 16, 41, QStringLiteral("Go!"));
  cmdSearch->installEventFilter(this);
  chkCase = Make<QCheckBox>(grpSearch, "chkCase", 112, 16, 41, 25);
  chkCase->setText(QStringLiteral("a=A"));
  chkCase->setChecked(true);
  chkCase->setToolTip(QStringLiteral("Groß-/Kleinschreibung ignorieren"));
  chkCase->setEnabled(false);

  // Tab order: the window's own controls, each group's controls in its place.
  QWidget* const order[] = {lstKeys, memText,  cmdRead, cmbLang,  cmdUnload, cmdApply,
                            cmdSave, cmdSort, txtQuick, txtSearch, cmdSearch, chkCase};
  for (std::size_t i = 1; i < std::size(order); ++i)
    QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace vorlix
