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
//
// With a records server the rows come from the server instead, read on the
// records destination's thread: "查看数据" starts the reading and the window
// says so ("正在读取…") until the rows (or the failure) come back. A teacher
// (rights reaching [records] teacher_rights) sees every account's and
// workstation's records and gets filters by account, workstation and day;
// anybody else sees their own records and no filters.

#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "core/plant_state.h"
#include "store/data_records.h"
#include "store/records_destination.h"
#include "ui/records_filter_bar.h"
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

    // Reads through a records destination that uses a records server (it
    // outlives the window), as viewer() may see them.
    void SetRecordsSource(RecordsDestination* destination, std::function<RecordsViewer()> viewer);
    bool UsesServer() const { return records_ != nullptr; }
    // The login changed: the filters follow the viewer's rights, and the
    // rows of another account are blanked.
    void ViewerChanged();

    // "查看数据": every stored row into the three tables, the newest in view.
    // False when the store cannot be read (shown in a message box naming
    // the file); the tables stay as they were then. From a records server
    // the reading only starts (true; false when a filter is not valid): the
    // rows, or the failure in QueryStatus(), come when it is done.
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
    // Who made the rows shown, where and when (records server).
    const std::vector<RecordMeta>& ShownMeta() const { return shownMeta_; }

    // The teacher's filters ("全部": no filter) and the reading's state.
    RecordsFilterBar& Filters() const { return *filters_; }
    QComboBox& AccountFilter() const { return filters_->Account(); }
    QComboBox& WorkstationFilter() const { return filters_->Workstation(); }
    QComboBox& DayFilter() const { return filters_->Day(); }
    QLabel& QueryStatus() const { return *queryStatus_; }
    bool Querying() const { return querying_; }

    // The window drawn offscreen as it looks now.
    QImage Snapshot();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Fill(const std::vector<DataRecord>& rows, const std::vector<RecordMeta>& meta = {});
    bool StartQuery();
    void QueryDone(const DataRecordList& list);
    bool IsTeacher(const RecordsViewer& viewer) const;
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
    std::vector<RecordMeta> shownMeta_;
    bool newestPending_ = false;

    RecordsDestination* records_ = nullptr;
    std::function<RecordsViewer()> viewer_;
    RecordsFilterBar* filters_ = nullptr;
    QLabel* queryStatus_ = nullptr;
    bool querying_ = false;
    uint64_t queryNumber_ = 0;       // the reading whose answer is awaited
    std::string shownAccount_;       // the viewer whose rows are shown
};

}  // namespace gl
