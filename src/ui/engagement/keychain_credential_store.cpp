// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/engagement/keychain_credential_store.h"

#include <QObject>
#include <qt6keychain/keychain.h>

namespace sorvane {
namespace {

// Each operation creates one QtKeychain job for the same service and account, connects its
// completion, then starts it. Jobs delete themselves after finishing, so the store holds no
// pointer to them and the handlers read results while the job still exists.
template <class Job>
Job* makeJob(const QString& service) {
    auto* job = new Job(service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(QString::fromLatin1(KeychainCredentialStore::account));
    return job;
}

}  // namespace

// An empty identifier gives "com.sorvane.Zephra.development.analytics", keeping such builds apart
// from an identified one.
KeychainCredentialStore::KeychainCredentialStore(const QString& bundleIdentifier)
    : service_((bundleIdentifier.isEmpty() ? QString::fromLatin1(developmentIdentifier) : bundleIdentifier) +
               QStringLiteral(".analytics")) {}

void KeychainCredentialStore::load(std::function<void(std::optional<AnalyticsCredentials>)> done) {
    auto* job = makeJob<QKeychain::ReadPasswordJob>(service_);
    QObject::connect(job, &QKeychain::Job::finished, [job, done](QKeychain::Job*) {
        // A missing item and a failed read look the same to the caller: no credentials.
        if (job->error() != QKeychain::NoError) return done(std::nullopt);
        QByteArray data = job->binaryData();
        // The explicit length keeps decoding from depending on a terminator.
        done(AnalyticsCredentials::decode(std::string_view(data.constData(), data.size())));
    });
    job->start();
}

void KeychainCredentialStore::save(const AnalyticsCredentials& credentials, std::function<void(bool saved)> done) {
    auto* job = makeJob<QKeychain::WritePasswordJob>(service_);
    job->setBinaryData(QByteArray::fromStdString(credentials.encode()));
    QObject::connect(job, &QKeychain::Job::finished,
                     [job, done](QKeychain::Job*) { done(job->error() == QKeychain::NoError); });
    job->start();
}

void KeychainCredentialStore::clear(std::function<void()> done) {
    auto* job = makeJob<QKeychain::DeletePasswordJob>(service_);
    // The job's error is not passed on, so deleting an absent item also completes.
    QObject::connect(job, &QKeychain::Job::finished, [done](QKeychain::Job*) { done(); });
    job->start();
}

}  // namespace sorvane
