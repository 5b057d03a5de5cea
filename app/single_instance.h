// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps one zephra per session: the first start owns the bus name com.sorvane.Zephra and answers
// org.freedesktop.Application.Activate and ActivateAction on /com/sorvane/Zephra; a later start asks
// it to come forward, or to carry out its action, instead of opening a second desk. Adaptors given
// to the instance (the shortcuts) are exported on the same object, only by the owning process.
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace sorvane {

class SingleInstance final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    static constexpr const char* serviceName = "com.sorvane.Zephra";
    static constexpr const char* objectPath = "/com/sorvane/Zephra";
    static constexpr int activationTimeoutMs = 5000;

    enum class Claim {
        owned,       // this process is the instance: it owns the name and answers Activate
        handedOver,  // another instance runs and was asked to come forward
        refused,     // another instance runs but did not answer
        noBus,       // no session bus: the process runs on its own
    };

    explicit SingleInstance(QDBusConnection bus, QObject* parent = nullptr);
    ~SingleInstance() override;

    // A later start passes its action ("about"), or nothing to bring the desk forward.
    Claim claim(const QString& action = {});
    // Gives up the name while a new process starts in this one's place, and takes it back when
    // that start failed.
    void releaseName();
    void reclaimName();
    // The error of the last failed hand-over.
    QString lastError() const { return lastError_; }

public slots:
    Q_SCRIPTABLE void Activate(const QVariantMap& platformData);
    Q_SCRIPTABLE void ActivateAction(const QString& name, const QVariantList& parameter,
                                     const QVariantMap& platformData);

signals:
    void activationRequested();
    void actionRequested(const QString& name);

private:
    QDBusConnection bus_;
    bool registered_ = false;
    QString lastError_;
};

}  // namespace sorvane
