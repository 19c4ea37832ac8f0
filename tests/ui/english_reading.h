/*
 * Walks a window's widget tree and gathers two lists: texts that still hold Chinese characters and
 * texts that need more room than they have. Read is the entry. It tries its widget against each
 * kind it knows, passes menus, charts and tables to their helpers, then calls itself on the child
 * widgets, adding to the same Reading all the way down. Nothing here empties that Reading, so each
 * window needs a fresh one. Apart from grid cells, fit is judged on visible widgets, so the window
 * has to be shown before it is read.
 */
#pragma once
// Reading a window as the user does: every text it shows (titles, tool tips,
// labels, buttons, menus and their actions, group boxes, tabs, list and combo
// box items, table cells and headers, chart series and axes), to find Chinese
// left in an English window and texts that do not fit the widget showing
// them.

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QAbstractSeries>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <algorithm>
#include <string>
#include <vector>

#include "ui/string_grid.h"

namespace gl::test {

// Works on UTF-16 units in three blocks, which take in ideographs, Chinese punctuation and
// fullwidth forms. A fullwidth colon (U+FF1A) left in an English text therefore counts as Chinese,
// while a degree sign (U+00B0) does not.
inline bool HasCjk(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF);
    });
}

// Every text the user reads in window w and its children, each with where
// it was found; and every text that does not fit the widget showing it.
struct Reading {
    std::vector<std::string> Chinese;
    std::vector<std::string> Cut;
};

// Qt derives an action's tool tip from its text when none is set, so one untranslated action
// usually gives two lines. Submenus are not followed here; Read meets them as child widgets.
inline void ReadActions(const QList<QAction*>& actions, const std::string& where, Reading& r)
{
    for (const QAction* a : actions) {
        if (HasCjk(a->text())) r.Chinese.push_back(where + " action: " + a->text().toStdString());
        if (HasCjk(a->toolTip())) r.Chinese.push_back(where + " action tooltip: " + a->toolTip().toStdString());
    }
}

inline void ReadChart(const QChart& chart, const std::string& where, Reading& r)
{
    auto look = [&](const QString& text, const char* what) {
        if (HasCjk(text)) r.Chinese.push_back(where + " " + what + ": " + text.toStdString());
    };
    look(chart.title(), "chart title");
    for (const QAbstractSeries* s : chart.series()) look(s->name(), "series");
    for (const QAbstractAxis* a : chart.axes()) look(a->titleText(), "axis");
    for (const QLegendMarker* m : chart.legend()->markers()) look(m->label(), "legend");
}

inline void ReadItems(const QTableWidget& table, const std::string& where, Reading& r)
{
    auto look = [&](const QTableWidgetItem* item, const char* what) {
        // QTableWidget returns null for a cell or header that was never given an item.
        if (!item) return;
        if (HasCjk(item->text())) r.Chinese.push_back(where + " " + what + ": " + item->text().toStdString());
        if (HasCjk(item->toolTip())) r.Chinese.push_back(where + " " + what + " tooltip: " + item->toolTip().toStdString());
    };
    for (int row = 0; row < table.rowCount(); ++row) look(table.verticalHeaderItem(row), "row header");
    for (int column = 0; column < table.columnCount(); ++column) look(table.horizontalHeaderItem(column), "column header");
    for (int row = 0; row < table.rowCount(); ++row)
        for (int column = 0; column < table.columnCount(); ++column) look(table.item(row, column), "item");
}

inline void Read(QWidget& w, Reading& r)
{
    // The place opens each finding: class name, blank, object name. The desk test drops its
    // scrolling banner by the prefix "QLabel StatusPanel2 ", so a change to this format must be
    // made there too.
    const std::string where = w.metaObject()->className() + std::string(" ") + w.objectName().toStdString();
    auto look = [&](const QString& text, const char* what) {
        if (HasCjk(text)) r.Chinese.push_back(where + " " + what + ": " + text.toStdString());
    };
    look(w.windowTitle(), "title");
    look(w.toolTip(), "tooltip");
    // A text exactly as wide as its widget fits: 80 of 80 passes, 81 of 80 is reported. Hidden
    // widgets are left out, as a layout may not have given them their width yet.
    auto fits = [&](const QString& text, int needed) {
        if (w.isVisible() && !text.isEmpty() && needed > w.width())
            r.Cut.push_back(where + " '" + text.toStdString() + "' needs " + std::to_string(needed) + " of " +
                            std::to_string(w.width()));
    };
    if (auto* label = qobject_cast<QLabel*>(&w)) {
        look(label->text(), "text");
        // The size hint of an unwrapped label includes its frame and margin. A wrapped label
        // breaks to the width it gets, so only its height can fall short.
        if (!label->wordWrap()) {
            fits(label->text(), label->sizeHint().width());
        } else if (label->isVisible() && !label->text().isEmpty() &&
                   label->heightForWidth(label->width()) > label->height()) {
            // A wrapped text needs the height of its lines.
            r.Cut.push_back(where + " '" + label->text().toStdString() + "' needs " +
                            std::to_string(label->heightForWidth(label->width())) + " of " +
                            std::to_string(label->height()) + " pixels of height");
        }
    }
    if (auto* button = qobject_cast<QAbstractButton*>(&w)) {
        look(button->text(), "text");
        if (qobject_cast<QCheckBox*>(&w) || qobject_cast<QRadioButton*>(&w)) {
            // The indicator and the text.
            fits(button->text(), button->sizeHint().width());
        } else {
            // The text and a little frame; the style's smallest button width
            // is no need of the text.
            fits(button->text(), button->fontMetrics().horizontalAdvance(button->text()) + 8);
        }
    }
    if (auto* edit = qobject_cast<QLineEdit*>(&w)) look(edit->placeholderText(), "placeholder");
    if (auto* box = qobject_cast<QGroupBox*>(&w)) {
        look(box->title(), "title");
        fits(box->title(), box->fontMetrics().horizontalAdvance(box->title()) + 16);
    }
    // Tabs, combo boxes and lists are read through their items, so entries not on screen now are
    // checked for Chinese as well. Their widths are not measured.
    if (auto* tabs = qobject_cast<QTabWidget*>(&w))
        for (int i = 0; i < tabs->count(); ++i) look(tabs->tabText(i), "tab");
    if (auto* combo = qobject_cast<QComboBox*>(&w))
        for (int i = 0; i < combo->count(); ++i) look(combo->itemText(i), "item");
    if (auto* list = qobject_cast<QListWidget*>(&w))
        for (int i = 0; i < list->count(); ++i) {
            look(list->item(i)->text(), "item");
            look(list->item(i)->toolTip(), "item tooltip");
        }
    if (qobject_cast<QMenuBar*>(&w) || qobject_cast<QMenu*>(&w)) ReadActions(w.actions(), where, r);
    if (auto* view = qobject_cast<QChartView*>(&w); view && view->chart()) ReadChart(*view->chart(), where, r);
    if (auto* table = qobject_cast<QTableWidget*>(&w)) ReadItems(*table, where, r);
    // All columns share one width, so each cell is measured against the same limit. Unlike the
    // widgets above, cells are measured even while the grid is hidden. Cell takes the column
    // first.
    if (auto* grid = qobject_cast<StringGrid*>(&w)) {
        const QFontMetrics metrics(grid->font());
        for (int row = 0; row < grid->RowCount(); ++row)
            for (int column = 0; column < grid->Shape().Columns; ++column) {
                const QString cell = grid->Cell(column, row);
                look(cell, "cell");
                if (metrics.horizontalAdvance(cell) > grid->Shape().ColumnWidth)
                    r.Cut.push_back(where + " cell '" + cell.toStdString() + "' wider than its column");
            }
    }
    // Children also include layouts and other plain objects, which the cast skips. Dialogs owned
    // by this widget are children too and are read even when closed.
    for (QObject* child : w.children())
        if (auto* widget = qobject_cast<QWidget*>(child)) Read(*widget, r);
}

// Each line starts with a line break, so the list stands below the failure message; an empty list
// gives an empty string.
inline std::string Lines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines) out += "\n  " + l;
    return out;
}

}  // namespace gl::test
