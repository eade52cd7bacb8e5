"""A copy of the program in a folder of its own, with a qt.conf beside it."""

import os
import shutil
import subprocess


def qt_paths():
    """The installed Qt's own folders, as qtpaths reports them."""
    out = subprocess.run(["/usr/lib/qt6/bin/qtpaths6", "--query"], capture_output=True, text=True,
                         check=True).stdout
    return dict(line.split(":", 1) for line in out.splitlines() if ":" in line)


def copy_without_jpeg(program, work):
    """A copy of the program with a qt.conf beside it that keeps every folder of
    the installed Qt but gives it a plugin folder without the JPEG image format."""
    paths = qt_paths()
    system_plugins = paths["QT_INSTALL_PLUGINS"]
    shutil.copy(program, work)
    plugins = os.path.join(work, "plugins")
    os.makedirs(os.path.join(plugins, "imageformats"))
    for entry in os.listdir(system_plugins):
        if entry != "imageformats":
            os.symlink(os.path.join(system_plugins, entry), os.path.join(plugins, entry))
    for entry in os.listdir(os.path.join(system_plugins, "imageformats")):
        if "jpeg" not in entry:
            os.symlink(os.path.join(system_plugins, "imageformats", entry),
                       os.path.join(plugins, "imageformats", entry))
    with open(os.path.join(work, "qt.conf"), "w", encoding="utf-8") as conf:
        conf.write("[Paths]\n"
                   f"Prefix = {paths['QT_INSTALL_PREFIX']}\n"
                   f"Libraries = {paths['QT_INSTALL_LIBS']}\n"
                   f"Data = {paths['QT_INSTALL_DATA']}\n"
                   f"Translations = {paths['QT_INSTALL_TRANSLATIONS']}\n"
                   f"Plugins = {plugins}\n")
    return os.path.join(work, os.path.basename(program))
