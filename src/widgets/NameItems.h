// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// List entries that name a file or folder: each shows its name as FromName
// gives it and keeps the name's bytes, so a name that is not valid in the
// host's encoding (Latin-1 bytes from a Windows share) is opened, saved,
// deleted and written into an index as itself.

#include <string>

class QListWidget;
class QListWidgetItem;

// Adds an entry for the file or folder `name` (its bytes) at the end.
QListWidgetItem* AddNameItem(QListWidget* list, const std::string& name);

// The name an entry stands for: the bytes AddNameItem kept, or for any other
// entry (a placeholder, one added by hand) its text in the host's encoding.
// Empty for no entry.
std::string ItemName(const QListWidgetItem* item);
