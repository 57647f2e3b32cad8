/*
 * Words the question asked before an uninstall and turns the answer into true or false. The dialog
 * takes its detail text from the warning function and blocks its caller in a nested event loop
 * until the user answers.
 */
#include "ui/UninstallConfirmation.h"

#include <QMessageBox>
#include <QPushButton>

#include "ui/Text.h"

namespace morlune {

QString uninstallWarning(Language language) {
    return text(
        language,
        "将移除 App、状态 hook、settings.json 与 Codex hooks.json 里的接线，以及编辑器扩展。"
        "你自己的其它 hook 不受影响。",
        "Removes the app, the status hook, its wiring in settings.json and in Codex's "
        "hooks.json, and the editor extension. Your own hooks are left untouched.");
}

bool askToUninstall(QWidget* window, Language language) {
    // With no window the dialog has no parent and an empty title.
    QMessageBox alert(QMessageBox::Warning, window ? window->windowTitle() : QString(),
                      text(language, "卸载 Morlune？", "Uninstall Morlune?"), QMessageBox::NoButton,
                      window);
    alert.setInformativeText(uninstallWarning(language));
    QPushButton* uninstall =
        alert.addButton(text(language, "卸载", "Uninstall"), QMessageBox::DestructiveRole);
    QPushButton* cancel =
        alert.addButton(text(language, "取消", "Cancel"), QMessageBox::RejectRole);
    // Return, and the focus, stay with the answer that changes nothing.
    alert.setDefaultButton(cancel);
    alert.setEscapeButton(cancel);
    alert.exec();
    // The clicked button is compared because exec() returns no standard button for ones added with
    // a role; Cancel, Escape and closing all come out false.
    return alert.clickedButton() == uninstall;
}

}  // namespace morlune
