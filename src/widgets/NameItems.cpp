// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/NameItems.h"

#include <QByteArray>
#include <QListWidget>
#include <QVariant>

#include "platform/ui/Text.h"

namespace {

// The role of the name's bytes.
constexpr int kNameRole = Qt::UserRole + 1;

}  // namespace

// Keeps a name's bytes in an item role beside the text shown, so reading it back does not depend
// on the text conversion.
QListWidgetItem* AddNameItem(QListWidget* list, const std::string& name) {
    auto* item = new QListWidgetItem(platform::FromName(name), list);
    item->setData(kNameRole, QByteArray(name.data(), static_cast<qsizetype>(name.size())));
    return item;
}

std::string ItemName(const QListWidgetItem* item) {
    if (item == nullptr) {
        return {};
    }
    const QVariant bytes = item->data(kNameRole);
    // An entry without the role gives an invalid QVariant; an empty name stored there is still
    // valid.
    if (bytes.isValid()) {
        return bytes.toByteArray().toStdString();
    }
    return platform::ToPath(item->text());
}
