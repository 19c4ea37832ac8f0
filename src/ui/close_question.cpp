/*
 * Asks whether to save the settings, saves them on Yes and reports a failure in a second box. Both
 * boxes are modal, so AskSaveOnClose returns only after the operator has answered, and the answer
 * tells the caller how it ended.
 */
#include "ui/close_question.h"

#include <QMessageBox>

#include "ui/language.h"
#include "ui/load_dialog.h"

namespace gl {

// The store's message is translated separately and then fills %1 in the translated sentence.
QString SaveFailureText(const SettingsStoreResult& result)
{
    return QCoreApplication::translate("gl::CloseQuestion",
                                       "装置定值参数未能全部保存，未保存的装置保持原来的定值：\n%1")
        .arg(UiText(result.Message()));
}

CloseAnswer AskSaveOnClose(QWidget* parent, const Plant& p, const std::filesystem::path& root)
{
    QMessageBox question(QMessageBox::Question, QCoreApplication::translate("gl::CloseQuestion", "提示"),
                         QCoreApplication::translate("gl::CloseQuestion", kCloseQuestion),
                         QMessageBox::Yes | QMessageBox::No, parent);
    question.setObjectName(QStringLiteral("CloseQuestion"));
    question.setFont(DeskDialogFont());
    question.setDefaultButton(QMessageBox::Yes);
    // Esc counts as No, so dismissing the question writes nothing.
    question.setEscapeButton(QMessageBox::No);
    if (question.exec() != QMessageBox::Yes) return CloseAnswer::NotSaved;

    const SettingsStoreResult saved = SaveAllSettings(p, root);
    if (saved.Ok()) return CloseAnswer::Saved;
    QMessageBox error(QMessageBox::Critical, QCoreApplication::translate("gl::CloseQuestion", "告警信息"), SaveFailureText(saved), QMessageBox::Ok,
                      parent);
    error.setObjectName(QStringLiteral("SaveError"));
    error.setFont(DeskDialogFont());
    error.exec();
    return CloseAnswer::SaveFailed;
}

}  // namespace gl
