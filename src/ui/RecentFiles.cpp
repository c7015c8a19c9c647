#include "ui/RecentFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace RecentFiles {

namespace {

QString gruppo(const QString& list) { return "recent/" + list; }

void scrivi(const QString& list, const QList<Entry>& voci)
{
    QSettings settings;
    settings.remove(gruppo(list));
    settings.beginWriteArray(gruppo(list), int(voci.size()));
    for (int i = 0; i < voci.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue("kind", voci[i].kind);
        settings.setValue("path", voci[i].path);
        settings.setValue("extra", voci[i].extra);
    }
    settings.endArray();
}

} // namespace

QList<Entry> entries(const QString& list)
{
    QSettings settings;
    QList<Entry> voci;
    const int n = settings.beginReadArray(gruppo(list));
    for (int i = 0; i < n && voci.size() < MaxEntries; ++i) {
        settings.setArrayIndex(i);
        Entry e{settings.value("kind").toString(), settings.value("path").toString(),
                settings.value("extra").toString()};
        if (!e.kind.isEmpty() && !e.path.isEmpty()) voci << e;
    }
    settings.endArray();
    return voci;
}

void add(const QString& list, const Entry& entry)
{
    QList<Entry> voci = entries(list);
    voci.removeIf([&](const Entry& e) { return e.path == entry.path; });
    voci.prepend(entry);
    while (voci.size() > MaxEntries) voci.removeLast();
    scrivi(list, voci);
}

void remove(const QString& list, const QString& path)
{
    QList<Entry> voci = entries(list);
    voci.removeIf([&](const Entry& e) { return e.path == path; });
    scrivi(list, voci);
}

QString lastFolder(const QString& key)
{
    const QString cartella = QSettings().value("folders/" + key).toString();
    // A folder removed since is no place to start.
    return !cartella.isEmpty() && QFileInfo(cartella).isDir() ? cartella : QString();
}

void rememberFolderOf(const QString& key, const QString& file)
{
    QSettings().setValue("folders/" + key, QFileInfo(file).absolutePath());
}

QString startFolder()
{
    const QString scelta = qEnvironmentVariable("LANTERN_PILOT_START_DIR");
    if (!scelta.isEmpty() && QFileInfo(scelta).isDir()) return QDir(scelta).absolutePath();
    const QDir esempi(QCoreApplication::applicationDirPath() + "/../../examples");
    return esempi.exists() ? esempi.absolutePath() : QString();
}

} // namespace RecentFiles
