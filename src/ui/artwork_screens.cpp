/*
 * Gathers the pictures of the device screens with their fixed drawings, adds the desk's pictures
 * and names them for one language. DrawLaboratoryArtwork drives it: it switches the language, sets
 * up a temporary plant, has LaboratoryArtworkScreens bind the tables to that plant, draws, renames
 * and switches back. Decorations are computed from the same needle and synchroscope functions the
 * live drawing uses, so a change of geometry there carries over to the pictures.
 */
#include "ui/artwork_screens.h"

#include <QString>
#include <cmath>
#include <functional>
#include <memory>

#include "sim/factory_settings.h"
#include "ui/artwork_desk.h"

#include "governor/screen_tables.h"
#if __has_include("excitation/screen_tables.h")
#include "excitation/screen_tables.h"
// Set only where the header was found; it gates the device's row in LaboratoryArtworkScreens, so a
// build without these tables still compiles.
#define GENSETLAB_HAS_LC_TABLES 1
#endif
#if __has_include("synchronizer/screen_tables.h")
#include "synchronizer/screen_tables.h"
// Gates SynchronizerDecoration as well as the device's row, since both need names that come with
// the tables.
#define GENSETLAB_HAS_TQ_TABLES 1
#endif
#if __has_include("protection/screen_tables.h")
#include "protection/screen_tables.h"
#define GENSETLAB_HAS_BH_TABLES 1
#endif

namespace {

using gl::ArtworkScreen;
using gl::PageDecoration;
using gl::Plant;

// The governor's main page carries the scale of its speed needle.
PageDecoration GovernorDecoration(int page)
{
    // Other pages get an empty decoration.
    if (page != gl::kTsMainPage) return {};
    return gl::NeedleScaleDecoration(gl::GovernorSpeedScale());
}

#ifdef GENSETLAB_HAS_TQ_TABLES
// The synchronizer's main page carries the synchroscope's dial and the two
// tracks of its difference bars, where the screen draws pointer and bars.
PageDecoration SynchronizerDecoration(int page)
{
    if (page != 0) return {};
    // The scope's own drawing rule gives the geometry: pointer at zero phase
    // difference, bars at zero and at their longest.
    gl::METERDATA scope = gl::MakeSyncScope();
    const gl::SyncScopeDrawing zero = gl::DrawSyncScope(scope, 0.0, 0.0, 0.0);
    scope = gl::MakeSyncScope();
    // Starts from a fresh scope, so nothing the first drawing may have left in it can enter this
    // one.
    const gl::SyncScopeDrawing longest = gl::DrawSyncScope(scope, 0.0, 99.9, 4.99);
    const double sx = double(gl::kArtworkWidth) / gl::kSyncScopeSpaceWidth;
    const double sy = double(gl::kArtworkHeight) / gl::kSyncScopeSpaceHeight;
    const QPointF pivot(zero.Pointer.X1 * sx, zero.Pointer.Y1 * sy);
    // Scaled before the length is taken, because sx and sy may differ and a length cannot be
    // scaled by either alone.
    const double length =
        std::hypot((zero.Pointer.X2 - zero.Pointer.X1) * sx, (zero.Pointer.Y2 - zero.Pointer.Y1) * sy);

    gl::PageDecoration d;
    gl::DialFace dial;
    dial.Pivot = pivot;
    // The circle lies 7 picture pixels beyond the pointer's tip.
    dial.Radius = length + 7.0;
    dial.MarkStep = 30.0;
    // Labels are keyed by phase from 0 to 270, so -90° stands at 270. The angle rule below turns 0
    // into 90, 90 into 180 and 270 into 360.
    dial.Labels = {{0.0, QStringLiteral("0°")}, {90.0, QStringLiteral("+90°")},
                   {180.0, QStringLiteral("180°")}, {270.0, QStringLiteral("-90°")}};
    // Phase difference 0 points up and grows clockwise.
    dial.AngleDegrees = [](double phase) { return phase + 90.0; };
    dial.ZeroSector = 15.0;
    gl::AddDialFace(d, dial);

    // Runs from the first bar line to the last, widened by 3 picture pixels on each side. The 1
    // added at the bottom is in scope units and is scaled with the rest.
    auto track = [&](const gl::ScopeLine* atZero, const gl::ScopeLine* atLongest, const QString& name) {
        gl::BarTrack t;
        t.Left = atZero[0].X1 * sx - 3;
        t.Right = atZero[gl::kSyncScopeBarLines - 1].X1 * sx + 3;
        t.Top = atZero[0].Y1 * sy;
        t.Bottom = (atLongest[0].Y2 + 1) * sy;
        t.Zero = atZero[0].Y2 * sy;
        t.Name = name;
        gl::AddBarTrack(d, t);
    };
    track(zero.VoltageBar, longest.VoltageBar, QStringLiteral("ΔU"));
    track(zero.FrequencyBar, longest.FrequencyBar, QStringLiteral("Δf"));
    return d;
}
#endif

// An empty Decoration marks a device without fixed drawing; it must be tested before a call, as
// calling an empty std::function throws.
struct DeviceArtwork {
    gl::ScreenTables (*Build)(Plant&);
    std::function<PageDecoration(int)> Decoration;
};

}  // namespace

namespace gl {

NeedleScale GovernorSpeedScale()
{
    const METERDATA needle = TsSpeedNeedle();
    NeedleScale s;
    s.PivotX = needle.NeedleStartX;
    s.PivotY = needle.NeedleStartY;
    // The scale takes a single length, so the tip at the minimum serves for the whole range.
    const NeedlePosition zero = NeedleTip(needle.Min);
    s.Length = std::hypot(zero.EndX - s.PivotX, zero.EndY - s.PivotY);
    s.Min = needle.Min;
    s.Max = needle.Max;
    s.MinorStep = 100.0;
    s.MajorStep = 500.0;
    // Marks take their angle from the function that places the needle, which keeps the two in
    // step.
    s.AngleDegrees = [](double v) { return NeedleTip(v).AngleDegrees; };
    s.Unit = QStringLiteral("r/min");
    s.NeedleWidth = 5.0;   // the window's needle pen
    return s;
}

std::vector<ArtworkScreen> LaboratoryArtworkScreens(Plant& p)
{
    // Devices whose tables are part of this build; each brings its pages.
    const DeviceArtwork devices[] = {
        {&BuildTsTables, &GovernorDecoration},
#ifdef GENSETLAB_HAS_LC_TABLES
        {&BuildLcTables, {}},
#endif
#ifdef GENSETLAB_HAS_TQ_TABLES
        {&BuildTqTables, &SynchronizerDecoration},
#endif
#ifdef GENSETLAB_HAS_BH_TABLES
        {&BuildBhTables, {}},
#endif
    };
    std::vector<ArtworkScreen> screens;
    // The tables point into p, so p must outlive the returned screens.
    for (const DeviceArtwork& d : devices) screens.push_back({d.Build(p), d.Decoration});
    return screens;
}

std::vector<ArtworkFile> DrawLaboratoryArtwork(UiLanguage language)
{
    const UiLanguage before = CurrentUiLanguage();
    // Must come before the tables are built and drawn, so that their texts appear in the requested
    // language.
    SetUiLanguage(language);
    // Lives to the end of the function, so the bound tables stay valid while they are drawn.
    auto plant = std::make_unique<Plant>();
    ApplyFactorySettings(*plant);
    std::vector<ArtworkFile> files = DrawScreenArtwork(LaboratoryArtworkScreens(*plant));
    for (ArtworkFile& f : DrawDeskArtwork()) files.push_back(std::move(f));
    // Runs after both sets are joined, so each name is converted exactly once.
    for (ArtworkFile& f : files) f.Name = LanguagePictureName(f.Name, language);
    SetUiLanguage(before);
    return files;
}

}  // namespace gl

