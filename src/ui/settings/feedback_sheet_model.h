// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The feedback sheet's state and rules: the category, the message and reply-to address as typed,
// the mail text they make, and handing it to the mail application or the clipboard.
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

#include "core/engagement/retention_enumerations.h"
#include "core/updates/bundle_info.h"

namespace sorvane {

class FeedbackSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Empty when the window has no diagnostics to add.
    Q_PROPERTY(QString diagnosticSummary READ diagnosticSummary WRITE setDiagnosticSummary NOTIFY changed)
    // Each chip: {rawValue, label, icon, accessibleName}, in category order.
    Q_PROPERTY(QVariantList categories READ categories CONSTANT)
    Q_PROPERTY(QString category READ categoryRawValue NOTIFY changed)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY changed)
    Q_PROPERTY(QString replyEmail READ replyEmail WRITE setReplyEmail NOTIFY changed)
    Q_PROPERTY(QString confirmation READ confirmation NOTIFY changed)
    Q_PROPERTY(bool canSend READ canSend NOTIFY changed)
    Q_PROPERTY(bool showsPlaceholder READ showsPlaceholder NOTIFY changed)
    Q_PROPERTY(QString supportAddress READ supportAddress CONSTANT)

public:
    // Opens an address with the desktop; false when nothing took it.
    using UrlOpener = std::function<bool(const QUrl&)>;
    using ClipboardWriter = std::function<void(const QString&)>;

    struct Composition {
        RetentionFeedbackCategory category = RetentionFeedbackCategory::grievance;
        QString message;
        QString replyEmail;
        QString shortVersion;
        QString systemVersion;
        std::optional<QString> diagnosticSummary;
    };

    explicit FeedbackSheetModel(QObject* parent = nullptr);
    FeedbackSheetModel(UrlOpener opener, ClipboardWriter clipboard, QString supportAddress, QObject* parent = nullptr);

    // "Grievance", "Bug", "Idea" or "Praise": the raw value the window records and the mail's subject
    // and body carry in every language; the chips show the category in the interface's language.
    static QString categoryName(RetentionFeedbackCategory category);
    static std::optional<RetentionFeedbackCategory> categoryNamed(const QString& name);
    // The mail text: the category tag, the message, the reply-to line, the version line and the
    // diagnostics, joined by line feeds.
    static QString composedBody(const Composition& composition);
    // mailto:<address>?subject=…&body=… with every value percent-encoded; invalid when none can be made.
    static QUrl mailLink(const QString& supportAddress, RetentionFeedbackCategory category, const QString& body);
    // The build's short version, "dev" when it has none, and the system's name and version.
    static QString applicationShortVersion(const BundleInfo& bundle = BundleInfo::main());
    static QString systemVersion();
    // The build's support address.
    static QString defaultSupportAddress();

    QString diagnosticSummary() const { return diagnosticSummary_; }
    void setDiagnosticSummary(const QString& summary);
    QVariantList categories() const;
    RetentionFeedbackCategory category() const { return category_; }
    QString categoryRawValue() const { return categoryName(category_); }
    QString message() const { return message_; }
    void setMessage(const QString& message);
    QString replyEmail() const { return replyEmail_; }
    void setReplyEmail(const QString& replyEmail);
    QString confirmation() const { return confirmation_; }
    bool canSend() const { return !message_.trimmed().isEmpty(); }
    bool showsPlaceholder() const { return message_.isEmpty(); }
    QString supportAddress() const { return supportAddress_; }
    QString body() const;

    // The sheet came on screen: announces the initial category.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void chooseCategory(const QString& rawValue);
    Q_INVOKABLE void send();
    Q_INVOKABLE void copyToClipboard();

signals:
    void changed();
    // The category shown on appearance and chosen by every chip press, in the engagement
    // controller's spelling ("grievance", …).
    void categorySelected(const QString& category);

private:
    void setConfirmation(const QString& text);

    UrlOpener opener_;
    ClipboardWriter clipboard_;
    QString supportAddress_;
    QString diagnosticSummary_;
    RetentionFeedbackCategory category_ = RetentionFeedbackCategory::grievance;
    QString message_;
    QString replyEmail_;
    QString confirmation_;
};

}  // namespace sorvane
