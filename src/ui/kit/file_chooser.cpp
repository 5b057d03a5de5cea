// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_chooser.h"

#include <QApplication>
#include <QFileDialog>

namespace sorvane {
namespace {

// Runs one file dialog at a time for QML. open() creates it from the settings as they stand then,
// so later changes wait for the next dialog. Accepting and rejecting both end in finish(), where
// an empty list means cancelled.
QFileDialog::FileMode fileMode(FileChooser::Selection selection) {
    switch (selection) {
        case FileChooser::Selection::oneFile:
            return QFileDialog::ExistingFile;
        case FileChooser::Selection::files:
            return QFileDialog::ExistingFiles;
        case FileChooser::Selection::folder:
            return QFileDialog::Directory;
    }
    return QFileDialog::ExistingFile;
}

}  // namespace

FileChooser::FileChooser(QObject* parent) : QObject(parent) {}

FileChooser::~FileChooser() {
    // The dialog has no parent that would delete it, so one still open goes here; a null pointer
    // is harmless.
    delete dialog_.data();
}

void FileChooser::open() {
    if (dialog_) {
        dialog_->raise();
        return;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        emit cancelled();
        return;
    }
    dialog_ = new QFileDialog(nullptr, title_);
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    dialog_->setFileMode(fileMode(selection_));
    if (selection_ == Selection::folder) dialog_->setOption(QFileDialog::ShowDirsOnly);
    if (!nameFilters_.isEmpty()) dialog_->setNameFilters(nameFilters_);
    connect(dialog_, &QFileDialog::accepted, this, [this] { finish(dialog_->selectedUrls()); });
    connect(dialog_, &QFileDialog::rejected, this, [this] { finish({}); });
    dialog_->open();
    emit isOpenChanged();
}

void FileChooser::finish(const QList<QUrl>& urls) {
    // Cleared before the signals, so receivers already see isOpen() as false and may call open()
    // again at once.
    dialog_ = nullptr;
    emit isOpenChanged();
    if (urls.isEmpty())
        emit cancelled();
    else
        emit chosen(urls);
}

}  // namespace sorvane
