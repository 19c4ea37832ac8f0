// The four screens' page tables against their golden dumps in
// tests/screen/golden/<device>.txt. A table changed on purpose is taken into
// the goldens by running this test with GENSETLAB_UPDATE_GOLDEN=1, e.g.
//   GENSETLAB_UPDATE_GOLDEN=1 build/tests/screen/screen_table_tests --gtest_filter='Devices/Golden.*'
// and the diff of the golden files is then reviewed with the change.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "device_param.h"
#include "table_dump.h"

namespace gl::test {
namespace {

std::string GoldenPath(Device d)
{
    return std::string(GENSETLAB_SOURCE_DIR) + "/tests/screen/golden/" + DeviceName(d) + ".txt";
}

bool Updating()
{
    const char* v = std::getenv("GENSETLAB_UPDATE_GOLDEN");
    return v && std::string(v) == "1";
}

std::string Dump(Device d)
{
    auto p = std::make_unique<Plant>();
    const ScreenTables t = BuildScreenTables(*p, d);
    return DumpTables(t, *p, [d](int page, int id) {
        auto q = std::make_unique<Plant>();
        ShownPage(*q, d) = page;
        PressScreenButton(*q, d, id);
        return ShownPage(*q, d);
    });
}

class Golden : public ::testing::TestWithParam<Device> {};

TEST_P(Golden, TablesMatchTheirDump)
{
    const Device d = GetParam();
    const std::string dump = Dump(d);
    const std::string path = GoldenPath(d);
    if (Updating()) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << dump;
        GTEST_SKIP() << "wrote " << path;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path << " is missing: run with GENSETLAB_UPDATE_GOLDEN=1 to write it";
    std::ostringstream golden;
    golden << in.rdbuf();
    if (golden.str() == dump) return;

    // The first line that differs, to see at once what moved.
    std::istringstream want(golden.str()), got(dump);
    std::string a, b;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(want, a));
        const bool moreB = static_cast<bool>(std::getline(got, b));
        if (!moreA && !moreB) break;
        if (!moreA || !moreB || a != b) {
            ADD_FAILURE() << path << ":" << line << " differs\n  golden: " << (moreA ? a : "(end)")
                          << "\n  tables: " << (moreB ? b : "(end)")
                          << "\nA change on purpose: rerun with GENSETLAB_UPDATE_GOLDEN=1 and review the diff.";
            break;
        }
    }
}

// The dump sees every kind of change a table can suffer.
TEST(GoldenDump, ShowsEveryFieldOfAWidget)
{
    auto p = std::make_unique<Plant>();
    ScreenTables t;
    t.Caption = "装置";
    t.Pages.resize(1);
    VALUEDATA v;
    v.Caption = "KP";
    v.Bound = &p->TsParam.Kp;
    t.Pages[0].Values.push_back(v);
    const auto noPage = [](int page, int) { return page; };
    const std::string base = DumpTables(t, *p, noPage);

    const auto changed = [&](auto edit) {
        ScreenTables u = t;
        edit(u.Pages[0].Values[0]);
        return DumpTables(u, *p, noPage);
    };
    EXPECT_NE(changed([](VALUEDATA& x) { x.Top = 1; }), base);
    EXPECT_NE(changed([](VALUEDATA& x) { x.Left = 1; }), base);
    EXPECT_NE(changed([](VALUEDATA& x) { x.Tag = 1; }), base);
    EXPECT_NE(changed([](VALUEDATA& x) { x.Decimals = 1; }), base);
    EXPECT_NE(changed([](VALUEDATA& x) { x.Editable = true; }), base);
    EXPECT_NE(changed([](VALUEDATA& x) { x.FontSize = 1; }), base);
    EXPECT_NE(changed([](VALUEDATA& x) { x.Color.B = 1; }), base);
    EXPECT_NE(changed([](VALUEDATA& x) { x.Label = "x"; }), base);
    EXPECT_NE(changed([&](VALUEDATA& x) { x.Bound = &p->TsParam.Ti; }), base);
    EXPECT_NE(base.find("bound=T_TSPARAM.Kp"), std::string::npos) << base;

    // A button that switches pages says where to.
    t.Pages.resize(2);
    BUTTONDATA b;
    b.Id = 3;
    t.Pages[0].Buttons.push_back(b);
    EXPECT_NE(DumpTables(t, *p, [](int, int) { return 1; }).find("goes-to=1"), std::string::npos);
    EXPECT_EQ(DumpTables(t, *p, noPage).find("goes-to"), std::string::npos);
}

GENSETLAB_FOR_EVERY_DEVICE(Golden);

}  // namespace
}  // namespace gl::test
