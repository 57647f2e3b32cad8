/*
 * Puts a yes-or-no question in a modal warning box that lives only for the call, and returns the
 * answer.
 */
#include "window/UninstallConfirmation.h"

#include <QMessageBox>
#include <QPushButton>

namespace morlune {

bool askToUninstall(QWidget* window, const UninstallQuestion& question) {
    QMessageBox alert(QMessageBox::Warning, window ? window->windowTitle() : QString(),
                      question.question, QMessageBox::NoButton, window);
    alert.setInformativeText(question.warning);
    QPushButton* uninstall = alert.addButton(question.uninstall, QMessageBox::DestructiveRole);
    QPushButton* cancel = alert.addButton(question.cancel, QMessageBox::RejectRole);
    // Return, and the focus, stay with the answer that changes nothing.
    alert.setDefaultButton(cancel);
    alert.setEscapeButton(cancel);
    alert.exec();
    // Escape and closing the box count as a click on cancel, so they give false.
    return alert.clickedButton() == uninstall;
}

}  // namespace morlune
