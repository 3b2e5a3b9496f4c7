/*
 * Answers the toolkit's two questions with Qt's own windows. Each method translates its request
 * into Qt terms, runs the window modally until the person is done, and translates the outcome
 * back. Text is converted between the local 8-bit encoding and QString on the way in and out.
 */
#include "platform/toolkit/QtUserPrompts.h"

#include "platform/toolkit/Cursors.h"
#include "platform/toolkit/MessageBox.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QIcon>
#include <QMessageBox>
#include <QStringList>

namespace tk {
namespace {

QMessageBox::Icon iconOf(unsigned type)
{
    // The icon is a number within the mask, not a set of flags: MB_ICONWARNING (0x30) contains the
    // bits of both MB_ICONERROR and MB_ICONQUESTION, so the masked value is compared whole. A type
    // of 0x24 gives 0x20 here, Question, and 0x4 in buttonsOf, Yes and No.
    switch (type & MB_ICON_MASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons buttonsOf(unsigned type)
{
    switch (type & MB_BUTTONS_MASK) {
    case MB_OKCANCEL:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNOCANCEL:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO:
        return QMessageBox::Yes | QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

int resultOf(int button)
{
    switch (button) {
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    // Ok is the one button of buttonsOf without a case of its own.
    default:
        return IDOK;
    }
}

}  // namespace

int QtUserPrompts::showMessageBox(const MessageBoxRequest& request)
{
    QMessageBox box(iconOf(request.type), QString::fromLocal8Bit(request.caption), QString::fromLocal8Bit(request.text),
                    buttonsOf(request.type), request.owner);
    // Without this Qt guesses the format, and a text that looks like HTML would lose its tags.
    box.setTextFormat(Qt::PlainText);
    // Message-box buttons carry their words only.
    for (QAbstractButton* button : box.buttons())
        button->setIcon(QIcon());
    const ModalCursorScope arrow;
    return resultOf(box.exec());
}

std::optional<std::string> QtUserPrompts::chooseFile(const FileDialogRequest& request)
{
    QFileDialog dialog(request.owner);
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Only an open dialog can insist on an existing file; a save dialog must accept a new name.
    // Both modes yield a single file.
    dialog.setFileMode(request.open && request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    // The descriptions already name their patterns; the translated patterns
    // in brackets are for matching only.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setDefaultSuffix(QString::fromLocal8Bit(request.defaultExtension));
    QStringList nameFilters;
    for (const FileFilterEntry& entry : request.filters)
        nameFilters << QString::fromLocal8Bit(qtNameFilter(entry));
    if (!nameFilters.isEmpty())
        dialog.setNameFilters(nameFilters);
    if (!request.initialFileName.empty())
        dialog.selectFile(QString::fromLocal8Bit(request.initialFileName));
    const ModalCursorScope arrow;
    // Cancelling and accepting without a file both come back as nothing, so constFirst below has
    // an element to read.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toLocal8Bit().toStdString();
}

}  // namespace tk
