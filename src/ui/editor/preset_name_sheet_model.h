#pragma once
// The name field of the preset name sheet: the text being edited, the name it delivers (trimmed of
// white space and line breaks at both ends) and whether there is one to deliver.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace sorvane {

class PresetNameSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString trimmedName READ trimmedName NOTIFY nameChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY nameChanged)

public:
    explicit PresetNameSheetModel(QObject* parent = nullptr);

    QString name() const { return name_; }
    void setName(const QString& name);
    QString trimmedName() const { return name_.trimmed(); }
    bool canSave() const { return !trimmedName().isEmpty(); }

signals:
    void nameChanged();

private:
    QString name_;
};

}  // namespace sorvane
