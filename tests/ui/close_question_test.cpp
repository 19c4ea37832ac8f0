/*
 * Runs the question asked on closing the program against real settings stores in a temporary
 * folder, with the message boxes answered by a script. Each test starts from stores holding
 * factory values and a plant edited afterwards, so saved and unsaved states differ in known
 * fields. Results are judged twice over: by the raw bytes of the store files and by loading them
 * into a new plant. The answers must be set up before the question is asked, because the call
 * returns only when the boxes are closed.
 */
#include "ui/close_question.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "message_box_answer.h"
#include "qt_app.h"
#include "sim/factory_settings.h"

namespace gl {
namespace {

constexpr SettingsDevice kDevices[] = {SettingsDevice::Governor, SettingsDevice::Excitation,
                                       SettingsDevice::Synchronizer, SettingsDevice::Protection};

// A file that cannot be opened gives the same empty array as an empty file, so a test comparing
// bytes should also check that they are not empty.
QByteArray Bytes(const std::filesystem::path& file)
{
    QFile f(QString::fromStdString(file.string()));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// A data root whose four stores hold the factory settings, and a plant
// whose settings were edited since (one field of each device).
class CloseQuestion : public testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureApplication();
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString();
        p_ = std::make_unique<Plant>();
        // The order matters: factory values first, then the load that leaves them in the stores,
        // then the snapshot of the bytes, and the edits last. Edits made earlier would end up in
        // the stores and in before_.
        ApplyFactorySettings(*p_);
        const SettingsStoreResult made = LoadAllSettings(*p_, root_);
        ASSERT_TRUE(made.Ok()) << made.Message();
        for (SettingsDevice d : kDevices) before_[d] = Bytes(SettingsStorePath(root_, d));
        p_->TsParam.RatedSpeed = 1234.5;
        p_->LcParam.RatedVoltage = 388.0;
        p_->TqParam.AllowedFreqDiff = 0.07;
        p_->BhParam.Stage1Current = 9.25;
    }

    // The settings a fresh start would load from the stores.
    std::unique_ptr<Plant> Reloaded()
    {
        auto q = std::make_unique<Plant>();
        // Factory values go in first, so a device whose store cannot be read keeps them. The
        // load's result is ignored for the same reason: one test reloads with a damaged store.
        ApplyFactorySettings(*q);
        LoadAllSettings(*q, root_);
        return q;
    }

    // Removes the folder and the stores in it when the fixture is destroyed. As the first member
    // it is destroyed last, after the plant.
    QTemporaryDir dir_;
    std::filesystem::path root_;
    std::unique_ptr<Plant> p_;
    std::map<SettingsDevice, QByteArray> before_;
};

TEST_F(CloseQuestion, NoLeavesEveryStoreAsItWas)
{
    test::MessageBoxAnswerer answers({QMessageBox::No});
    EXPECT_EQ(AskSaveOnClose(nullptr, *p_, root_), CloseAnswer::NotSaved);
    ASSERT_EQ(answers.Seen().size(), 1u) << "one question, no error box";
    EXPECT_EQ(answers.Seen()[0].Text, "是否保存装置定值参数?");
    EXPECT_FALSE(answers.Seen()[0].YesText.isEmpty());
    EXPECT_FALSE(answers.Seen()[0].NoText.isEmpty());
    for (SettingsDevice d : kDevices) {
        // Guards the next comparison, which two unreadable files would pass as well.
        EXPECT_FALSE(before_[d].isEmpty());
        EXPECT_EQ(Bytes(SettingsStorePath(root_, d)), before_[d]) << SettingsStoreFileName(d);
    }
    EXPECT_EQ(Reloaded()->TsParam.RatedSpeed, FactoryGovernorSettings().RatedSpeed);
}

TEST_F(CloseQuestion, YesSavesAllFourStores)
{
    test::MessageBoxAnswerer answers({QMessageBox::Yes});
    EXPECT_EQ(AskSaveOnClose(nullptr, *p_, root_), CloseAnswer::Saved);
    EXPECT_EQ(answers.Seen().size(), 1u) << "no error box after a good save";
    const auto q = Reloaded();
    // Compared exactly: a value such as 0.07 has to come back from the store without rounding.
    EXPECT_EQ(q->TsParam.RatedSpeed, 1234.5);
    EXPECT_EQ(q->LcParam.RatedVoltage, 388.0);
    EXPECT_EQ(q->TqParam.AllowedFreqDiff, 0.07);
    EXPECT_EQ(q->BhParam.Stage1Current, 9.25);
}

TEST_F(CloseQuestion, ClosingTheQuestionIsANo)
{
    test::MessageBoxAnswerer answers({QMessageBox::Cancel});   // not on the box: its escape button
    EXPECT_EQ(AskSaveOnClose(nullptr, *p_, root_), CloseAnswer::NotSaved);
    for (SettingsDevice d : kDevices) EXPECT_EQ(Bytes(SettingsStorePath(root_, d)), before_[d]);
}

TEST_F(CloseQuestion, AFailedStoreIsNamedAndLeftWhole)
{
    // The excitation's store is no database any more.
    const std::filesystem::path damaged = SettingsStorePath(root_, SettingsDevice::Excitation);
    {
        // The inner block closes the file, which flushes it, before its bytes are read again
        // below.
        QFile f(QString::fromStdString(damaged.string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    }
    const QByteArray damagedBytes = Bytes(damaged);

    // Answers are used in order: Yes to the question, then Ok to the error box.
    test::MessageBoxAnswerer answers({QMessageBox::Yes, QMessageBox::Ok});
    EXPECT_EQ(AskSaveOnClose(nullptr, *p_, root_), CloseAnswer::SaveFailed);
    // An ASSERT, since the checks below read the second box.
    ASSERT_EQ(answers.Seen().size(), 2u) << "the question, then the error box";
    EXPECT_EQ(answers.Seen()[1].Title, "告警信息");
    EXPECT_TRUE(answers.Seen()[1].Text.contains("励磁装置")) << answers.Seen()[1].Text.toStdString();
    EXPECT_FALSE(answers.Seen()[1].OkText.isEmpty());

    EXPECT_EQ(Bytes(damaged), damagedBytes) << "nothing half-written";
    // The excitation's value is not checked here, as its store can no longer be loaded; the three
    // others show that one failure doesn't stop the rest.
    const auto q = Reloaded();
    EXPECT_EQ(q->TsParam.RatedSpeed, 1234.5) << "the other stores are saved";
    EXPECT_EQ(q->TqParam.AllowedFreqDiff, 0.07);
    EXPECT_EQ(q->BhParam.Stage1Current, 9.25);
}

}  // namespace
}  // namespace gl
