#pragma once
// The laboratory's read-only tables: a grid of money-green cells with grid
// lines and centred text, a fixed header row (and, where a table has one, a
// fixed first column of row labels) in sky blue, one font for the whole
// table, a default column width and rows 24 pixels high. Cells are addressed
// as (column, row) with row 0 the header row and column 0 the fixed column
// where there is one; the fixed parts stay in place while the cells scroll.

#include <QColor>
#include <QString>
#include <QTableWidget>

namespace gl {

inline const QColor kMoneyGreen{192, 220, 192};
inline const QColor kSkyBlue{166, 202, 240};

struct GridShape {
    int Columns = 5;             // including a fixed column
    int Rows = 5;                // including the header row
    int ColumnWidth = 64;        // pixels, every column
    bool FixedColumn = false;    // column 0 holds row labels
    QString FontFamily = QStringLiteral("华文楷体");
    int FontPixels = 16;
    bool ScrollBars = false;     // otherwise the grid is sized to show every cell
};

class StringGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 24;

    explicit StringGrid(const GridShape& shape, QWidget* parent = nullptr);

    const GridShape& Shape() const { return shape_; }

    // Rows including the header row; new rows are blank.
    int RowCount() const { return rowCount() + 1; }
    void SetRowCount(int rows);

    QString Cell(int column, int row) const;
    void SetCell(int column, int row, const QString& text);

    // Scrolls so that data row `row` (from 1) is wholly in view at the
    // bottom, or as far down as the rows allow; at once, also right after
    // the rows changed.
    void ScrollRowToBottom(int row);

    // The size that shows every cell without scrolling.
    QSize FullSize() const;

private:
    GridShape shape_;
    QString cornerText_;   // cell (0, 0) of a table with a fixed column
};

}  // namespace gl
