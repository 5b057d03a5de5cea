// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The community view's state and rules: the built-in articles and the one shown, and the import of
// an EQ file as a saved preset, applied to the selected route, with the notice or alert it ends in.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "core/models/community_article.h"
#include "ui/store/route_store.h"

namespace sorvane {

class CommunityViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sorvane::RouteStore* store READ store WRITE setStore NOTIFY storeChanged)
    // Each article: {id, title, summary, body, author, hasAuthor, topic, topicLabel, accessibleName}.
    Q_PROPERTY(QVariantList articles READ articlesForView CONSTANT)
    Q_PROPERTY(QString selectedArticleID READ selectedArticleID NOTIFY selectionChanged)
    // The selected article as in `articles`; empty when none is selected.
    Q_PROPERTY(QVariantMap selectedArticle READ selectedArticle NOTIFY selectionChanged)
    Q_PROPERTY(QString importNotice READ importNotice NOTIFY importChanged)
    Q_PROPERTY(QString importError READ importError NOTIFY importChanged)

public:
    explicit CommunityViewModel(QObject* parent = nullptr);
    // The view over another list of articles, for the tests.
    explicit CommunityViewModel(std::vector<CommunityArticle> articles, QObject* parent = nullptr);

    RouteStore* store() const { return store_; }
    void setStore(RouteStore* store);
    QVariantList articlesForView() const;
    QString selectedArticleID() const { return selectedArticleID_; }
    QVariantMap selectedArticle() const;
    QString importNotice() const { return importNotice_; }
    QString importError() const { return importError_; }

    Q_INVOKABLE void selectArticle(const QString& articleID);
    // Imports the chosen file as a preset and applies it to the selected route; the file is read off
    // the main thread, and the notice or the error follows (importChanged).
    Q_INVOKABLE void importEQFile(const QUrl& file);
    Q_INVOKABLE void dismissImportError();

signals:
    void storeChanged();
    void selectionChanged();
    void importChanged();

private:
    QVariantMap articleForView(const CommunityArticle& article) const;
    void showImport(const QVariantMap& result);

    QPointer<RouteStore> store_;
    std::vector<CommunityArticle> articles_;
    QString selectedArticleID_;
    QString importNotice_;
    QString importError_;
};

}  // namespace sorvane
