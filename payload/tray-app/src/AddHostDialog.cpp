/*
 * Builds a form around one text field and judges its content on every edit. Each change of the
 * field goes through `check`, which sets the message and the Ok button from the same fault.
 * Accepting tests the text again through `canAdd`, emits the host and only then closes the dialog.
 */
#include "AddHostDialog.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "HostList.h"
#include "HostTexts.h"

namespace morlune::tray_app {

AddHostDialog::AddHostDialog(Language language, QWidget* parent)
    : QDialog(parent),
      prompt_(QString::fromStdString(texts::addMachinePrompt(language))),
      buttons_(QDialogButtonBox::Ok | QDialogButtonBox::Cancel),
      language_(language) {
    setWindowTitle(QString::fromStdString(texts::addMachineTitle(language)));
    // A window's first size does not follow a wrapped label's height for its width: the texts
    // are given a width, and the height that takes.
    const int width = fontMetrics().horizontalAdvance(QLatin1Char('x')) * 56;
    prompt_.setWordWrap(true);
    prompt_.setFixedWidth(width);
    prompt_.setMinimumHeight(prompt_.heightForWidth(width));
    prompt_.setBuddy(&destination_);
    destination_.setPlaceholderText("devbox");
    destination_.setAccessibleName(QString::fromStdString(texts::addMachineTitle(language)));
    problem_.setWordWrap(true);
    problem_.setFixedWidth(width);
    problem_.setAccessibleName(problem_.text());
    buttons_.button(QDialogButtonBox::Ok)
        ->setText(QString::fromStdString(texts::addButton(language)));
    buttons_.button(QDialogButtonBox::Cancel)
        ->setText(QString::fromStdString(texts::cancelButton(language)));
    auto* layout = new QVBoxLayout(this);
    // The layout makes these members children of the dialog. They are destroyed before the QDialog
    // base, which therefore no longer finds them among the children it deletes.
    layout->addWidget(&prompt_);
    layout->addWidget(&destination_);
    layout->addWidget(&problem_);
    layout->addWidget(&buttons_);
    connect(&destination_, &QLineEdit::textChanged, this, &AddHostDialog::check);
    connect(&buttons_, &QDialogButtonBox::accepted, this, [this] {
        // The result of `hostLine` is dereferenced below, so text with a fault has to stop here;
        // the dialog stays open.
        if (!canAdd()) return;
        emit chosen(*hostLine(destination_.text().toStdString()));
        accept();
    });
    connect(&buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // No edit has happened yet, so the first state of the button and message is set by hand.
    check();
}

bool AddHostDialog::canAdd() const {
    return !faultIn(destination_.text().toStdString());
}

void AddHostDialog::check() {
    const auto fault = faultIn(destination_.text().toStdString());
    problem_.setText(fault ? QString::fromStdString(texts::hostFault(*fault, language_)) : "");
    problem_.setAccessibleName(problem_.text());
    problem_.setMinimumHeight(problem_.heightForWidth(problem_.width()));
    // Visibility follows the text and the button follows the fault: a fault with an empty text
    // would disable Ok without showing a blank line.
    problem_.setVisible(!problem_.text().isEmpty());
    buttons_.button(QDialogButtonBox::Ok)->setEnabled(!fault);
}

}  // namespace morlune::tray_app
