/*
 * Lets the user switch eight load steps held in the plant's PLoadClosed and QLoadClosed arrays. A
 * press on an ellipse goes through Switch, which writes the state and recolours the ellipses from
 * the plant, so the dialog keeps no copy of the states. Button1Click passes them on through
 * ApplyLoadSteps and is the one place that sets leaving_, the flag that closeEvent and reject need
 * before they let the dialog go.
 */
#include "ui/load_dialog.h"

#include <QCoreApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "plant/loads.h"

namespace gl {

namespace {

// The idle colour. In each pair just one ellipse stands out: the close ellipse in red when the
// step is closed, the trip ellipse in lime when it is open.
const QColor kMoneyGreen(192, 220, 192);
const QColor kLime(0, 255, 0);
const QColor kRed(255, 0, 0);

constexpr int kEllipseSize = 25;

// The two names become object names and are read as Latin-1, so they must stay plain ASCII; the
// label is looked up in the translations.
struct StepColumn {
    const char* CloseName;
    const char* TripName;
    const char* Label;
};

constexpr StepColumn kResistiveColumns[4] = {
    {"PLoad1H", "PLoad1T", QT_TRANSLATE_NOOP("gl::TLoad", "1.5千欧")},
    {"PLoad2H", "PLoad2T", QT_TRANSLATE_NOOP("gl::TLoad", "900欧")},
    {"PLoad3H", "PLoad3T", QT_TRANSLATE_NOOP("gl::TLoad", "600欧")},
    {"PLoad4H", "PLoad4T", QT_TRANSLATE_NOOP("gl::TLoad", "300欧")},
};
// The inductive steps are labelled with a third of the ohms the network uses.
constexpr StepColumn kInductiveColumns[4] = {
    {"QLoad1H", "QLoad1T", QT_TRANSLATE_NOOP("gl::TLoad", "5000欧")},
    {"QLoad2H", "QLoad2T", QT_TRANSLATE_NOOP("gl::TLoad", "3000欧")},
    {"QLoad3H", "QLoad3T", QT_TRANSLATE_NOOP("gl::TLoad", "2000欧")},
    {"QLoad4H", "QLoad4T", QT_TRANSLATE_NOOP("gl::TLoad", "1000欧")},
};

// Every step's ellipses carry the breaker hints of the desk's 1QF.
constexpr const char* kCloseHint = QT_TRANSLATE_NOOP("gl::TLoad", "1QF合闸");
constexpr const char* kTripHint = QT_TRANSLATE_NOOP("gl::TLoad", "1QF跳闸");

// Group boxes side by side; four columns of 71 pixels in each, a label over
// the close ellipse over the trip ellipse.
constexpr int kGroupTop = 8;
// Four columns of 71 make 284. Across the client area, 8 + 284 + 12 + 284 + 8 gives kClientWidth,
// 596; downwards, 8 + 138 + 12 + 27 + 8 gives kClientHeight, 193. A change here has to be carried
// over to those constants.
constexpr int kGroupWidth = 284;
constexpr int kGroupHeight = 138;
constexpr int kColumnWidth = 71;
constexpr int kLabelTop = 28;
constexpr int kCloseTop = 56;
constexpr int kTripTop = 96;

}  // namespace

QFont DeskDialogFont()
{
    QFont f(QStringLiteral("微软雅黑"));
    f.setPixelSize(13);
    return f;
}

LoadStepEllipse::LoadStepEllipse(QWidget* parent) : QWidget(parent), colour_(kMoneyGreen)
{
    setFixedSize(kEllipseSize, kEllipseSize);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

// RefreshColours sets every ellipse after each press, so an unchanged colour returns early and
// saves the repaint.
void LoadStepEllipse::SetColour(const QColor& c)
{
    if (c == colour_) return;
    colour_ = c;
    update();
}

void LoadStepEllipse::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(colour_);
    // Half a pixel of inset keeps the one-pixel outline inside the widget: it is centred on 0.5
    // and 24.5 and so covers 0 to 25.
    painter.drawEllipse(QRectF(0.5, 0.5, width() - 1.0, height() - 1.0));
}

// Acts on the press, not the release, and does not look at the button. The base handler is not
// called, so the press does not travel on to the group box.
void LoadStepEllipse::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    emit Pressed();
}

TLoad::TLoad(Plant& p, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), p_(p)
{
    setObjectName(QStringLiteral("Load"));
    setWindowTitle(QCoreApplication::translate("gl::TLoad", "负载调节"));
    setModal(true);
    setFixedSize(kClientWidth, kClientHeight);
    setFont(DeskDialogFont());

    // Close and Trip point at the member arrays, so one loop can build both groups and still store
    // each ellipse where CloseEllipse and TripEllipse look for it.
    struct Group {
        LoadKind Kind;
        const char* Title;
        const StepColumn* Columns;
        std::array<LoadStepEllipse*, 4>* Close;
        std::array<LoadStepEllipse*, 4>* Trip;
    };
    const Group groups[2] = {
        {LoadKind::Resistive, QT_TRANSLATE_NOOP("gl::TLoad", "电阻负载"), kResistiveColumns, &pClose_, &pTrip_},
        {LoadKind::Inductive, QT_TRANSLATE_NOOP("gl::TLoad", "电感负载"), kInductiveColumns, &qClose_, &qTrip_},
    };
    for (int g = 0; g < 2; ++g) {
        const Group& group = groups[g];
        auto* box = new QGroupBox(QCoreApplication::translate("gl::TLoad", group.Title), this);
        box->setObjectName(QStringLiteral("GroupBox%1").arg(g + 1));
        box->setGeometry(8 + g * (kGroupWidth + 12), kGroupTop, kGroupWidth, kGroupHeight);
        for (int c = 0; c < 4; ++c) {
            const StepColumn& col = group.Columns[c];
            const int columnLeft = 1 + c * kColumnWidth;
            auto* label = new QLabel(QCoreApplication::translate("gl::TLoad", col.Label), box);
            label->setAlignment(Qt::AlignCenter);
            label->setGeometry(columnLeft, kLabelTop, kColumnWidth, 20);
            // Centres the ellipse in its column: (71 - 25) / 2 is 23, so the first one starts at
            // 24.
            const int left = columnLeft + (kColumnWidth - kEllipseSize) / 2;

            auto* close = new LoadStepEllipse(box);
            close->setObjectName(QString::fromLatin1(col.CloseName));
            close->setToolTip(QCoreApplication::translate("gl::TLoad", kCloseHint));
            close->move(left, kCloseTop);
            auto* trip = new LoadStepEllipse(box);
            trip->setObjectName(QString::fromLatin1(col.TripName));
            trip->setToolTip(QCoreApplication::translate("gl::TLoad", kTripHint));
            trip->move(left, kTripTop);

            // The lambdas copy kind and c, because they run long after this loop's variables are
            // gone.
            const LoadKind kind = group.Kind;
            connect(close, &LoadStepEllipse::Pressed, this, [this, kind, c] { Switch(kind, c, true); });
            connect(trip, &LoadStepEllipse::Pressed, this, [this, kind, c] { Switch(kind, c, false); });
            (*group.Close)[static_cast<size_t>(c)] = close;
            (*group.Trip)[static_cast<size_t>(c)] = trip;
        }
    }

    button1_ = new QPushButton(QCoreApplication::translate("gl::TLoad", "确定"), this);
    button1_->setObjectName(QStringLiteral("Button1"));
    button1_->setGeometry((kClientWidth - 75) / 2, kGroupTop + kGroupHeight + 12, 75, 27);
    button1_->setDefault(true);
    connect(button1_, &QPushButton::clicked, this, &TLoad::Button1Click);

    RefreshColours();
}

// A column outside 0 to 3 makes at() throw std::out_of_range.
LoadStepEllipse* TLoad::CloseEllipse(LoadKind kind, int column) const
{
    return (kind == LoadKind::Resistive ? pClose_ : qClose_).at(static_cast<size_t>(column));
}

LoadStepEllipse* TLoad::TripEllipse(LoadKind kind, int column) const
{
    return (kind == LoadKind::Resistive ? pTrip_ : qTrip_).at(static_cast<size_t>(column));
}

// The column indexes the plant's array unchecked; the constructor's connections pass 0 to 3.
// Pressing the ellipse of the present state writes the same value again.
void TLoad::Switch(LoadKind kind, int column, bool closed)
{
    bool* states = kind == LoadKind::Resistive ? p_.PLoadClosed : p_.QLoadClosed;
    states[column] = closed;
    RefreshColours();
}

void TLoad::RefreshColours()
{
    for (int c = 0; c < 4; ++c) {
        for (LoadKind kind : {LoadKind::Resistive, LoadKind::Inductive}) {
            const bool closed = (kind == LoadKind::Resistive ? p_.PLoadClosed : p_.QLoadClosed)[c];
            CloseEllipse(kind, c)->SetColour(closed ? kRed : kMoneyGreen);
            TripEllipse(kind, c)->SetColour(closed ? kMoneyGreen : kLime);
        }
    }
}

void TLoad::Button1Click()
{
    ApplyLoadSteps(p_);
    // accept() may send a close event on its way, which closeEvent would refuse without the flag.
    // It is cleared afterwards so that the next showing is guarded again.
    leaving_ = true;
    accept();
    leaving_ = false;
}

void TLoad::showEvent(QShowEvent* e)
{
    // The switch states may have been set elsewhere (a scenario) meanwhile.
    RefreshColours();
    QDialog::showEvent(e);
}

void TLoad::closeEvent(QCloseEvent* e)
{
    // The window has no close icon, and a close asked for otherwise (Alt+F4)
    // is refused while the dialog is open: only its button leaves it.
    if (isVisible() && !leaving_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// Escape arrives here, and so can QDialog::closeEvent; both pass only while Button1Click is
// leaving.
void TLoad::reject()
{
    if (leaving_) QDialog::reject();
}

// The dialog is never shown, so ensurePolished applies style and fonts before the grab. No step is
// switched and ApplyLoadSteps is not called, so the plant's load stays as it was.
QImage RenderLoadDialog(Plant& p)
{
    TLoad dialog(p);
    dialog.ensurePolished();
    return dialog.grab().toImage();
}

}  // namespace gl
