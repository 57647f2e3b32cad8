#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <string>

#include "Language.h"

namespace morlune::tray_app {

// "Add a machine": asks for an ssh destination and says, as it is typed, why what is there
// cannot be one; "Add" is offered only for one that can.
class AddHostDialog : public QDialog {
    Q_OBJECT

  public:
    explicit AddHostDialog(Language language, QWidget* parent = nullptr);

    QLineEdit& destination() { return destination_; }
    // Why what is typed cannot be added; empty while it can, or while nothing is typed.
    QString problem() const { return problem_.text(); }
    bool canAdd() const;

  signals:
    // The user added this machine, blanks around it taken away.
    void chosen(const std::string& host);

  private:
    void check();

    QLabel prompt_;
    QLineEdit destination_;
    QLabel problem_;
    QDialogButtonBox buttons_;
    Language language_;
};

}  // namespace morlune::tray_app
