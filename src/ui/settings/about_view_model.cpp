// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/about_view_model.h"

#include <QVariantMap>

#include <array>

#include "core/models/about_app_content.h"
#include "core/updates/bundle_info.h"

namespace sorvane {

namespace {

// Turns the application's fixed about content into values that QML can read. The version comes
// from the bundle information, while the privacy statements and licence notices are copied field
// by field into maps whose keys the view looks up by name. Each getter builds its result afresh
// and keeps no state.
QString text(const std::string& value) {
    return QString::fromStdString(value);
}

}  // namespace

// Pairs icons with statements by position alone, so reordering the statements moves the icons to
// other texts. Index 3 gives "folder.badge.gearshape"; index 4 and above give "checkmark.shield",
// so a longer list of statements still gets an icon for each.
QString AboutViewModel::privacyIconAt(std::size_t index) {
    static const std::array<const char*, 4> icons{"lock.shield", "internaldrive", "waveform.badge.magnifyingglass",
                                                  "folder.badge.gearshape"};
    return QString::fromLatin1(index < icons.size() ? icons[index] : "checkmark.shield");
}

QString AboutViewModel::versionLine() const {
    return tr("Version %1").arg(QString::fromStdString(BundleInfo::main().shortVersionText()));
}

QVariantList AboutViewModel::privacyCards() const {
    QVariantList cards;
    const auto& highlights = AboutAppContent::privacyAndSecurityHighlights();
    for (std::size_t index = 0; index < highlights.size(); ++index) {
        cards.append(QVariantMap{{QStringLiteral("text"), text(highlights[index])},
                                 {QStringLiteral("icon"), privacyIconAt(index)}});
    }
    return cards;
}

QVariantList AboutViewModel::notices() const {
    QVariantList list;
    for (const ThirdPartyNotice& notice : AboutAppContent::thirdPartyNotices()) {
        // The id comes from a method of the notice, unlike the other values, which are plain
        // fields.
        list.append(QVariantMap{{QStringLiteral("id"), text(notice.id())},
                                {QStringLiteral("name"), text(notice.name)},
                                {QStringLiteral("author"), text(notice.author)},
                                {QStringLiteral("licenseName"), text(notice.licenseName)},
                                {QStringLiteral("summary"), text(notice.summary)},
                                {QStringLiteral("licenseText"), text(notice.licenseText)}});
    }
    return list;
}

}  // namespace sorvane
