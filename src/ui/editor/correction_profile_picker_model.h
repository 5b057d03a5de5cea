// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The correction-profile picker: its pages (loading, brand home, global results, one brand's
// models), the brand filter, the searches, the texts it shows and the choice of a profile. Each
// presentation makes a new picker, whose catalog browser loads in the background.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

#include "core/models/headphone_profile.h"
#include "core/profiles/profile_brand_group.h"

namespace sorvane {

class BundledProfileCatalog;
class ProfileBrowser;

class CorrectionProfilePickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY loadedChanged)
    // "loading", "brandHome", "globalResults" or "brand".
    Q_PROPERTY(QString page READ page NOTIFY pageChanged)
    Q_PROPERTY(QString globalSearch READ globalSearch WRITE setGlobalSearch NOTIFY globalSearchChanged)
    Q_PROPERTY(QString brandFilter READ brandFilter WRITE setBrandFilter NOTIFY brandFilterChanged)
    Q_PROPERTY(QString profileSearch READ profileSearch WRITE setProfileSearch NOTIFY profileSearchChanged)
    // The open brand's name; empty on the other pages.
    Q_PROPERTY(QString selectedBrand READ selectedBrand NOTIFY pageChanged)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY pageChanged)
    Q_PROPERTY(QString headerSubtitle READ headerSubtitle NOTIFY pageChanged)
    Q_PROPERTY(QString globalSearchPlaceholder READ globalSearchPlaceholder CONSTANT)
    Q_PROPERTY(bool showsClearButton READ showsClearButton NOTIFY globalSearchChanged)
    // Maps of name, monogram and profileCount.
    Q_PROPERTY(QVariantList popularBrands READ popularBrands NOTIFY loadedChanged)
    // Maps of name, monogram, profileCount and showsDivider.
    Q_PROPERTY(QVariantList otherBrands READ otherBrands NOTIFY brandFilterChanged)
    Q_PROPERTY(QString brandNoMatchText READ brandNoMatchText NOTIFY brandFilterChanged)
    // Profile rows are maps of id, modelName, detail and badge (empty without a wear style).
    Q_PROPERTY(QVariantList globalResults READ globalResults NOTIFY globalSearchChanged)
    Q_PROPERTY(QString globalOverflowText READ globalOverflowText NOTIFY globalSearchChanged)
    Q_PROPERTY(QString globalNoMatchText READ globalNoMatchText NOTIFY globalSearchChanged)
    Q_PROPERTY(QVariantList brandProfiles READ brandProfiles NOTIFY profileSearchChanged)
    Q_PROPERTY(QString brandSearchPlaceholder READ brandSearchPlaceholder NOTIFY pageChanged)
    Q_PROPERTY(QString brandNoMatchModelText READ brandNoMatchModelText NOTIFY profileSearchChanged)

public:
    static constexpr qint64 globalResultLimit = 120;

    // A picker over the application's catalog.
    explicit CorrectionProfilePickerModel(QObject* parent = nullptr);
    // A picker over `catalog`, which must outlive every load it starts.
    explicit CorrectionProfilePickerModel(const BundledProfileCatalog& catalog, QObject* parent = nullptr);
    ~CorrectionProfilePickerModel() override;

    // The texts of a profile row and a brand page.
    static QString profileDetail(const HeadphoneProfile& profile);
    static QString profileBadge(const HeadphoneProfile& profile);
    static QString brandSubtitle(std::int64_t profileCount);
    // The brands outside the popular list whose name holds the filter, trimmed of spaces and tabs,
    // ignoring letter case.
    static std::vector<ProfileBrandGroup> filteredBrands(const std::vector<ProfileBrandGroup>& brands,
                                                         const QString& filter);

    // Loads the catalog on a background thread; isLoaded turns true on this object's thread.
    Q_INVOKABLE void load();
    // Loads the catalog on the calling thread.
    void loadNow();

    Q_INVOKABLE void openBrand(const QString& name);
    // The back button of a brand's page.
    Q_INVOKABLE void closeBrand();
    Q_INVOKABLE void clearGlobalSearch();
    // A click on a profile row of the page shown: hands the profile on, then asks to be dismissed.
    Q_INVOKABLE void choose(const QString& profileID);
    // "Close".
    Q_INVOKABLE void close();

    bool isLoaded() const { return loaded_; }
    QString page() const;
    QString globalSearch() const { return globalSearch_; }
    void setGlobalSearch(const QString& text);
    QString brandFilter() const { return brandFilter_; }
    void setBrandFilter(const QString& text);
    QString profileSearch() const { return profileSearch_; }
    void setProfileSearch(const QString& text);
    QString selectedBrand() const;
    QString headerTitle() const;
    QString headerSubtitle() const;
    QString globalSearchPlaceholder() const;
    bool showsClearButton() const { return !globalSearch_.isEmpty(); }
    QVariantList popularBrands() const;
    QVariantList otherBrands() const;
    QString brandNoMatchText() const;
    QVariantList globalResults() const { return globalRows_; }
    QString globalOverflowText() const;
    QString globalNoMatchText() const;
    QVariantList brandProfiles() const { return brandRows_; }
    QString brandSearchPlaceholder() const;
    QString brandNoMatchModelText() const;
    std::int64_t globalTotalMatches() const { return globalTotal_; }

signals:
    void loadedChanged();
    void pageChanged();
    void globalSearchChanged();
    void brandFilterChanged();
    void profileSearchChanged();
    // The chosen profile, before dismissRequested.
    void profileChosen(const QString& profileID);
    void profileChosenValue(const sorvane::HeadphoneProfile& profile);
    void dismissRequested();

private:
    void markLoaded();
    void updateGlobalResults();
    void updateBrandProfiles();
    static QVariantList rows(const std::vector<HeadphoneProfile>& profiles);

    std::shared_ptr<ProfileBrowser> browser_;
    bool loaded_ = false;
    bool loading_ = false;
    std::optional<ProfileBrandGroup> selectedBrand_;
    QString brandFilter_;
    QString profileSearch_;
    QString globalSearch_;
    std::vector<HeadphoneProfile> globalProfiles_;
    std::int64_t globalTotal_ = 0;
    QVariantList globalRows_;
    std::vector<HeadphoneProfile> brandProfiles_;
    QVariantList brandRows_;
};

}  // namespace sorvane
