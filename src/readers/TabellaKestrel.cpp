#include "readers/TabellaKestrel.h"

#include "base/AtomicFile.h"
#include "base/NumberFormat.h"

namespace {

const char* const kIntestazione =
    "TABELLA RISULTATI TEMPORALI importata da SSAM\n"
    "istante\tidentificativo\tVelocit\xC3\xA0\tVehicle_Corner_TopLeft_X\tVehicle_Corner_TopLeft_Y\t"
    "Vehicle_Width\tVehicle_Height\tVehicle_RotationAngle\tVehicle_Corner_TopRight_X\t"
    "Vehicle_Corner_TopRight_Y\tVehicle_Corner_BottomRight_X\tVehicle_Corner_BottomRight_Y\t"
    "Vehicle_Corner_BottomLeft_X\tVehicle_Corner_BottomLeft_Y\n"
    "[s]\t[]\t[km/h]\t[m]\t[m]\t[m]\t[m]\t[\xC2\xB0]\t[m]\t[m]\t[m]\t[m]\t[m]\t[m]\n";

void riga(std::string& out, const Veicolo& v, NumberFormat::Format formato)
{
    const auto formatGeneral = [formato](auto x) { return NumberFormat::formatGeneral(x, formato); };
    auto campo = [&out](const std::string& text) {
        out += text;
        out += '\t';
    };
    campo(formatGeneral(v.Istante));
    campo(std::to_string(v.Identificativo));
    campo(formatGeneral(v.Velocita));
    campo(formatGeneral(v.Spigoli[TopLeft].X));
    campo(formatGeneral(v.Spigoli[TopLeft].Y));
    campo(formatGeneral(v.LunghezzaSagoma));
    campo(formatGeneral(v.LarghezzaSagoma));
    campo(formatGeneral(v.AngoloRotazione));
    campo(formatGeneral(v.Spigoli[TopRight].X));
    campo(formatGeneral(v.Spigoli[TopRight].Y));
    campo(formatGeneral(v.Spigoli[BottomRight].X));
    campo(formatGeneral(v.Spigoli[BottomRight].Y));
    campo(formatGeneral(v.Spigoli[BottomLeft].X));
    out += formatGeneral(v.Spigoli[BottomLeft].Y);
    out += '\n';
}

} // namespace

void scriviTabellaKestrel(const ListeIstanti& istanti, const std::string& path, NumberFormat::Format formato)
{
    // Written in pieces: a table of millions of rows is never held whole in memory.
    AtomicFileWriter file(path);
    std::string out = kIntestazione;
    for (const auto& lista : istanti) {
        for (const auto& voce : lista.Voci) riga(out, voce.V, formato);
        if (out.size() > (1u << 20)) {
            file.write(out);
            out.clear();
        }
    }
    file.write(out);
    file.close();
}
