/*
 * Builds a row of three editable boxes and turns their text into a records filter. AddBox gives
 * each box "全部" as its first entry, AddChoices appends values found in received records, Filter
 * reads the boxes back and Reset returns them to their starting state. Typed text counts as much
 * as a picked entry.
 */
#include "ui/records_filter_bar.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <set>
#include <string>

namespace gl {

namespace {

// "全部" or nothing: no filter.
std::optional<std::string> FilterText(const QComboBox& box)
{
    const QString text = box.currentText().trimmed();
    if (text.isEmpty() || text == RecordsFilterBar::tr("全部")) return std::nullopt;
    return text.toStdString();
}

}  // namespace

RecordsFilterBar::RecordsFilterBar(QWidget* parent) : QWidget(parent)
{
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(4);
    account_ = AddBox("AccountFilter", tr("账号"));
    workstation_ = AddBox("WorkstationFilter", tr("工作站"));
    day_ = AddBox("DayFilter", tr("日期"));
    // lineEdit() is null for a box that is not editable, so this relies on AddBox having made it
    // editable.
    day_->lineEdit()->setPlaceholderText(QStringLiteral("2024-03-05"));
}

QComboBox* RecordsFilterBar::AddBox(const char* objectName, const QString& caption)
{
    auto* label = new QLabel(caption, this);
    auto* box = new QComboBox(this);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItem(tr("全部"));
    box->setMinimumWidth(80);
    row_->addWidget(label);
    row_->addWidget(box, 1);
    return box;
}

std::optional<RecordsFilter> RecordsFilterBar::Filter(bool teacher, QString* problem) const
{
    RecordsFilter filter;
    if (!teacher) return filter;
    filter.Account = FilterText(*account_);
    filter.Workstation = FilterText(*workstation_);
    if (const std::optional<std::string> day = FilterText(*day_)) {
        filter.Day = ParseRecordsDate(*day);
        if (!filter.Day) {
            if (problem) *problem = tr("“%1”不是日期（例如 2024-03-05）").arg(QString::fromStdString(*day));
            return std::nullopt;
        }
    }
    return filter;
}

void RecordsFilterBar::AddChoices(const std::vector<RecordMeta>& meta)
{
    std::set<QString> accounts, workstations, days;
    for (const RecordMeta& m : meta) {
        if (!m.Account.empty()) accounts.insert(QString::fromStdString(m.Account));
        if (!m.Workstation.empty()) workstations.insert(QString::fromStdString(m.Workstation));
        // A zero time would offer a day at the 1970 epoch as a choice, so it is left out.
        if (m.RecordedAtMs != 0)
            days.insert(QDateTime::fromMSecsSinceEpoch(m.RecordedAtMs).date().toString(Qt::ISODate));
    }
    auto add = [](QComboBox* box, const std::set<QString>& values) {
        // The set sorts one batch only and new values go to the end: B from a first answer and A
        // from a second leave the box as "全部", B, A.
        for (const QString& v : values)
            if (box->findText(v, Qt::MatchExactly) < 0) box->addItem(v);
    };
    add(account_, accounts);
    add(workstation_, workstations);
    add(day_, days);
}

void RecordsFilterBar::Reset()
{
    for (QComboBox* box : {account_, workstation_, day_}) {
        // clear() also empties the edit line, and the first item added to an empty box becomes
        // current, so the box shows "全部" again.
        box->clear();
        box->addItem(tr("全部"));
    }
}

void RecordsFilterBar::AddToRow(QWidget* widget)
{
    widget->setParent(this);
    row_->addWidget(widget);
}

}  // namespace gl
