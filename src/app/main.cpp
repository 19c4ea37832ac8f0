// GensetLab, the laboratory's desktop program: the operator desk and every
// window of the laboratory over one plant (see ui/laboratory.h).

#include <QApplication>

#include "ui/fonts.h"
#include "ui/laboratory.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("GensetLab"));
    gl::InstallFontSubstitutions();
    return gl::RunLaboratory(app, gl::LaboratoryOptionsFrom(QApplication::arguments()));
}
