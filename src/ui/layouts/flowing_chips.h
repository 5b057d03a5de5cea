// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A container that sets its visible children as flowing chips (see chip_flow.h) at their implicit
// sizes across its width, and takes the height of the rows as its implicit height.
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace sorvane {

class FlowingChips : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)

public:
    explicit FlowingChips(QQuickItem* parent = nullptr);

    double spacing() const { return spacing_; }
    void setSpacing(double spacing);

signals:
    void spacingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

private:
    void watch(QQuickItem* child);

    double spacing_ = 6;
};

}  // namespace sorvane
