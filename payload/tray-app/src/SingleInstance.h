#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

namespace morlune::tray_app {

// One running app per user: the first to claim the lock in the user's runtime folder holds it
// until it exits, and listens beside it for later starts, which ask it to come forward and
// leave. A lock left by an app that died is taken over.
class SingleInstance : public QObject {
    Q_OBJECT

  public:
    explicit SingleInstance(const QString& runtimeFolder);
    // True when this process is now the one instance; false when another one runs. Needs no
    // application object, so that a later start leaves before it opens the display.
    [[nodiscard]] bool claim();
    // Once the application object is there: tells `cameForward` of every later start.
    void listen();
    // Gives up the lock and stops listening, so that a copy started next is the one instance:
    // the app hands over to its updated copy this way.
    void release();
    // Asks the instance that holds the lock to come forward; false when none answers.
    bool askToComeForward() const;

  signals:
    void cameForward();

  private:
    bool unguarded_;
    QLockFile lock_;
    QString socket_;
    QLocalServer server_;
};

}  // namespace morlune::tray_app
