#pragma once
// The history window "历史数据" (THistoryF) and the desk's "数据记录" action.
//
// The window reads every stored data record back into three tables, one per
// device family: governor, excitation regulator, synchronizer. A read-back
// refills the tables with all stored rows (they scroll, together, and the
// newest row is brought into view); each row is headed by its record time.
// "清除数据" blanks the tables without touching the store; "导出数据" writes
// the rows shown as a CSV file. The window is made once at start-up and keeps
// its content while hidden.

#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "core/plant_state.h"
#include "store/data_records.h"
#include "ui/string_grid.h"

namespace gl {

// The desk's "数据记录" button: appends one record of the present plant
// state, stamped with the plant's clock (the local time before the first
// display tick). A failure is shown in a message box over parent that names
// the file; no row is written then.
DataRecordAppend RecordDataFromDesk(QWidget* parent, const Plant& p, const QString& dataRoot);

// Cell texts of the two run modes: "闭环" for 1, "开环" for any other
// value; "恒UG", "恒IF", "恒a", "恒Q" for 0 .. 3 and nothing for others.
QString GovernorRunModeText(int mode);
std::optional<QString> ExcitationRunModeText(int mode);

class THistoryF : public QWidget {
    Q_OBJECT
public:
    // The window as the laboratory's platform measures it, frame included,
    // and the client area inside that frame which the layout fills.
    static constexpr int kWindowWidth = 1314;
    static constexpr int kWindowHeight = 477;
    static constexpr int kClientWidth = 1298;
    static constexpr int kClientHeight = 438;
    // Blank rows shown while fewer records are shown.
    static constexpr int kBlankRows = 19;

    explicit THistoryF(QString dataRoot, QWidget* parent = nullptr);

    // "查看数据": every stored row into the three tables, the newest in view.
    // False when the store cannot be read (shown in a message box naming
    // the file); the tables stay as they were then.
    bool ReadBack();
    // "清除数据": blank tables; the store is left alone.
    void Blank();
    // The rows shown as CSV into file; Ok, or why not.
    StoreResult ExportShownRows(const QString& file) const;

    // Tables 1 (governor), 2 (excitation), 3 (synchronizer).
    StringGrid& Grid(int n) const { return *grids_[n - 1]; }
    QGroupBox& Group(int n) const { return *groups_[n - 1]; }
    QPushButton& ReadBackButton() const { return *readBack_; }
    QPushButton& BlankButton() const { return *blank_; }
    QPushButton& ExportButton() const { return *export_; }
    const std::vector<DataRecord>& ShownRows() const { return shown_; }

    // The window drawn offscreen as it looks now.
    QImage Snapshot();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Fill(const std::vector<DataRecord>& rows);
    // Brings the newest row into view; a hidden window does it when shown.
    void ScrollToNewest();
    void AskAndExport();

    QString dataRoot_;
    QGroupBox* groups_[3] = {};
    StringGrid* grids_[3] = {};
    QPushButton* readBack_ = nullptr;
    QPushButton* blank_ = nullptr;
    QPushButton* export_ = nullptr;
    std::vector<DataRecord> shown_;
    bool newestPending_ = false;
};

}  // namespace gl
