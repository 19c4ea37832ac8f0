#pragma once
// The teacher's filters over the records of a records server: account,
// workstation and day, each an editable choice offering "全部" and the values
// seen in the answers so far. The history window and the wave-record picker
// show it above their records.

#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "store/records_entry.h"

class QComboBox;
class QHBoxLayout;

namespace gl {

class RecordsFilterBar : public QWidget {
    Q_OBJECT
public:
    explicit RecordsFilterBar(QWidget* parent);

    // The filter the boxes give a teacher; nothing, with the reason in
    // problem, when the day is not a date. "全部" or an empty box filters
    // nothing. Anybody else asks for no filter: the records destination
    // keeps them to their own records.
    std::optional<RecordsFilter> Filter(bool teacher, QString* problem) const;

    // The accounts, workstations and days of these records become choices.
    void AddChoices(const std::vector<RecordMeta>& meta);

    // Back to "全部" alone in every box (another viewer's values are not
    // left for the next one).
    void Reset();

    // A widget placed after the boxes, in the same row.
    void AddToRow(QWidget* widget);

    QComboBox& Account() const { return *account_; }
    QComboBox& Workstation() const { return *workstation_; }
    QComboBox& Day() const { return *day_; }

private:
    QComboBox* AddBox(const char* objectName, const QString& caption);

    QHBoxLayout* row_ = nullptr;
    QComboBox* account_ = nullptr;
    QComboBox* workstation_ = nullptr;
    QComboBox* day_ = nullptr;
};

}  // namespace gl
