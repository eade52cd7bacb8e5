#pragma once

class QAction;
class QObject;

// A menu item names its handler in the layout, as the OnClick property of
// the item: a slot of the form that takes the item as sender. The handler
// runs as a button's does: an error escaping it is shown in the standard
// error message box right here and never unwinds through Qt's menu code.
// (uic builds menu items as plain QActions, so the binding cannot live in
// a class of our own.)
void ConnectMenuItem(QAction *item, QObject *receiver);

// Connects every menu item of the form that names a handler.
void ConnectMenuItems(QObject *form);
