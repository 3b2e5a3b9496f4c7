#include "platform/toolkit/qt/QtUserPrompts.h"

#include "platform/toolkit/Cursors.h"
#include "platform/toolkit/FileDialogFolder.h"
#include "platform/toolkit/FileFilter.h"
#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/qt/WindowTitle.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStringList>

#include <string>
#include <utility>

namespace tk {
namespace {

QMessageBox::Icon iconOf(unsigned type)
{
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
    default:
        return IDOK;
    }
}

// A short text makes a narrow box, and a window manager with wide title
// buttons then cuts its caption. A row of nothing as wide as the caption and
// the title bar's buttons keeps the box wider.
void makeRoomForCaption(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr)
        return;
    const int width = messageBoxWidthForCaption(QFontMetrics(titleFontOf(box)), box.windowTitle());
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// Qt's own default suffix would be added to every chosen name without an
// extension, also to an existing file picked in the list. This dialog adds
// the default extension only to a name that does not exist as given, before
// Qt checks that the file exists or asks about overwriting it.
//
// The dialog is given its folder when it is made: a dialog made without one
// starts where Qt's settings say the last one was, whatever folder that is.
class ChooseFileDialog final : public QFileDialog {
public:
    ChooseFileDialog(QWidget* parent, const QString& folder, std::string defaultExtension)
        : QFileDialog(parent, QString(), folder), m_defaultExtension(std::move(defaultExtension))
    {}

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (!files.isEmpty()) {
            const std::string given = files.constFirst().toLocal8Bit().toStdString();
            const std::string meant = chosenFileName(given, m_defaultExtension);
            if (meant != given)
                showChoice(QString::fromLocal8Bit(meant));
        }
        QFileDialog::accept();
    }

private:
    // Qt leaves the name field as typed while it has the focus, and takes
    // the typed name, not the selected file, for its checks.
    void showChoice(const QString& path)
    {
        QWidget* focused = focusWidget();
        if (focused != nullptr)
            focused->clearFocus();
        selectFile(path);
        if (focused != nullptr)
            focused->setFocus();
    }

    std::string m_defaultExtension;
};

}  // namespace

int messageBoxWidthForCaption(const QFontMetrics& metrics, const QString& caption)
{
    return metrics.horizontalAdvance(caption) + titleBarFurniture(metrics);
}

int QtUserPrompts::showMessageBox(const MessageBoxRequest& request)
{
    QMessageBox box(iconOf(request.type), QString::fromLocal8Bit(request.caption), QString::fromLocal8Bit(request.text),
                    buttonsOf(request.type), request.owner);
    box.setTextFormat(Qt::PlainText);
    makeRoomForCaption(box);
    // Message-box buttons carry their words only.
    for (QAbstractButton* button : box.buttons())
        button->setIcon(QIcon());
    const ModalCursorScope arrow;
    return resultOf(box.exec());
}

std::optional<std::string> QtUserPrompts::chooseFile(const FileDialogRequest& request)
{
    ChooseFileDialog dialog(request.owner, QString::fromLocal8Bit(fileDialogFolder(request.initialFolder)),
                            request.defaultExtension);
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.open && request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    // The descriptions already name their patterns; the translated patterns
    // in brackets are for matching only.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    QStringList nameFilters;
    for (const FileFilterEntry& entry : request.filters)
        nameFilters << QString::fromLocal8Bit(qtNameFilter(entry));
    if (!nameFilters.isEmpty())
        dialog.setNameFilters(nameFilters);
    if (!request.initialFileName.empty())
        dialog.selectFile(QString::fromLocal8Bit(request.initialFileName));
    const ModalCursorScope arrow;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toLocal8Bit().toStdString();
}

UserPrompts& platformUserPrompts()
{
    static QtUserPrompts qtPrompts;
    return qtPrompts;
}

}  // namespace tk
