/*
 * Starts a private dbus-daemon and plays the desktop's notification service on it, so that a test
 * can read what was to be shown and answer with a click. The daemon prints its address, the
 * constructor reads it, and `connect` opens connections to it. `serve` must come before `click`,
 * which sends on the connection `serve` stored.
 */
#include "NotificationServer.h"

#include <QDBusMessage>

namespace morlune::tray_app {

PrivateBus::PrivateBus() {
    daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    if (!daemon_.waitForStarted(5000)) return;
    // Waits for a whole line, as the address may arrive in pieces; 5 s without output ends the
    // wait.
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(5000)) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
    daemon_.terminate();
    daemon_.waitForFinished(5000);
}

QDBusConnection PrivateBus::connect(const QString& name) const {
    return QDBusConnection::connectToBus(address_, name);
}

bool NotificationServer::serve(QDBusConnection bus) {
    bus_ = std::make_unique<QDBusConnection>(bus);
    return bus_->registerObject("/org/freedesktop/Notifications", this,
                                QDBusConnection::ExportAllSlots) &&
           bus_->registerService("org.freedesktop.Notifications");
}

void NotificationServer::click(uint id) {
    QDBusMessage signal = QDBusMessage::createSignal(
        "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked");
    signal << id << QString("default");
    bus_->send(signal);
}

uint NotificationServer::Notify(const QString&, uint, const QString&, const QString& summary,
                                const QString& body, const QStringList& actions,
                                const QVariantMap& hints, int) {
    shown_.push_back({summary, body, actions, hints});
    // The size after adding is the id, so the first is 1; zero is no valid id.
    return static_cast<uint>(shown_.size());
}

QStringList NotificationServer::GetCapabilities() {
    return {"actions", "body"};
}

void NotificationServer::CloseNotification(uint) {}

QString NotificationServer::GetServerInformation(QString& vendor, QString& version,
                                                 QString& specVersion) {
    vendor = "tests";
    version = "1";
    specVersion = "1.2";
    return "recorder";
}

}  // namespace morlune::tray_app
