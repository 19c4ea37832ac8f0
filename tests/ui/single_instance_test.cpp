/*
 * Checks the lock that keeps a data root to one program at a time, first with lock objects inside
 * the test process, then with the desktop program run as separate processes. The in-process tests
 * cover holding, refusal, release and the messages a refusal carries. For the last test the
 * program is copied into a temporary folder, which becomes its data root, and started twice there.
 * The second start only means something once the first copy has made its lock file, so the test
 * waits for that file before going on.
 */
#include "ui/single_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "qt_app.h"

namespace gl {
namespace {

std::filesystem::path Path(const QTemporaryDir& d) { return d.path().toStdString(); }

TEST(SingleInstance, OneLockPerDataRoot)
{
    test::EnsureApplication();
    QTemporaryDir a, b;
    ASSERT_TRUE(a.isValid() && b.isValid());
    {
        // The block bounds the lifetime of these locks: first has to be destroyed before again
        // asks for the same root below.
        DataRootLock first(Path(a));
        ASSERT_TRUE(first.Held()) << first.Message().toStdString();
        EXPECT_TRUE(QFile::exists(a.filePath(kInstanceLockFile)));

        DataRootLock second(Path(a));
        EXPECT_FALSE(second.Held());
        EXPECT_TRUE(second.Message().contains(a.path())) << "names the data root";
        // Both locks live in this process, so the holder named in the refusal is the test's own
        // process id.
        EXPECT_TRUE(second.Message().contains(QString::number(QCoreApplication::applicationPid())))
            << "names the process holding it: " << second.Message().toStdString();

        DataRootLock other(Path(b));
        EXPECT_TRUE(other.Held()) << "another data root is another laboratory";
    }
    DataRootLock again(Path(a));
    EXPECT_TRUE(again.Held()) << "released when the holder ends";
}

TEST(SingleInstance, MakesAMissingDataRoot)
{
    test::EnsureApplication();
    QTemporaryDir a;
    // Neither level exists yet, so the lock has to create the parent folder as well as the root
    // itself.
    const std::filesystem::path root = Path(a) / "实验室" / "甲";
    DataRootLock lock(root);
    EXPECT_TRUE(lock.Held()) << lock.Message().toStdString();
    EXPECT_TRUE(std::filesystem::is_directory(root));
}

TEST(SingleInstance, ALockThatCannotBeMadeSaysWhy)
{
    test::EnsureApplication();
    QTemporaryDir a;
    // A folder where the lock file would go: no program can take the root.
    ASSERT_TRUE(QDir(a.path()).mkdir(QString::fromUtf8(kInstanceLockFile)));
    DataRootLock lock(Path(a));
    EXPECT_FALSE(lock.Held());
    EXPECT_TRUE(lock.Message().contains(QString::fromUtf8(kInstanceLockFile))) << lock.Message().toStdString();
    EXPECT_TRUE(lock.Message().contains(a.path()));
}

// The desktop program copied into a folder of its own: its folder is its
// data root.
class ProgramCopy {
public:
    ProgramCopy()
    {
        const QString built = QStringLiteral(GENSETLAB_BINARY_DIR "/src/app/gensetlab");
        program_ = dir_.filePath(QStringLiteral("gensetlab"));
        // Chained so that the permissions are set only after a successful copy. The outcome is
        // kept for Ok(), since a constructor cannot use ASSERT_TRUE.
        ok_ = dir_.isValid() && QFile::copy(built, program_) &&
              QFile::setPermissions(program_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    bool Ok() const { return ok_; }
    std::filesystem::path Root() const { return dir_.path().toStdString(); }

    void Start(QProcess& p) const
    {
        // Starts from the system environment so the program keeps its usual settings; the
        // offscreen platform lets it run without a display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(program_, {});
    }

private:
    QTemporaryDir dir_;
    QString program_;
    bool ok_ = false;
};

TEST(SingleInstance, ASecondProgramOnTheSameRootEndsWithStatusOne)
{
    test::EnsureApplication();
    ProgramCopy copy;
    ASSERT_TRUE(copy.Ok());

    // Declared after copy, so on an early exit the QProcess is destroyed first and ends the
    // program before its folder is removed.
    QProcess first;
    copy.Start(first);
    ASSERT_TRUE(first.waitForStarted(10000));
    const QString lockFile = QString::fromStdString((copy.Root() / kInstanceLockFile).string());
    // waitForStarted only tells that the process was launched; the lock is taken some time later,
    // hence the polling.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(lockFile); }, 20000)) << "the first copy never took the root";
    {
        DataRootLock here(copy.Root());
        EXPECT_FALSE(here.Held()) << "the running program holds the root";
        EXPECT_TRUE(here.Message().contains(QString::number(first.processId()))) << here.Message().toStdString();
    }

    QProcess second;
    copy.Start(second);
    ASSERT_TRUE(second.waitForFinished(20000)) << "the second program must end by itself";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1);
    const QString err = QString::fromUtf8(second.readAllStandardError());
    EXPECT_TRUE(err.contains("已经在运行")) << err.toStdString();
    EXPECT_TRUE(err.contains(QString::number(first.processId()))) << err.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running) << "the first goes on";

    // A program that dies leaves its lock behind; the next start takes it over.
    first.kill();
    // kill() gives the program no chance to clean up, which is why the lock file is still there.
    // The wait makes sure the process is gone before its lock is taken over.
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_TRUE(QFile::exists(lockFile));
    DataRootLock after(copy.Root());
    EXPECT_TRUE(after.Held()) << after.Message().toStdString();
}

}  // namespace
}  // namespace gl
