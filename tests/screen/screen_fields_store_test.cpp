// Every field an operator can change on a device screen is a setting of the
// device's store: a change made on the glass survives a save and a load.
// Checked through the stores themselves, so a field bound to a quantity the
// store does not keep, or to the wrong column's field, shows.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "device_param.h"
#include "sim/factory_settings.h"
#include "store/settings_store.h"

namespace gl::test {
namespace {

// An editable field: where its quantity sits in the plant and the value the
// test gave it.
struct Changed {
    std::string Caption;
    std::ptrdiff_t Offset;
    std::variant<double, int, bool> Value;
};

template <class T>
std::ptrdiff_t OffsetIn(const Plant& p, const T* field)
{
    return reinterpret_cast<const char*>(field) - reinterpret_cast<const char*>(&p);
}

template <class T>
T& At(Plant& p, std::ptrdiff_t offset)
{
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(&p) + offset);
}

// The protection relay's report values are typed in for the run and are
// never stored, by design.
bool IsReportValue(const Plant& p, const void* field)
{
    const auto* at = static_cast<const char*>(field);
    const auto* first = reinterpret_cast<const char*>(&p.BhReport);
    return at >= first && at < first + sizeof(T_BHREPORT);
}

class EditableFields : public ::testing::TestWithParam<Device> {};

TEST_P(EditableFields, AreStoredSettings)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path root = dir.path().toStdString();

    auto p = std::make_unique<Plant>();
    ApplyFactorySettings(*p);
    ScreenTables t = BuildScreenTables(*p, GetParam());
    std::vector<Changed> changed;
    int report = 0;
    double step = 1000.0;
    for (GRAPHICGROUP& g : t.Pages) {
        for (VALUEDATA& v : g.Values) {
            if (!v.Editable) continue;
            if (IsReportValue(*p, v.Bound)) {
                ++report;
                continue;
            }
            *v.Bound += (step += 7.25);
            changed.push_back({v.Caption, OffsetIn(*p, v.Bound), *v.Bound});
        }
        for (COMBOBOXDATA& c : g.Choices) {
            if (!c.Clickable) continue;
            *c.Bound = (*c.Bound + 1) % c.ItemCount;
            changed.push_back({c.Caption, OffsetIn(*p, c.Bound), *c.Bound});
        }
        for (IMAGEDATA& i : g.Images) {
            if (!i.Clickable) continue;
            *i.Bound = !*i.Bound;
            changed.push_back({i.Caption, OffsetIn(*p, i.Bound), *i.Bound});
        }
    }
    ASSERT_FALSE(changed.empty());
    EXPECT_EQ(report, GetParam() == Device::Protection ? 10 : 0) << "the report page's ten values";

    ASSERT_TRUE(SaveAllSettings(*p, root).Ok());
    auto q = std::make_unique<Plant>();
    ApplyFactorySettings(*q);
    const SettingsStoreResult loaded = LoadAllSettings(*q, root);
    ASSERT_TRUE(loaded.Ok()) << loaded.Message();
    for (const Changed& c : changed) {
        std::visit(
            [&](auto want) {
                using T = decltype(want);
                EXPECT_EQ(At<T>(*q, c.Offset), want) << c.Caption << " did not come back from the store";
            },
            c.Value);
    }
}

GENSETLAB_FOR_EVERY_DEVICE(EditableFields);

}  // namespace
}  // namespace gl::test
