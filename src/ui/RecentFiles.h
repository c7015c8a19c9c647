#pragma once

#include <QList>
#include <QString>

/// The files the user opened last and the folders their dialogs were in, kept in the user's
/// settings (QSettings of the application's name) so that they outlive the session.
namespace RecentFiles {

/// A file as it is opened again: its kind as riconosciTipoFile names it, its path and, for a
/// SUMO network, the polygon file loaded with it (empty when none).
struct Entry {
    QString kind;
    QString path;
    QString extra;
};

/// The length of a list; older entries drop off the end.
inline constexpr int MaxEntries = 8;

/// The entries of `list` ("trajectories", "networks"), the most recent first.
QList<Entry> entries(const QString& list);
/// Puts `entry` first, removing an older entry of the same path.
void add(const QString& list, const Entry& entry);
void remove(const QString& list, const QString& path);

/// The folder a dialog of `key` was last in; empty when none is remembered.
QString lastFolder(const QString& key);
/// Remembers the folder of `file` for the dialogs of `key`.
void rememberFolderOf(const QString& key, const QString& file);

/// Where the dialogs start before anything is remembered: the folder in LANTERN_PILOT_START_DIR,
/// else "examples" beside the build folder of the executable (a checkout's build/bin), else
/// empty (the dialog's own choice).
QString startFolder();

} // namespace RecentFiles
