// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/community_view_model.h"

#include <QCoreApplication>

#include <algorithm>

#include "core/models/community_content.h"

namespace sorvane {
namespace {

// Keeps the list of articles with the id of the selected one, and carries out the import of an EQ
// file. Articles are turned into maps on request, with their prose translated and their ids left
// alone. An import goes through the route store and comes back later to showImport, which applies
// the new preset to the selected route if there is one and sets the notice or error text. Views
// learn of the outcome through importChanged.
QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

// An article's text in the interface's language; articles are written in English.
QString shown(const std::string& text) {
    // The lookup uses the English text itself as the key and returns it unchanged when there is no
    // translation, so rewording an article detaches its existing translations.
    return QCoreApplication::translate("CommunityContent", text.c_str());
}

}  // namespace

CommunityViewModel::CommunityViewModel(QObject* parent) : CommunityViewModel(CommunityContent::articles(), parent) {}

CommunityViewModel::CommunityViewModel(std::vector<CommunityArticle> articles, QObject* parent)
    : QObject(parent), articles_(std::move(articles)) {
    // Reads the member because the parameter has already been moved from. The first article starts
    // out selected; an empty list leaves the id empty, and selectedArticle() then returns an empty
    // map.
    if (!articles_.empty()) selectedArticleID_ = qText(articles_.front().id);
}

void CommunityViewModel::setStore(RouteStore* store) {
    if (store_ == store) return;
    store_ = store;
    emit storeChanged();
}

QVariantMap CommunityViewModel::articleForView(const CommunityArticle& article) const {
    const QString topic = shown(article.topic);
    const QString title = shown(article.title);
    return {{QStringLiteral("id"), qText(article.id)},
            {QStringLiteral("title"), title},
            {QStringLiteral("summary"), shown(article.summary)},
            {QStringLiteral("body"), shown(article.body)},
            {QStringLiteral("hasAuthor"), article.author.has_value()},
            {QStringLiteral("byline"), article.author ? tr("by %1").arg(qText(*article.author)) : QString()},
            {QStringLiteral("topic"), topic},
            {QStringLiteral("topicLabel"), topic.toUpper()},
            {QStringLiteral("accessibleName"), tr("%1: %2").arg(topic, title)}};
}

QVariantList CommunityViewModel::articlesForView() const {
    QVariantList list;
    for (const CommunityArticle& article : articles_) list.append(articleForView(article));
    return list;
}

QVariantMap CommunityViewModel::selectedArticle() const {
    const auto found = std::find_if(articles_.begin(), articles_.end(), [&](const CommunityArticle& article) {
        return qText(article.id) == selectedArticleID_;
    });
    return found == articles_.end() ? QVariantMap() : articleForView(*found);
}

void CommunityViewModel::selectArticle(const QString& articleID) {
    const bool known = std::any_of(articles_.begin(), articles_.end(),
                                   [&](const CommunityArticle& article) { return qText(article.id) == articleID; });
    // An unknown id leaves the current selection in place, and choosing the selected article again
    // emits nothing.
    if (!known || articleID == selectedArticleID_) return;
    selectedArticleID_ = articleID;
    emit selectionChanged();
}

void CommunityViewModel::importEQFile(const QUrl& file) {
    if (!store_ || file.isEmpty()) return;
    store_->importEQFileInBackground(file, this, [this](const QVariantMap& result) { showImport(result); });
}

void CommunityViewModel::showImport(const QVariantMap& result) {
    // The result arrives after the file has been read, and store_ is a QPointer that turns null if
    // the store was destroyed in the meantime.
    if (!store_) return;
    // The mere presence of the "error" key marks a failure; its value is not shown, and the user
    // gets one general message instead.
    if (result.contains(QStringLiteral("error"))) {
        importNotice_.clear();
        importError_ = tr("This file doesn't look like a valid AutoEq / EqualizerAPO parametric EQ. Export a "
                          "parametric .txt and try again.");
        emit importChanged();
        return;
    }
    const QString name = result.value(QStringLiteral("name")).toString();
    // The route is looked up now, not when the import began, so a selection changed during the
    // read decides where the preset goes.
    const std::optional<support::Uuid> routeID = store_->selectedRouteID();
    if (!routeID) {
        importNotice_ = tr("Imported “%1” — saved to your presets. Select a route to apply it.").arg(name);
    } else {
        store_->applyPreset(result.value(QStringLiteral("presetID")).toString(),
                            QString::fromStdString(routeID->toString()));
        // Fetched for its display name. If the id no longer leads to a route, the notice claims
        // only that the preset was saved.
        const auto route = store_->route(*routeID);
        importNotice_ = route ? tr("Imported “%1” — applied to %2.").arg(name, qText(route->displayName))
                              : tr("Imported “%1” — saved to your presets.").arg(name);
    }
    emit importChanged();
}

void CommunityViewModel::dismissImportError() {
    if (importError_.isEmpty()) return;
    importError_.clear();
    emit importChanged();
}

}  // namespace sorvane
