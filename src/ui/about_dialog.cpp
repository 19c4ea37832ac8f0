#include "ui/about_dialog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <filesystem>
#include <optional>

#include "ui/language.h"
#include "ui/load_dialog.h"
#include "ui/translations.h"

namespace gl {

namespace {

// The value of one "Name:   1234 kB" line, or nothing.
std::optional<uint64_t> MemInfoField(const QByteArray& meminfo, const QByteArray& name)
{
    for (const QByteArray& line : meminfo.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed() != name) continue;
        QByteArray value = line.mid(colon + 1).trimmed();
        if (value.endsWith("kB")) value.chop(2);
        bool ok = false;
        const qulonglong v = value.trimmed().toULongLong(&ok);
        if (!ok) return std::nullopt;
        return static_cast<uint64_t>(v);
    }
    return std::nullopt;
}

}  // namespace

MemoryStatus ParseMemInfo(const QByteArray& meminfo)
{
    MemoryStatus s;
    const std::optional<uint64_t> total = MemInfoField(meminfo, "MemTotal");
    if (!total || *total == 0) return s;
    std::optional<uint64_t> available = MemInfoField(meminfo, "MemAvailable");
    if (!available) {
        const auto free = MemInfoField(meminfo, "MemFree");
        const auto buffers = MemInfoField(meminfo, "Buffers");
        const auto cached = MemInfoField(meminfo, "Cached");
        if (!free) return s;
        available = *free + buffers.value_or(0) + cached.value_or(0);
    }
    const uint64_t avail = std::min(*available, *total);
    s.Known = true;
    s.TotalKb = *total;
    s.LoadPercent = static_cast<int>((*total - avail) * 100 / *total);
    return s;
}

MemoryStatus ReadMemoryStatus()
{
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return ParseMemInfo(f.readAll());
}

QString FormatPhysicalMemory(uint64_t kb)
{
    QString digits = kb == 0 ? QString() : QString::number(kb);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    return digits + QStringLiteral(" KB");
}

QString FormatMemoryLoad(int percent)
{
    return QStringLiteral("%1 %").arg(percent);
}

QString ProgramVersion()
{
    return QStringLiteral(GENSETLAB_VERSION);
}

TAboutSoftware::TAboutSoftware(QString product, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutSoftware"));
    setWindowTitle(QCoreApplication::translate("gl::TAboutSoftware", "关于"));
    setModal(false);
    setFont(DeskDialogFont());
    setFixedSize(360, 200);

    product_ = new QLabel(UiText(product), this);
    product_->setObjectName(QStringLiteral("ProductName"));
    product_->setGeometry(16, 16, 328, 28);
    product_->setAlignment(Qt::AlignCenter);
    QFont big = product_->font();
    big.setPixelSize(16);
    big.setBold(true);
    // A longer name (a translation) drawn smaller, whole.
    while (big.pixelSize() > 11 && QFontMetrics(big).horizontalAdvance(product_->text()) > product_->width() - 4)
        big.setPixelSize(big.pixelSize() - 1);
    product_->setFont(big);

    struct Row {
        const char* Caption;
        QLabel** Value;
        const char* Name;
    };
    const Row rows[] = {
        {QT_TRANSLATE_NOOP("gl::TAboutSoftware", "版本："), &version_, "Version"},
        {QT_TRANSLATE_NOOP("gl::TAboutSoftware", "物理内存："), &memory_, "PhysMem"},
        {QT_TRANSLATE_NOOP("gl::TAboutSoftware", "内存使用率："), &load_, "MemoryLoad"},
    };
    int top = 60;
    for (const Row& r : rows) {
        auto* caption = new QLabel(QCoreApplication::translate("gl::TAboutSoftware", r.Caption), this);
        caption->setGeometry(40, top, 120, 22);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        *r.Value = new QLabel(this);
        (*r.Value)->setObjectName(QString::fromLatin1(r.Name));
        (*r.Value)->setGeometry(168, top, 170, 22);
        top += 26;
    }
    version_->setText(ProgramVersion());

    ok_ = new QPushButton(QCoreApplication::translate("gl::TAboutSoftware", "确定"), this);
    ok_->setObjectName(QStringLiteral("OKButton"));
    ok_->setGeometry((360 - 75) / 2, 150, 75, 27);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::close);

    ShowMemory(ReadMemoryStatus());
}

void TAboutSoftware::ShowMemory(const MemoryStatus& status)
{
    memory_->setText(status.Known ? FormatPhysicalMemory(status.TotalKb) : QCoreApplication::translate("gl::TAboutSoftware", "未知"));
    load_->setText(status.Known ? FormatMemoryLoad(status.LoadPercent) : QCoreApplication::translate("gl::TAboutSoftware", "未知"));
}

void TAboutSoftware::showEvent(QShowEvent* e)
{
    ShowMemory(ReadMemoryStatus());
    QDialog::showEvent(e);
}

QImage RenderAboutDialog()
{
    TAboutSoftware dialog;
    dialog.ensurePolished();
    return dialog.grab().toImage();
}

ShellOpen OpenHelpDocument(const InstallationSettings& settings)
{
    InstallationSettings chosen = settings;
    chosen.HelpDocument = HelpDocumentName(CurrentUiLanguage(), settings.HelpDocument);
    const std::filesystem::path path = HelpDocumentPath(chosen);
    if (path.empty()) return ShellOpen::NotConfigured;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return ShellOpen::Missing;
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path.string()));
    return QDesktopServices::openUrl(url) ? ShellOpen::Opened : ShellOpen::Refused;
}

ShellOpen OpenTutorialPage(const InstallationSettings& settings)
{
    if (settings.TutorialUrl.empty()) return ShellOpen::NotConfigured;
    const QUrl url(QString::fromStdString(settings.TutorialUrl), QUrl::StrictMode);
    if (!url.isValid()) return ShellOpen::Refused;
    return QDesktopServices::openUrl(url) ? ShellOpen::Opened : ShellOpen::Refused;
}

}  // namespace gl
