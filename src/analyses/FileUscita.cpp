#include "analyses/FileUscita.h"

#include "model/Errors.h"
#include "model/FileTesto.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

void scriviRighe(const std::string& path, const std::vector<std::string>& righe) { scriviRigheFile(path, righe); }

void salvaPng(const QImage& image, const std::string& path, QSize vuota)
{
    QImage daSalvare = image;
    if (daSalvare.isNull()) {
        if (!vuota.isValid() || vuota.isEmpty())
            throw IoError("Cannot write image '" + path + "': the drawing has no size (is a dataset loaded?)");
        daSalvare = QImage(vuota, QImage::Format_ARGB32);
        daSalvare.fill(Qt::transparent);
    }
    const std::string tmp = percorsoTemporaneo(path);
    if (!daSalvare.save(QString::fromStdString(tmp), "PNG")) {
        std::remove(tmp.c_str());
        throw IoError("Cannot write image '" + path + "'");
    }
    sostituisciFile(tmp, path);
}


