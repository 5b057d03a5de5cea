// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's stored answer to whether lyrics may be looked up online for their music. Only a
// stored Boolean true opens the online step; any other stored value counts as never answered.
namespace sorvane {
namespace support {
class UserDefaults;
}

class RemoteLyricsConsent {
public:
    explicit RemoteLyricsConsent(support::UserDefaults& defaults) : defaults_(defaults) {}

    // A Boolean answer is stored.
    bool hasAnswered() const;
    // The stored answer is the Boolean false.
    bool declined() const;
    // The stored answer is the Boolean true.
    bool granted() const;
    void record(bool ownsMusic);

private:
    support::UserDefaults& defaults_;
};

}  // namespace sorvane
