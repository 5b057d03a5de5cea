// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A translation held in a table, installed for as long as it lives: (context, English) → text.
// Lets a model test read its texts as a user of another language meets them.
#include <QCoreApplication>
#include <QHash>
#include <QPair>
#include <QString>
#include <QTranslator>

#include <initializer_list>

namespace sorvane::testing {

class TableTranslator final : public QTranslator {
public:
    struct Entry {
        const char* context;
        const char* english;
        QString translation;
    };

    TableTranslator(std::initializer_list<Entry> entries) {
        for (const Entry& entry : entries)
            table_.insert({QString::fromUtf8(entry.context), QString::fromUtf8(entry.english)}, entry.translation);
        QCoreApplication::installTranslator(this);
    }
    ~TableTranslator() override { QCoreApplication::removeTranslator(this); }

    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        return table_.value({QString::fromUtf8(context), QString::fromUtf8(source)});
    }

private:
    QHash<QPair<QString, QString>, QString> table_;
};

}  // namespace sorvane::testing
