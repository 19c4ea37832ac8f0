#pragma once
// The help menu: the about box "关于" (product, version, the machine's
// physical memory and how much of it is in use, closed with "确定"), the
// help document in Help/ and the tutorial web page, both handed to the
// desktop shell.

#include <QDialog>
#include <QImage>
#include <QString>
#include <cstdint>

#include "store/installation.h"

class QLabel;
class QPushButton;

namespace gl {

struct MemoryStatus {
    bool Known = false;          // the figures below could be read
    uint64_t TotalKb = 0;        // physical memory, KiB
    int LoadPercent = 0;         // share of it in use, 0 .. 100
};

// From the text of /proc/meminfo: MemTotal, and in use what MemAvailable
// leaves (MemFree + Buffers + Cached on kernels without MemAvailable).
MemoryStatus ParseMemInfo(const QByteArray& meminfo);
MemoryStatus ReadMemoryStatus();

// "#,###' KB'": thousands separated by commas, nothing for 0.
QString FormatPhysicalMemory(uint64_t kb);
// "%d %%".
QString FormatMemoryLoad(int percent);

class TAboutSoftware : public QDialog {
    Q_OBJECT
public:
    explicit TAboutSoftware(QString product = QString::fromUtf8(kDefaultCaption), QWidget* parent = nullptr);

    QLabel* ProductLabel() const { return product_; }
    QLabel* VersionLabel() const { return version_; }
    QLabel* PhysicalMemoryLabel() const { return memory_; }
    QLabel* MemoryLoadLabel() const { return load_; }
    QPushButton* OkButton() const { return ok_; }

    // Reads the memory figures again (each time the box is shown).
    void ShowMemory(const MemoryStatus& status);

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLabel* product_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* memory_ = nullptr;
    QLabel* load_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// The program's version, as the build gives it.
QString ProgramVersion();

// The about box with this machine's figures, drawn offscreen.
QImage RenderAboutDialog();

enum class ShellOpen {
    Opened,          // handed to the desktop shell, which took it
    NotConfigured,   // no document or no address is configured
    Missing,         // the configured document is not in Help/
    Refused,         // the shell could not open it
};

// "帮助文件": Help/<document> of the installation (in English the English
// guide, HelpDocumentName in ui/translations.h), opened by the desktop's
// viewer for its kind. "视频网站": the configured tutorial address in the
// default browser. The desk shows no message for either outcome.
ShellOpen OpenHelpDocument(const InstallationSettings& settings);
ShellOpen OpenTutorialPage(const InstallationSettings& settings);

}  // namespace gl
