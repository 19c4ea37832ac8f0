#pragma once
// The wave display "同期波形" (TWaveDisp): opens a wave record of 录波数据/
// and plots the ticked channels in stacked bands of one chart, the bottom
// axis fixed at 0 … 3600 points and the left one at −500 … 500. Each ticked
// channel gets a band; its samples are scaled into the band's half height.
// Series slots keep their colours (yellow, lime, red, yellow …), so the
// first ticked channel is always yellow, the second lime and so on.
//
// A change of the ticked channels plots the open record again at once.
// "打开" lists the records of 录波数据/ newest first; after a 1QF close the
// window offers the record just written. The window exists from start-up,
// so records are written while it is hidden.
//
// With a records server the records come from the server: "打开" lists them
// (read on the records destination's thread, "正在读取…" meanwhile) and the
// chosen one is loaded the same way. A teacher filters the list by account,
// workstation and day; anybody else sees their own records.

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "recorder/wave_recorder.h"
#include "store/records_destination.h"
#include "ui/records_filter_bar.h"

namespace gl {

// The display's own state, plain data.
struct WaveDisplayState {
    bool ChannelSelected[kWaveChannels] = {};
    int BandHalfHeight = 0;              // chart units
    int Baseline[kWaveChannels] = {};    // chart units, per channel
    double WaveScale = 0.0;              // chart units per sample count
    int SeriesChannel[kWaveChannels] = {};  // channel shown by each series slot
    int ActiveSeriesCount = 0;
};

// The bands of the ticked channels: with e ticked, half height (1000 / e) / 2
// (whole numbers), the k-th ticked channel's baseline 500 − (2k − 1) x half
// height. With none ticked every baseline is 0 and the half height stays.
void LayoutWaveBands(WaveDisplayState& s, const bool ticked[kWaveChannels]);
// Series slots for the ticked channels in channel order.
void AssignWaveSeries(WaveDisplayState& s, const bool ticked[kWaveChannels]);
// Chart height of a sample of channel c.
int WavePlotY(const WaveDisplayState& s, int channel, int sample);

inline constexpr int kWavePlotPoints = 4000;

// The wave records (*.txt) of a folder, newest first: by the time their name
// gives, by their modification time when the name is not a record's.
struct WaveRecordEntry {
    QString Path;
    QDateTime Time;
};
std::vector<WaveRecordEntry> ListWaveRecords(const QString& folder);

// "打开": the records of 录波数据/ newest first, the offered one chosen; a
// file elsewhere through "其他文件…".
class WaveRecordPicker : public QDialog {
    Q_OBJECT
public:
    WaveRecordPicker(const QString& folder, const QString& offered, QWidget* parent = nullptr);
    QListWidget& List() const { return *list_; }
    QString ChosenPath() const { return chosen_; }

private:
    QString folder_;
    QListWidget* list_ = nullptr;
    QString chosen_;
};

// "打开" with a records server: the records the viewer may see, newest
// first, read without waiting; a teacher's filters ("全部": no filter) and
// "查看" read the list again.
class ServerWaveRecordPicker : public QDialog {
    Q_OBJECT
public:
    ServerWaveRecordPicker(RecordsDestination& destination, std::function<RecordsViewer()> viewer,
                           QWidget* parent = nullptr);
    // Reads the list again with the filters as they are; false when a filter
    // is not valid (said in Status()).
    bool Refresh();
    // The login changed: the filters follow the viewer's rights; the list
    // of another account is emptied.
    void ViewerChanged();

    QListWidget& List() const { return *list_; }
    RecordsFilterBar& Filters() const { return *filters_; }
    QComboBox& AccountFilter() const { return filters_->Account(); }
    QComboBox& WorkstationFilter() const { return filters_->Workstation(); }
    QComboBox& DayFilter() const { return filters_->Day(); }
    QLabel& Status() const { return *status_; }
    bool Querying() const { return querying_; }
    // The record (its key) the offer or the list brings forward.
    void SetOffered(const QString& key) { offered_ = key; }

signals:
    // A record was chosen ("打开" or a double click): its key and file name.
    void Chosen(const QString& key, const QString& fileName);

private:
    bool IsTeacher(const RecordsViewer& viewer) const;
    void Listed(const WaveRecordList& list);

    RecordsDestination& destination_;
    std::function<RecordsViewer()> viewer_;
    RecordsFilterBar* filters_ = nullptr;
    QLabel* status_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* open_ = nullptr;
    QString offered_;
    bool querying_ = false;
    uint64_t queryNumber_ = 0;
    std::string listedAccount_;
};

class TWaveDisp : public QWidget {
    Q_OBJECT
public:
    // The window as the laboratory's platform measures it, frame included,
    // and its client area.
    static constexpr int kWindowWidth = 1199;
    static constexpr int kWindowHeight = 624;
    static constexpr int kClientWidth = 1183;
    static constexpr int kClientHeight = 585;
    static constexpr int kPanelWidth = 120;
    static const QColor kSlotColours[3];   // yellow, clLime, clRed

    explicit TWaveDisp(QString dataRoot, QWidget* parent = nullptr);

    // Lists and loads through a records destination that uses a records
    // server (it outlives the window), as viewer() may see them.
    void SetRecordsSource(RecordsDestination* destination, std::function<RecordsViewer()> viewer);
    bool UsesServer() const { return records_ != nullptr; }
    void ViewerChanged();
    // The server's picker ("打开" with a records server); null without one.
    ServerWaveRecordPicker* ServerPicker() const { return picker_; }
    // Loads a record of the server by its key and plots it when it comes;
    // a failure is said in LoadStatus() and in a message box.
    void OpenServerRecord(const QString& key, const QString& fileName = {});
    // After a 1QF close with a records server: the record just sent, by its key.
    void OfferServerRecord(const std::string& key);
    QLabel& LoadStatus() const { return *loadStatus_; }
    bool Loading() const { return loading_; }
    // The key of the server's record open; empty for a file.
    QString OpenKey() const { return openKey_; }

    // Reads a record and plots it. A file under 200 lines is ignored
    // silently, one that is not a record is reported; either way the open
    // record stays as it was. False then.
    bool OpenWaveFile(const QString& path);
    // "打开": the record picker, then OpenWaveFile.
    void ChooseAndOpen();
    // "清除": an empty chart; the record is closed.
    void ClearRecord();

    // After a 1QF close: the record just written is offered ("显示"). The
    // desk passes the path of each text record its wave writer reports
    // (WaveFileWrite::Path, set whenever the text file was written).
    void OfferRecord(const QString& path);
    bool OpenOfferedRecord();
    // Opens the newest record of 录波数据/ (for a picture after a scenario);
    // false when there is none.
    bool OpenNewestRecord();
    QString OfferedRecord() const { return offered_; }
    QString OpenRecord() const { return open_; }

    // The stages of a plot.
    void LayoutBands();
    void ClearChart();
    void AssignSeries();
    void PlotWave();

    QCheckBox& Box(int channel) const { return *boxes_[channel]; }
    QLineSeries& Series(int slot) const { return *series_[slot]; }
    QChartView& ChartView() const { return *view_; }
    QWidget& Panel() const { return *panel_; }
    QMenu& ContextMenu() const { return *menu_; }
    QAction& OpenAction() const { return *openAction_; }
    QAction& ClearAction() const { return *clearAction_; }
    QPushButton& OfferButton() const { return *offerButton_; }
    const WaveDisplayState& State() const { return state_; }
    const WaveSamples& Samples() const { return *samples_; }
    QString WaveFolder() const;

    // The window drawn offscreen as it looks now.
    QImage Snapshot();

private:
    void SelectionChanged();
    // The record just read into samples_ is the open one and is plotted.
    void ShowOpened(const QString& name, const QString& tip);
    void Ticked(bool ticked[kWaveChannels]) const;

    QString dataRoot_;
    std::unique_ptr<WaveSamples> samples_;
    WaveDisplayState state_;
    QCheckBox* boxes_[kWaveChannels] = {};
    QLineSeries* series_[kWaveChannels] = {};
    QChart* chart_ = nullptr;
    QChartView* view_ = nullptr;
    QWidget* panel_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* openAction_ = nullptr;
    QAction* clearAction_ = nullptr;
    QWidget* offer_ = nullptr;
    QLabel* offerName_ = nullptr;
    QPushButton* offerButton_ = nullptr;
    QLabel* openName_ = nullptr;
    QString offered_;
    QString open_;

    RecordsDestination* records_ = nullptr;
    ServerWaveRecordPicker* picker_ = nullptr;
    QLabel* loadStatus_ = nullptr;
    QString offeredKey_;
    QString openKey_;
    bool loading_ = false;
    uint64_t loadNumber_ = 0;
};

}  // namespace gl
