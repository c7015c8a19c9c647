#include "analyses/Zone.h"
#include "base/TextLines.h"
#include "base/Errors.h"
#include "base/AtomicFile.h"
#include "model/Istanti.h"
#include "base/NumberFormat.h"

#include <cmath>
#include <ctime>
#include <limits>

namespace {

double leggiNumero(const std::string& text, const char* caption, NumberFormat::Format formato)
{
    double value = 0;
    if (!NumberFormat::tryParseDouble(text, value, formato))
        throw CommandError(std::string("\"") + caption + "\": " + NumberFormat::notANumber(text, formato));
    return value;
}

double leggiPositivo(const std::string& text, const char* caption, NumberFormat::Format formato)
{
    double value = leggiNumero(text, caption, formato);
    if (!(value > 0))
        throw CommandError(std::string("\"") + caption + "\": '" + text + "' must be greater than 0");
    return value;
}

int32_t nearestInt32(double value, const char* what, NumberFormat::Format formato)
{
    double r = std::nearbyint(value);
    if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()))
        throw CommandError(std::string(what) + ": " + NumberFormat::formatGeneral(value, formato) +
                           " pixels is out of range");
    return static_cast<int32_t>(r);
}

} // namespace

double leggiLatoAreaZone(const CampiDettaglioAree& campi, NumberFormat::Format formato)
{
    return leggiPositivo(campi.LatoArea_TXT, "Grid size", formato);
}
double leggiScalaZone(const CampiDettaglioAree& campi, NumberFormat::Format formato)
{
    return leggiPositivo(campi.scala_TXT, "Graphic drawing scale", formato);
}
double leggiDeltaTempoZone(const CampiDettaglioAree& campi, NumberFormat::Format formato)
{
    return leggiNumero(campi.deltaTempo_TXT, "dT", formato);
}

std::array<std::string, 4> testiMetriZona(const Zona& zona, double scala, NumberFormat::Format formato)
{
    return {NumberFormat::formatGeneral(metriDaPixel(zona.X, scala), formato),
            NumberFormat::formatGeneral(metriDaPixel(zona.Y, scala), formato),
            NumberFormat::formatGeneral(metriDaPixel(zona.Larghezza, scala), formato),
            NumberFormat::formatGeneral(metriDaPixel(zona.Altezza, scala), formato)};
}

int32_t pixelDaMetri(double metri, double scala, NumberFormat::Format formato)
{
    return nearestInt32(scala * metri, "Zone size", formato);
}

int32_t rettificaValore(int32_t valore, double lato, double scala, NumberFormat::Format formato)
{
    double m = valore / scala;
    double q = m / lato;
    double n = std::nearbyint(q);
    // Written as the snap is defined, not as n * lato: the two differ by rounding when a
    // cell is not a whole number of pixels.
    double m2 = m - (q - n) * lato;
    return nearestInt32(scala * m2, "Zone size", formato);
}

void RettificaZone(std::vector<Zona>& zone, double lato, double scala, NumberFormat::Format formato)
{
    for (Zona& z : zone) {
        z.X = rettificaValore(z.X, lato, scala, formato);
        z.Y = rettificaValore(z.Y, lato, scala, formato);
        z.Larghezza = rettificaValore(z.Larghezza, lato, scala, formato);
        z.Altezza = rettificaValore(z.Altezza, lato, scala, formato);
    }
}

void applicaRettificaZone(Sessione& s)
{
    double lato = leggiLatoAreaZone(s.CampiZone, s.Formato);
    double scala = leggiScalaZone(s.CampiZone, s.Formato);
    RettificaZone(s.Zone, lato, scala, s.Formato);
}

std::string oraCorrente()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%H:%M:%S", &local);
    return buffer;
}

float bordoSinistroNuovaZona(int larghezzaVista, int scrollX)
{
    return static_cast<float>(larghezzaVista) * 0.5f + static_cast<float>(scrollX);
}

int aggiungiZona(Sessione& s, const std::string& nome, int larghezzaVista, int scrollX, int scrollY)
{
    double lato = leggiLatoAreaZone(s.CampiZone, s.Formato);
    double scala = leggiScalaZone(s.CampiZone, s.Formato);
    Zona z;
    z.Nome = nome;
    z.X = nearestInt32(bordoSinistroNuovaZona(larghezzaVista, scrollX), "Zone X", s.Formato);
    z.Y = scrollY;
    z.Larghezza = z.Altezza = nearestInt32(scala * lato * 5, "Zone size", s.Formato);
    s.Zone.push_back(z);
    return static_cast<int>(s.Zone.size()) - 1;
}

void trascinaZona(Zona& zona, int px, int py, NumberFormat::Format formato)
{
    zona.X = nearestInt32(px - zona.Larghezza * 0.5, "Zone X", formato);
    zona.Y = nearestInt32(py - zona.Altezza * 0.5, "Zone Y", formato);
}

bool eliminaZona(Sessione& s, std::string_view nome)
{
    int k = trovaZona(s.Zone, nome);
    if (k < 0) return false;
    s.Zone.erase(s.Zone.begin() + k);
    return true;
}

void eliminaTutteLeZone(Sessione& s)
{
    s.Zone.clear();
}

CampiProprietaZona proprietaZona(const Sessione& s, int indice)
{
    if (indice < 0 || indice >= static_cast<int>(s.Zone.size()))
        throw CommandError("No zone number " + std::to_string(indice + 1));
    double scala = leggiScalaZone(s.CampiZone, s.Formato);
    const Zona& z = s.Zone[size_t(indice)];
    auto [x, y, larghezza, altezza] = testiMetriZona(z, scala, s.Formato);
    return {z.Nome, x, y, larghezza, altezza};
}

void applicaProprietaZona(Sessione& s, int indice, const CampiProprietaZona& campi)
{
    if (indice < 0 || indice >= static_cast<int>(s.Zone.size()))
        throw CommandError("No zone number " + std::to_string(indice + 1));
    double scala = leggiScalaZone(s.CampiZone, s.Formato);
    Zona z;
    z.Nome = campi.Nome;
    z.X = pixelDaMetri(leggiNumero(campi.X, "Zone X", s.Formato), scala, s.Formato);
    z.Y = pixelDaMetri(leggiNumero(campi.Y, "Zone Y", s.Formato), scala, s.Formato);
    z.Larghezza = pixelDaMetri(leggiNumero(campi.Larghezza, "Zone Width", s.Formato), scala, s.Formato);
    z.Altezza = pixelDaMetri(leggiNumero(campi.Altezza, "Zone Height", s.Formato), scala, s.Formato);
    s.Zone[size_t(indice)] = z;
}

std::vector<std::string> righeFileZone(const Sessione& s)
{
    double scala = leggiScalaZone(s.CampiZone, s.Formato);
    std::vector<std::string> righe = {
        "Dimensione celle della griglia in metri", s.CampiZone.LatoArea_TXT,
        "Scala della rete", s.CampiZone.scala_TXT,
        "Delta istante temporale", s.CampiZone.deltaTempo_TXT,
        "nome\tx\ty\tlarghezza\taltezza"};
    for (const Zona& z : s.Zone) {
        std::string riga = z.Nome;
        for (const std::string& metri : testiMetriZona(z, scala, s.Formato)) riga += '\t' + metri;
        righe.push_back(std::move(riga));
    }
    return righe;
}

void salvaZone(Sessione& s, const std::string& path)
{
    applicaRettificaZone(s);
    writeLinesAtomically(path, righeFileZone(s));
}

void importaZone(Sessione& s, const std::optional<std::string>& path)
{
    if (!path) {
        applicaRettificaZone(s);
        return;
    }
    const std::string& file = *path;
    std::vector<std::string> righe = readLines(file);
    if (righe.size() < 6)
        throw ParseError(describeField(file, static_cast<long long>(righe.size()) + 1, "",
                                       "the zone file ends before its settings (grid size, scale and dT "
                                       "are on lines 2, 4 and 6)"));
    // Built aside and swapped in at the end: a bad line leaves the current zones.
    CampiDettaglioAree campi = s.CampiZone;
    campi.LatoArea_TXT = righe[1];
    campi.scala_TXT = righe[3];
    campi.deltaTempo_TXT = righe[5];
    // The settings are read where the file holds them, so a bad one names its line.
    auto impostazione = [&](double (*leggi)(const CampiDettaglioAree&, NumberFormat::Format), long long riga) {
        try {
            return leggi(campi, s.Formato);
        } catch (const CommandError& e) {
            throw ParseError(describeField(file, riga, "", e.what()));
        }
    };
    const double scala = impostazione(&leggiScalaZone, 4);
    const double lato = impostazione(&leggiLatoAreaZone, 2);

    static const char* const colonne[] = {"nome", "x", "y", "larghezza", "altezza"};
    std::vector<Zona> zone;
    std::vector<std::string> campiRiga;
    for (size_t i = 7; i < righe.size(); ++i) {
        const long long riga = static_cast<long long>(i) + 1;
        NumberFormat::splitFields(righe[i], '\t', campiRiga);
        if (campiRiga.size() < 5)
            throw ParseError(describeField(file, riga, "",
                                           "a zone line needs 5 tab-separated fields (name, x, y, width, "
                                           "height), found " + std::to_string(campiRiga.size()) +
                                               ": '" + righe[i] + "'"));
        Zona z;
        z.Nome = campiRiga[0];
        int32_t* valori[] = {&z.X, &z.Y, &z.Larghezza, &z.Altezza};
        for (int k = 1; k <= 4; ++k) {
            double metri = 0;
            if (!NumberFormat::tryParseDouble(campiRiga[size_t(k)], metri, s.Formato))
                throw ParseError(describeField(file, riga, colonne[k],
                                               NumberFormat::notANumber(campiRiga[size_t(k)], s.Formato)));
            try {
                *valori[k - 1] = pixelDaMetri(metri, scala, s.Formato);
            } catch (const CommandError& e) {
                throw ParseError(describeField(file, riga, colonne[k], e.what()));
            }
        }
        zone.push_back(std::move(z));
    }
    try {
        RettificaZone(zone, lato, scala, s.Formato);
    } catch (const CommandError& e) {
        throw ParseError(file + ": " + e.what());
    }
    s.CampiZone = campi;
    s.Zone = std::move(zone);
}
