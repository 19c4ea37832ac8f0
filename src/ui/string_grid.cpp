/*
 * Presents a QTableWidget as a grid whose row 0 and optional column 0 are ordinary addresses,
 * although Qt keeps headers outside its cell numbering. The constructor fixes the look and column
 * count, then SetRowCount fills the cells with blank items. Cell and SetCell share one
 * translation: subtract 1 from the row, and 1 from the column when there is a fixed column.
 * Without scroll bars the widget's size is fixed once, from the shape it was built with.
 */
#include "ui/string_grid.h"

#include <QFont>
#include <QHeaderView>

namespace gl {

namespace {

QTableWidgetItem* CentredItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    // Enabled is the only flag, which leaves the item neither selectable nor editable while its
    // text keeps the normal colour.
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

}  // namespace

StringGrid::StringGrid(const GridShape& shape, QWidget* parent) : QTableWidget(parent), shape_(shape)
{
    QFont font(shape.FontFamily);
    font.setPixelSize(shape.FontPixels);
    setFont(font);
    // The fixed column is drawn by the vertical header, so it is not a Qt column: 5 columns with a
    // fixed one give 4 here.
    setColumnCount(shape.Columns - (shape.FixedColumn ? 1 : 0));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    if (!shape.ScrollBars) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    QHeaderView* top = horizontalHeader();
    top->setFont(font);
    top->setMinimumSectionSize(8);
    top->setDefaultSectionSize(shape.ColumnWidth);
    top->setSectionResizeMode(QHeaderView::Fixed);
    top->setDefaultAlignment(Qt::AlignCenter);
    top->setFixedHeight(kRowHeight);
    top->setHighlightSections(false);
    top->setSectionsClickable(false);

    QHeaderView* side = verticalHeader();
    side->setFont(font);
    side->setMinimumSectionSize(8);
    side->setDefaultSectionSize(kRowHeight);
    side->setSectionResizeMode(QHeaderView::Fixed);
    side->setDefaultAlignment(Qt::AlignCenter);
    side->setHighlightSections(false);
    side->setSectionsClickable(false);
    side->setVisible(shape.FixedColumn);
    if (shape.FixedColumn) side->setFixedWidth(shape.ColumnWidth);

    // Cells, fixed cells and the corner as the laboratory's tables colour
    // them, lines between all of them.
    setStyleSheet(QStringLiteral("QTableWidget { background-color: rgb(192, 220, 192); gridline-color: rgb(128, 128, "
                                 "128); color: black; }"
                                 "QHeaderView::section { background-color: rgb(166, 202, 240); color: black; "
                                 "border: none; border-right: 1px solid rgb(128, 128, 128); "
                                 "border-bottom: 1px solid rgb(128, 128, 128); padding: 0px; }"
                                 "QTableCornerButton::section { background-color: rgb(166, 202, 240); border: none; "
                                 "border-right: 1px solid rgb(128, 128, 128); "
                                 "border-bottom: 1px solid rgb(128, 128, 128); }"));
    // Comes after setColumnCount, since it creates one item per column in each new row. The fixed
    // size below uses shape.Rows, so a later SetRowCount does not resize the widget.
    SetRowCount(shape.Rows);
    if (!shape.ScrollBars) setFixedSize(FullSize());
}

void StringGrid::SetRowCount(int rows)
{
    // Only rows from the old count on get new items, so existing texts survive growth. Asking for
    // 5 rows gives 4 data rows below the header; 1 or less gives none, and RowCount() then still
    // reports 1 for the header.
    const int old = rowCount();
    setRowCount(rows > 1 ? rows - 1 : 0);
    for (int r = old; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) setItem(r, c, CentredItem(QString()));
        if (shape_.FixedColumn) setVerticalHeaderItem(r, CentredItem(QString()));
    }
    // Header items are made only where missing, so changing the row count keeps the column titles.
    for (int c = 0; c < columnCount(); ++c)
        if (!horizontalHeaderItem(c)) setHorizontalHeaderItem(c, CentredItem(QString()));
}

QString StringGrid::Cell(int column, int row) const
{
    // With a fixed column, (2, 3) becomes Qt cell row 2, column 1, and column 0 becomes -1, which
    // selects the vertical header. Without one, the column passes through unchanged. A position
    // that has no item reads as an empty string.
    const int c = column - (shape_.FixedColumn ? 1 : 0);
    const QTableWidgetItem* item = nullptr;
    if (row == 0 && c < 0) return cornerText_;
    if (row == 0) item = horizontalHeaderItem(c);
    else if (c < 0) item = verticalHeaderItem(row - 1);
    else item = this->item(row - 1, c);
    return item ? item->text() : QString();
}

void StringGrid::SetCell(int column, int row, const QString& text)
{
    const int c = column - (shape_.FixedColumn ? 1 : 0);
    if (row == 0 && c < 0) {
        cornerText_ = text;   // the corner shows no text; the tables only put blanks there
        return;
    }
    // An existing item is reused, which keeps its alignment and flags; a new one is made below
    // only where none exists, and the table then owns it.
    QTableWidgetItem* item = row == 0 ? horizontalHeaderItem(c) : c < 0 ? verticalHeaderItem(row - 1) : this->item(row - 1, c);
    if (item) {
        item->setText(text);
        return;
    }
    if (row == 0) setHorizontalHeaderItem(c, CentredItem(text));
    else if (c < 0) setVerticalHeaderItem(row - 1, CentredItem(text));
    else setItem(row - 1, c, CentredItem(text));
}

void StringGrid::ScrollRowToBottom(int row)
{
    // Rows count from 1 here, and rowCount() leaves out the header, so the last data row is
    // accepted while the header row and anything past the end are ignored.
    if (row < 1 || row > rowCount()) return;
    // The scroll range follows the new rows only once the view has laid
    // them out, which it otherwise leaves to the event loop.
    executeDelayedItemsLayout();
    updateGeometries();
    scrollToItem(item(row - 1, 0), QAbstractItemView::PositionAtBottom);
}

QSize StringGrid::FullSize() const
{
    // The frame is counted on both sides. The header row and fixed column are already in the
    // shape's counts: the default 5 by 5 shape gives 320 by 120 pixels plus the frame.
    const int frame = 2 * frameWidth();
    const int width = shape_.Columns * shape_.ColumnWidth + frame;
    const int height = shape_.Rows * kRowHeight + frame;
    return {width, height};
}

}  // namespace gl
