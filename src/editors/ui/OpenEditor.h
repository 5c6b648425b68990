// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The one way the program opens a calibration editor: the single-table or the
// tabbed editor, as the model table says, modally over `owner`.
//
//   OpenCalDataEditor(this, "PW20A", &listing[row]);   // a listed file
//   OpenCalDataEditor(this, "CS300C", nullptr);         // new data

#include <functional>
#include <memory>
#include <string>

#include "store/CalStore.h"

class CalEditorBase;
class QWidget;

// Whether the model has an editor (the kits and models the program does not
// know have none).
bool HasCalDataEditor(const std::string& model);

// Opens the model's editor for `entry` (a file of the model's listing) or for
// new data (nullptr) and returns once it has closed: true when the user saved.
// A model without an editor is told to the user and opens nothing.
bool OpenCalDataEditor(QWidget* owner, const std::string& model, const CalListEntry* entry);

// The editor the model table names for `model` (the single-table editor for
// a model without one, which then says so), not yet filled.
std::unique_ptr<CalEditorBase> MakeCalDataEditor(QWidget* owner, const std::string& model);

// Shows `bytes`, a kept version of a calibration file of `model`, read-only
// in the model's editor, modally over `owner`; its "Restore" calls `restore`.
void OpenCalDataVersion(QWidget* owner, const std::string& model, const std::string& bytes,
                        const std::string& title, const std::function<bool(QWidget*)>& restore);
