/*
 * Compares the captions of Qt's standard buttons before and after the Qt translations are
 * installed, first in a button box and then in a message box. The order matters, because the
 * English captions can be seen only while no translation of Qt's own texts is active in the
 * process.
 */
#include "ui/translations.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>

#include "qt_app.h"

namespace gl {
namespace {

// Qt's own buttons, as the message boxes and standard dialogs show them.
struct ButtonCase {
    QDialogButtonBox::StandardButton Button;
    const char* English;
    // Only a part is compared, since a translated caption can carry a mnemonic beside the word.
    const char* Chinese;   // contained in the caption
};

TEST(QtTranslations, StandardButtonsSpeakChinese)
{
    test::EnsureApplication();
    const ButtonCase cases[] = {
        {QDialogButtonBox::Yes, "&Yes", "是"},
        {QDialogButtonBox::No, "&No", "否"},
        {QDialogButtonBox::Ok, "OK", "确定"},
        {QDialogButtonBox::Cancel, "Cancel", "取消"},
    };
    {
        QDialogButtonBox before(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Ok |
                                QDialogButtonBox::Cancel);
        for (const ButtonCase& c : cases)
            EXPECT_EQ(before.button(c.Button)->text(), QString::fromUtf8(c.English)) << "English before";
    }
    ASSERT_TRUE(InstallQtTranslations(*QCoreApplication::instance()));
    EXPECT_FALSE(QtTranslationsFolder().isEmpty());

    // Built after the installation, so its captions are looked up with the translator in place.
    QDialogButtonBox after(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Ok |
                           QDialogButtonBox::Cancel);
    for (const ButtonCase& c : cases)
        EXPECT_TRUE(after.button(c.Button)->text().contains(QString::fromUtf8(c.Chinese)))
            << c.English << " reads " << after.button(c.Button)->text().toStdString();

    // A message box creates its own buttons, so this checks that they get the same translations.
    QMessageBox question(QMessageBox::Question, "t", "是否保存装置定值参数?", QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(question.button(QMessageBox::Yes)->text().contains("是"));
    EXPECT_TRUE(question.button(QMessageBox::No)->text().contains("否"));
}

}  // namespace
}  // namespace gl
