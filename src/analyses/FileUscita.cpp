#include "analyses/FileUscita.h"

#include "model/Errors.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

void scriviRighe(const std::string& path, const std::vector<std::string>& righe)
{
    std::string testo;
    for (const std::string& r : righe) {
        testo += r;
        testo += '\n';
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw IoError("Cannot create file '" + path + "': " + std::strerror(errno));
    out.write(testo.data(), std::streamsize(testo.size()));
    out.close();
    if (!out) throw IoError("Cannot write file '" + path + "'");
}

void salvaPng(const QImage& image, const std::string& path, QSize vuota)
{
    QImage daSalvare = image;
    if (daSalvare.isNull()) {
        if (!vuota.isValid() || vuota.isEmpty())
            throw IoError("Cannot write image '" + path + "': the drawing has no size (is a dataset loaded?)");
        daSalvare = QImage(vuota, QImage::Format_ARGB32);
        daSalvare.fill(Qt::transparent);
    }
    if (!daSalvare.save(QString::fromStdString(path), "PNG"))
        throw IoError("Cannot write image '" + path + "'");
}

void creaCartella(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return;
    if (!std::filesystem::create_directory(path, ec) || ec)
        throw IoError("Cannot create folder '" + path + "': " + (ec ? ec.message() : std::string("unknown error")));
}
