// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editor/correction_profile_picker_model.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRunnable>
#include <QVariantMap>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/models/about_app_content.h"
#include "core/profiles/bundled_profile_catalog.h"
#include "core/profiles/profile_browser.h"
#include "ui/system/background_work.h"

namespace sorvane {

namespace {

// Spaces and tabs at both ends go; line breaks and inner blanks stay.
QString trimmedBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t')) ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
    // For "  akg" followed by a tab, begin stops at 2 and end at 5, which leaves "akg". Text of
    // blanks alone moves begin up to end and gives an empty string.
    return text.mid(begin, end - begin);
}

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

CorrectionProfilePickerModel::CorrectionProfilePickerModel(QObject* parent)
    : QObject(parent), browser_(std::make_shared<ProfileBrowser>()) {}

CorrectionProfilePickerModel::CorrectionProfilePickerModel(const BundledProfileCatalog& catalog, QObject* parent)
    : QObject(parent), browser_(std::make_shared<ProfileBrowser>(catalog)) {}

CorrectionProfilePickerModel::~CorrectionProfilePickerModel() = default;

QString CorrectionProfilePickerModel::profileDetail(const HeadphoneProfile& profile) {
    const QString source =
        fromStd(profile.measurementProvider.value_or(AboutAppContent::correctionSectionAttribution()));
    const QString wear =
        profile.wearStyle
            ? QStringLiteral(" · ") + QCoreApplication::translate("HeadphoneWearStyle",
                                                                  std::string(displayLabel(*profile.wearStyle)).c_str())
            : QString();
    // The two-argument arg fills both places in one pass, so a percent sign in the source name
    // cannot be taken for the wear style's place. Without a wear style the second part is empty,
    // separator included.
    return tr("%1%2 · %n filter(s)", nullptr, static_cast<int>(profile.filters.size())).arg(source, wear);
}

QString CorrectionProfilePickerModel::profileBadge(const HeadphoneProfile& profile) {
    // An empty badge still gets its key in the row map, so the view can test it for emptiness.
    if (!profile.wearStyle) return {};
    return QCoreApplication::translate("HeadphoneWearStyle", std::string(displayLabel(*profile.wearStyle)).c_str())
        .toUpper();
}

QString CorrectionProfilePickerModel::brandSubtitle(std::int64_t profileCount) {
    // The plural form of tr takes an int, so the 64-bit count is clamped first: a negative count
    // reads as 0 and one above INT_MAX as INT_MAX instead of wrapping.
    return tr("%n profile(s)", nullptr, static_cast<int>(std::clamp<std::int64_t>(profileCount, 0, INT_MAX))) +
           QStringLiteral(" · ") + fromStd(AboutAppContent::correctionSectionAttribution());
}

std::vector<ProfileBrandGroup>
CorrectionProfilePickerModel::filteredBrands(const std::vector<ProfileBrandGroup>& brands, const QString& filter) {
    const QString needle = trimmedBlanks(filter).toLower();
    // A filter that is empty or only blanks keeps the whole list. Otherwise the matches keep their
    // order, and the needle may sit anywhere in the name: "son" finds "Sony".
    if (needle.isEmpty()) return brands;
    std::vector<ProfileBrandGroup> kept;
    for (const ProfileBrandGroup& brand : brands)
        if (fromStd(brand.name).toLower().contains(needle)) kept.push_back(brand);
    return kept;
}

void CorrectionProfilePickerModel::load() {
    // One load at most runs or succeeds per picker, so repeated calls from the view cost nothing.
    if (loaded_ || loading_) return;
    loading_ = true;
    // The task keeps the browser alive; a picker closed meanwhile is simply not told.
    QPointer<CorrectionProfilePickerModel> self(this);
    // A local copy, because naming browser_ inside the lambda would capture the picker itself
    // rather than share ownership of the browser.
    std::shared_ptr<ProfileBrowser> browser = browser_;
    background_work::start([self, browser] {
        browser->load();
        QMetaObject::invokeMethod(
            self.data(),
            [self] {
                // Queued to the picker's thread, where the flags, the cached rows and the signals
                // are handled. The background task touches only the browser.
                if (self) self->markLoaded();
            },
            Qt::QueuedConnection);
    });
}

void CorrectionProfilePickerModel::loadNow() {
    // Returns at once while a background load is under way, without waiting for it, so isLoaded
    // can still be false afterwards.
    if (loaded_ || loading_) return;
    browser_->load();
    markLoaded();
}

void CorrectionProfilePickerModel::markLoaded() {
    loading_ = false;
    // Must be set before updateGlobalResults, which finds nothing until loaded_ is true. Text
    // typed into the global search during the load gets its results here.
    loaded_ = true;
    updateGlobalResults();
    emit loadedChanged();
    // otherBrands and globalResults have no signal of their own load state: they are announced
    // through brandFilterChanged and globalSearchChanged, so both go out although neither text
    // changed.
    emit brandFilterChanged();
    emit globalSearchChanged();
    emit pageChanged();
}

QString CorrectionProfilePickerModel::page() const {
    if (!loaded_) return QStringLiteral("loading");
    // An open brand takes precedence over a global search, whose text stays in place beneath it.
    if (selectedBrand_) return QStringLiteral("brand");
    return trimmedBlanks(globalSearch_).isEmpty() ? QStringLiteral("brandHome") : QStringLiteral("globalResults");
}

void CorrectionProfilePickerModel::openBrand(const QString& name) {
    if (!loaded_) return;
    const std::string wanted = name.toStdString();
    // Goes through pointers to avoid copying the two lists. The name must match exactly, letter
    // case included; an unknown name changes nothing.
    for (const auto* list : {&browser_->popularBrands(), &browser_->otherBrands()}) {
        for (const ProfileBrandGroup& brand : *list) {
            if (brand.name != wanted) continue;
            // The search is cleared and the brand set before updateBrandProfiles, which reads
            // both. Otherwise text left from another brand would narrow the new list.
            profileSearch_.clear();
            selectedBrand_ = brand;
            updateBrandProfiles();
            emit profileSearchChanged();
            emit pageChanged();
            return;
        }
    }
}

void CorrectionProfilePickerModel::closeBrand() {
    if (!selectedBrand_) return;
    // globalSearch_ is left alone, so closing a brand opened over a search returns to those
    // results, and to the brand home when the search is blank.
    selectedBrand_.reset();
    profileSearch_.clear();
    brandProfiles_.clear();
    brandRows_.clear();
    emit profileSearchChanged();
    emit pageChanged();
}

void CorrectionProfilePickerModel::clearGlobalSearch() {
    setGlobalSearch(QString());
}

void CorrectionProfilePickerModel::choose(const QString& profileID) {
    const std::string wanted = profileID.toStdString();
    // Only the list of the current page is searched. On the brand home globalProfiles_ is empty,
    // so no ID matches there and no signal goes out.
    const std::vector<HeadphoneProfile>& shown = selectedBrand_ ? brandProfiles_ : globalProfiles_;
    for (const HeadphoneProfile& profile : shown) {
        if (profile.id != wanted) continue;
        emit profileChosenValue(profile);
        emit profileChosen(profileID);
        emit dismissRequested();
        return;
    }
}

void CorrectionProfilePickerModel::close() {
    emit dismissRequested();
}

void CorrectionProfilePickerModel::setGlobalSearch(const QString& text) {
    if (text == globalSearch_) return;
    // Takes the page before the text changes, as page() is derived from it. Going from "" to "h"
    // switches brandHome to globalResults and emits pageChanged; going on to "hd" does not. With a
    // brand open, or before the load, the page stays the same.
    const QString before = page();
    globalSearch_ = text;
    updateGlobalResults();
    emit globalSearchChanged();
    if (page() != before) emit pageChanged();
}

void CorrectionProfilePickerModel::setBrandFilter(const QString& text) {
    if (text == brandFilter_) return;
    // No cached list needs updating, since otherBrands() applies the filter on each read.
    brandFilter_ = text;
    emit brandFilterChanged();
}

void CorrectionProfilePickerModel::setProfileSearch(const QString& text) {
    if (text == profileSearch_) return;
    profileSearch_ = text;
    // The rows are rebuilt before the signal because brandProfiles() returns the cached list as it
    // stands.
    updateBrandProfiles();
    emit profileSearchChanged();
}

void CorrectionProfilePickerModel::updateGlobalResults() {
    globalProfiles_.clear();
    globalTotal_ = 0;
    if (loaded_ && !trimmedBlanks(globalSearch_).isEmpty()) {
        // Blanks decide only whether to search; the browser gets the text untrimmed. The limit
        // caps the profiles asked for, while totalMatches is kept for the overflow text.
        GlobalSearchResults results = browser_->searchAll(globalSearch_.toStdString(), globalResultLimit);
        globalProfiles_ = std::move(results.profiles);
        globalTotal_ = results.totalMatches;
    }
    // Runs on every path, so a cleared search also empties the rows the view reads.
    globalRows_ = rows(globalProfiles_);
}

void CorrectionProfilePickerModel::updateBrandProfiles() {
    brandProfiles_.clear();
    // Without an open brand the list stays empty, even if a profile search is set.
    if (loaded_ && selectedBrand_)
        brandProfiles_ = browser_->profiles(selectedBrand_->name, profileSearch_.toStdString());
    brandRows_ = rows(brandProfiles_);
}

// Builds the rows once per change, so reading the property does not format every profile again.
// The keys are the names the view looks up.
QVariantList CorrectionProfilePickerModel::rows(const std::vector<HeadphoneProfile>& profiles) {
    QVariantList list;
    list.reserve(static_cast<qsizetype>(profiles.size()));
    for (const HeadphoneProfile& profile : profiles) {
        list.append(QVariantMap{{QStringLiteral("id"), fromStd(profile.id)},
                                {QStringLiteral("modelName"), fromStd(profile.modelName)},
                                {QStringLiteral("detail"), profileDetail(profile)},
                                {QStringLiteral("badge"), profileBadge(profile)}});
    }
    return list;
}

QString CorrectionProfilePickerModel::selectedBrand() const {
    return selectedBrand_ ? fromStd(selectedBrand_->name) : QString();
}

QString CorrectionProfilePickerModel::headerTitle() const {
    return selectedBrand_ ? fromStd(selectedBrand_->name) : tr("Correction Profiles");
}

QString CorrectionProfilePickerModel::headerSubtitle() const {
    if (selectedBrand_) return brandSubtitle(selectedBrand_->profileCount);
    // The count is a constant of the catalog, so this text is complete while the profiles are
    // still loading.
    return tr("Pick your headphone's maker, then find the model. %1 AutoEq profiles bundled.")
        .arg(static_cast<qint64>(BundledProfileCatalog::bundledProfileCount));
}

QString CorrectionProfilePickerModel::globalSearchPlaceholder() const {
    return tr("Search all %1 headphones").arg(static_cast<qint64>(BundledProfileCatalog::bundledProfileCount));
}

QVariantList CorrectionProfilePickerModel::popularBrands() const {
    QVariantList list;
    if (!loaded_) return list;
    for (const ProfileBrandGroup& brand : browser_->popularBrands())
        list.append(QVariantMap{{QStringLiteral("name"), fromStd(brand.name)},
                                {QStringLiteral("monogram"), fromStd(brand.monogram)},
                                {QStringLiteral("profileCount"), static_cast<qint64>(brand.profileCount)}});
    return list;
}

QVariantList CorrectionProfilePickerModel::otherBrands() const {
    QVariantList list;
    if (!loaded_) return list;
    const std::vector<ProfileBrandGroup> kept = filteredBrands(browser_->otherBrands(), brandFilter_);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // The divider is left out where the name equals the last kept brand's: of three different
        // names, the first two rows get one. back() is only reached inside the loop, so an empty
        // list is no problem.
        list.append(QVariantMap{{QStringLiteral("name"), fromStd(kept[i].name)},
                                {QStringLiteral("monogram"), fromStd(kept[i].monogram)},
                                {QStringLiteral("profileCount"), static_cast<qint64>(kept[i].profileCount)},
                                {QStringLiteral("showsDivider"), kept[i].name != kept.back().name}});
    }
    return list;
}

QString CorrectionProfilePickerModel::brandNoMatchText() const {
    return tr("No brand matches “%1”.").arg(brandFilter_);
}

QString CorrectionProfilePickerModel::globalOverflowText() const {
    // With the limit of 120, 150 matches read "+30 more", and exactly 120 give an empty text.
    if (globalTotal_ <= globalResultLimit) return {};
    return tr("+%1 more — keep typing to narrow").arg(static_cast<qint64>(globalTotal_ - globalResultLimit));
}

QString CorrectionProfilePickerModel::globalNoMatchText() const {
    return tr("No headphone matches “%1”.").arg(globalSearch_);
}

QString CorrectionProfilePickerModel::brandSearchPlaceholder() const {
    return tr("Search %1 models").arg(selectedBrand());
}

QString CorrectionProfilePickerModel::brandNoMatchModelText() const {
    // Both values go in together, so a percent sign in the brand name cannot swallow the search
    // text.
    return tr("No %1 model matches “%2”.").arg(selectedBrand(), profileSearch_);
}

}  // namespace sorvane
