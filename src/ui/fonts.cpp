#include "ui/fonts.h"

#include <QString>
#include <QStringList>
#include <cmath>

namespace gl {

void InstallFontSubstitutions()
{
    const QStringList kai{QStringLiteral("AR PL UKai CN")};
    QFont::insertSubstitutions(QStringLiteral("楷体"), kai);
    QFont::insertSubstitutions(QStringLiteral("华文楷体"), kai);
    QFont::insertSubstitutions(QStringLiteral("微软雅黑"), {QStringLiteral("Noto Sans CJK SC")});
    QFont::insertSubstitutions(QStringLiteral("宋体"),
                               {QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC")});
}

int DevicePixelSize(int pointSize)
{
    return static_cast<int>(std::lround(pointSize * 96.0 / 72.0));
}

QFont DeviceFont(const std::string& family, int pointSize)
{
    QFont f(QString::fromStdString(family));
    f.setPixelSize(DevicePixelSize(pointSize > 0 ? pointSize : 9));
    // Hinting changes glyph advances with the platform; screen and artwork
    // must agree on widths, so both draw unhinted.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

}  // namespace gl
