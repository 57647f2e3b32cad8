#include "AppUninstall.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QPushButton>

#include "Texts.h"
#include "Uninstaller.h"

namespace morlune::tray_app {

namespace {

QString shown(const std::string& text) {
    return QString::fromStdString(text);
}

// The uninstaller's environment: the app's own (a sandboxed app's root and home included), with
// none of the variables that would choose another action, a dry run or a report format.
QProcessEnvironment uninstallEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"MORLUNE_INSTALL_HEADLESS", "MORLUNE_INSTALL_ACTION", "MORLUNE_INSTALL_DRYRUN",
          "MORLUNE_INSTALL_REPORT", "MORLUNE_INSTALL_DUMPLAYOUT"})
        environment.remove(name);
    return environment;
}

}  // namespace

AppUninstall::AppUninstall(Language language, QObject* parent)
    : QObject(parent), language_(language) {}

void AppUninstall::request() {
    if (running_) return;
    QMessageBox question(QMessageBox::Warning, shown(texts::uninstallQuestion(language_)),
                         shown(texts::uninstallQuestion(language_)), QMessageBox::NoButton);
    question.setInformativeText(shown(texts::uninstallWarning(language_)));
    QPushButton* uninstall =
        question.addButton(shown(texts::uninstallButton(language_)), QMessageBox::DestructiveRole);
    QPushButton* cancel = question.addButton(QMessageBox::Cancel);
    question.setDefaultButton(cancel);
    question.setEscapeButton(cancel);
    question.exec();
    if (question.clickedButton() != uninstall) return;

    running_ = new QProcess(this);
    running_->setProgram(QString::fromStdString(ownUninstaller()));
    running_->setProcessEnvironment(uninstallEnvironment());
    running_->setStandardInputFile(QProcess::nullDevice());
    // A refusal is one line on standard error: the user reads it with the rest.
    running_->setProcessChannelMode(QProcess::MergedChannels);
    connect(running_, &QProcess::finished, this, &AppUninstall::finish);
    connect(running_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) finish();
    });
    running_->start();
}

void AppUninstall::finish() {
    QProcess* process = running_;
    running_ = nullptr;
    process->deleteLater();
    const bool started = process->error() != QProcess::FailedToStart;
    const bool complete =
        started && process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    const QString report =
        started
            ? QString::fromUtf8(process->readAll()).trimmed()
            : shown(texts::cannotStartUninstaller(process->program().toStdString(),
                                                  process->errorString().toStdString(), language_))
                  .trimmed();
    QMessageBox told(complete ? QMessageBox::Information : QMessageBox::Warning, "Morlune",
                     shown(texts::uninstalledTitle(complete, language_)), QMessageBox::Ok);
    told.setInformativeText(report);
    told.exec();
    // Taken out, the app has nothing left to show; an uninstall that did not start leaves it as
    // it was.
    if (started) QCoreApplication::quit();
}

}  // namespace morlune::tray_app
