#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <vector>

namespace morlune::tray_app {

// A session bus of the test's own (a dbus-daemon it starts and stops), so that nothing reaches
// the desktop the tests run on.
class PrivateBus {
  public:
    PrivateBus();
    ~PrivateBus();
    // A new connection to it; empty address when the bus could not be started.
    QDBusConnection connect(const QString& name) const;
    const QString& address() const { return address_; }

  private:
    QProcess daemon_;
    QString address_;
};

// A notification server on a bus that records every notification it is asked to show, and can
// tell that the user clicked one.
class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

  public:
    struct Shown {
        QString summary, body;
        QStringList actions;
        QVariantMap hints;
    };
    // False when the service name could not be taken.
    bool serve(QDBusConnection bus);
    const std::vector<Shown>& shown() const { return shown_; }
    // As a server does when the user clicks the notification numbered `id` (from 1).
    void click(uint id);

  public slots:
    uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints,
                int timeout);
    QStringList GetCapabilities();
    void CloseNotification(uint id);
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion);

  private:
    std::unique_ptr<QDBusConnection> bus_;
    std::vector<Shown> shown_;
};

}  // namespace morlune::tray_app
