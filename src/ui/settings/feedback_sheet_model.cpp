// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/feedback_sheet_model.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QStringList>
#include <QSysInfo>
#include <QVariantMap>

#include "core/support/raw_value.h"
#include "core/updates/bundle_info.h"
#include "zephra/bundle_info_values.h"

namespace sorvane {
namespace {

// Gathers a category, a message and an optional reply address into a plain-text mail and passes it
// on. send() composes the body, builds a mailto link and gives it to the opener; if there is no
// valid link or the opener refuses it, the same text goes to the clipboard. Opener and clipboard
// writer are injected functions, with desktop versions as defaults. Edits and confirmations share
// the one signal changed(), while categorySelected reports the category separately.
bool openWithDesktop(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

void writeClipboard(const QString& text) {
    // The cast fails when no GUI application is running, and nothing is written then.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        application->clipboard()->clear();
        application->clipboard()->setText(text);
    }
}

// The category as the interface's language names it; the mail keeps the raw value.
const char* shownCategoryKey(RetentionFeedbackCategory category) {
    switch (category) {
        case RetentionFeedbackCategory::grievance:
            // Only marks the text for translation. The context must be the full class name, since
            // categories() looks the key up through this class's tr().
            return QT_TRANSLATE_NOOP("sorvane::FeedbackSheetModel", "Grievance");
        case RetentionFeedbackCategory::bug:
            return QT_TRANSLATE_NOOP("sorvane::FeedbackSheetModel", "Bug");
        case RetentionFeedbackCategory::idea:
            return QT_TRANSLATE_NOOP("sorvane::FeedbackSheetModel", "Idea");
        case RetentionFeedbackCategory::praise:
            return QT_TRANSLATE_NOOP("sorvane::FeedbackSheetModel", "Praise");
    }
    return "";
}

QString chipIcon(RetentionFeedbackCategory category) {
    switch (category) {
        case RetentionFeedbackCategory::grievance:
            return QStringLiteral("exclamationmark.bubble");
        case RetentionFeedbackCategory::bug:
            return QStringLiteral("ladybug");
        case RetentionFeedbackCategory::idea:
            return QStringLiteral("lightbulb");
        case RetentionFeedbackCategory::praise:
            break;
    }
    return QStringLiteral("hand.thumbsup");
}

}  // namespace

FeedbackSheetModel::FeedbackSheetModel(QObject* parent)
    : FeedbackSheetModel(openWithDesktop, writeClipboard, defaultSupportAddress(), parent) {}

FeedbackSheetModel::FeedbackSheetModel(UrlOpener opener, ClipboardWriter clipboard, QString supportAddress,
                                       QObject* parent)
    : QObject(parent),
      opener_(std::move(opener)),
      clipboard_(std::move(clipboard)),
      supportAddress_(std::move(supportAddress)) {}

// Capitalises the first letter and keeps the rest, so "bug" becomes "Bug".
QString FeedbackSheetModel::categoryName(RetentionFeedbackCategory category) {
    const QString raw = QString::fromUtf8(rawValue(category).data());
    return raw.left(1).toUpper() + raw.mid(1);
}

// Inverse of categoryName(), by exact comparison: "Bug" is found, "bug" is not.
std::optional<RetentionFeedbackCategory> FeedbackSheetModel::categoryNamed(const QString& name) {
    for (const auto category : allRetentionFeedbackCategorys)
        if (categoryName(category) == name) return category;
    return std::nullopt;
}

// Empty entries in the list become blank lines. A bug report "No sound" without a reply address
// reads "[Bug]", blank, "No sound", blank, then the version line; diagnostics follow after one
// more blank line.
QString FeedbackSheetModel::composedBody(const Composition& composition) {
    QStringList lines{QStringLiteral("[") + categoryName(composition.category) + QStringLiteral("]"), QString(),
                      composition.message.trimmed(), QString()};
    const QString reply = composition.replyEmail.trimmed();
    if (!reply.isEmpty()) lines << QStringLiteral("Reply-to: ") + reply;
    lines << QStringLiteral("Zephra ") + composition.shortVersion + QStringLiteral(" · Linux ") +
                 composition.systemVersion;
    if (composition.diagnosticSummary) lines << QString() << *composition.diagnosticSummary;
    return lines.join(u'\n');
}

QUrl FeedbackSheetModel::mailLink(const QString& supportAddress, RetentionFeedbackCategory category,
                                  const QString& body) {
    // A blank address yields an invalid URL, which send() takes as the sign to use the clipboard.
    if (supportAddress.trimmed().isEmpty()) return {};
    const QByteArray subject = QStringLiteral("Zephra ").toUtf8() + rawValue(category).data();
    // Encoding each value keeps characters such as & or # in the message from ending the body
    // early; a line feed becomes %0A. The @ is exempted so the address stays readable.
    const QByteArray encoded = "mailto:" + QUrl::toPercentEncoding(supportAddress, "@") +
                               "?subject=" + QUrl::toPercentEncoding(QString::fromUtf8(subject)) +
                               "&body=" + QUrl::toPercentEncoding(body);
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

QString FeedbackSheetModel::applicationShortVersion(const BundleInfo& bundle) {
    return QString::fromStdString(bundle.reportedShortVersion());
}

QString FeedbackSheetModel::systemVersion() {
    return QSysInfo::kernelVersion() + QStringLiteral(" (") + QSysInfo::prettyProductName() + QStringLiteral(")");
}

QString FeedbackSheetModel::defaultSupportAddress() {
    return QString::fromUtf8(bundle_values::ZephraSupportEmail);
}

void FeedbackSheetModel::setDiagnosticSummary(const QString& summary) {
    if (summary == diagnosticSummary_) return;
    diagnosticSummary_ = summary;
    emit changed();
}

QVariantList FeedbackSheetModel::categories() const {
    QVariantList chips;
    for (const auto category : allRetentionFeedbackCategorys) {
        const QString shown = tr(shownCategoryKey(category));
        // Despite its key, this is the capitalised name, because chooseCategory() receives it back
        // and matches it with categoryNamed().
        chips.append(QVariantMap{{QStringLiteral("rawValue"), categoryName(category)},
                                 {QStringLiteral("label"), shown.toUpper()},
                                 {QStringLiteral("icon"), chipIcon(category)},
                                 {QStringLiteral("accessibleName"), tr("%1 category").arg(shown)}});
    }
    return chips;
}

void FeedbackSheetModel::setMessage(const QString& message) {
    if (message == message_) return;
    message_ = message;
    emit changed();
}

void FeedbackSheetModel::setReplyEmail(const QString& replyEmail) {
    if (replyEmail == replyEmail_) return;
    replyEmail_ = replyEmail;
    emit changed();
}

QString FeedbackSheetModel::body() const {
    // An empty summary is passed as no value, which keeps composedBody() from adding a blank line
    // and an empty section.
    return composedBody({category_, message_, replyEmail_, applicationShortVersion(), systemVersion(),
                         diagnosticSummary_.isEmpty() ? std::nullopt : std::optional(diagnosticSummary_)});
}

void FeedbackSheetModel::appear() {
    emit categorySelected(QString::fromUtf8(rawValue(category_).data()));
}

void FeedbackSheetModel::chooseCategory(const QString& rawValue) {
    const auto chosen = categoryNamed(rawValue);
    if (!chosen) return;
    // changed() is limited to a real change, but the selection is announced for every recognised
    // press, even of the current category.
    if (*chosen != category_) {
        category_ = *chosen;
        emit changed();
    }
    // The qualifier is needed because the parameter rawValue hides the function of that name.
    emit categorySelected(QString::fromUtf8(sorvane::rawValue(category_).data()));
}

void FeedbackSheetModel::send() {
    const QUrl link = mailLink(supportAddress_, category_, body());
    // The validity test comes first, so the opener is never called with an invalid link.
    if (!link.isValid() || !opener_(link)) {
        copyToClipboard();
        return;
    }
    setConfirmation(tr("Handed to your mail app — send when ready."));
}

void FeedbackSheetModel::copyToClipboard() {
    // The clipboard has no recipient field, so the address is put on a line above the body.
    clipboard_(QStringLiteral("To: ") + supportAddress_ + u'\n' + body());
    setConfirmation(tr("Copied — paste it to %1 from anywhere.").arg(supportAddress_));
}

void FeedbackSheetModel::setConfirmation(const QString& text) {
    confirmation_ = text;
    emit changed();
}

}  // namespace sorvane
