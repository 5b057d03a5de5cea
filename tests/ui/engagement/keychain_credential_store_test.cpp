// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/engagement/keychain_credential_store.h"

#include <gtest/gtest.h>

#include "support/private_session_bus.h"
#include "support/secret_service_session.h"

namespace sorvane {
namespace {

using testing::PrivateSessionBus;

// Saves, loads and clears analytics credentials through a secret service on a private session bus.
// await() hands an operation its callback, runs events until the answer arrives and returns an
// empty optional if none does. For a load, an empty outer optional therefore means no answer, and
// an empty inner one means no stored credentials. The bus has to be running before the secret
// service session starts on it.
template <class Result, class Operation>
std::optional<Result> await(Operation operation) {
    std::optional<Result> result;
    operation([&](Result answer) { result = std::move(answer); });
    PrivateSessionBus::processEventsUntil([&] { return result.has_value(); });
    return result;
}

TEST(KeychainCredentialStoreTest, KeepsTheCredentialsInARealSecretService) {
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    testing::SecretServiceSession secrets(bus);
    ASSERT_TRUE(secrets.isRunning());

    KeychainCredentialStore store(QStringLiteral("com.sorvane.Zephra.tests"));
    EXPECT_EQ(store.service(), QStringLiteral("com.sorvane.Zephra.tests.analytics"));
    AnalyticsCredentials credentials{support::Uuid::random(), "secret-token"};

    auto saved = await<bool>([&](auto done) { store.save(credentials, done); });
    ASSERT_TRUE(saved);
    EXPECT_TRUE(*saved);
    auto loaded = await<std::optional<AnalyticsCredentials>>([&](auto done) { store.load(done); });
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, credentials);

    bool cleared = false;
    // clear() reports completion without a value, so await(), which needs a result to store, does
    // not fit here.
    store.clear([&] { cleared = true; });
    ASSERT_TRUE(PrivateSessionBus::processEventsUntil([&] { return cleared; }));
    loaded = await<std::optional<AnalyticsCredentials>>([&](auto done) { store.load(done); });
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(*loaded);
}

}  // namespace
}  // namespace sorvane
