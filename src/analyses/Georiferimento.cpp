#include "analyses/Georiferimento.h"

#include "analyses/ModuloGis.h"
#include "base/Errors.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace {

// What the GIS module makes of a CRS, its WKT copied out of the module.
struct Crs {
    bool Noto = false;
    bool Proiettato = false;
    double MetriPerUnita = 0;
    std::string Wkt;
};

template <typename Leggi>
Crs leggiCrs(Leggi&& leggi)
{
    LpGisCrs c{};
    if (const char* errore = leggi(&c)) throw CommandError(errore);
    return {c.Noto != 0, c.Proiettato != 0, c.MetriPerUnita, c.Wkt ? c.Wkt : ""};
}

// A whole decimal number written with a point, nothing else around it.
std::optional<double> numero(std::string_view t)
{
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    double v = 0;
    const auto [fine, errore] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::fixed);
    if (t.empty() || errore != std::errc() || fine != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

} // namespace

Georiferimento georiferimentoDaOpzioni(const std::string& crs, const std::string& origine,
                                       const NomiGeoriferimento& nomi)
{
    std::string codice = crs;
    const bool prefisso = codice.size() > 5 && (codice.compare(0, 5, "EPSG:") == 0 || codice.compare(0, 5, "epsg:") == 0);
    if (!prefisso || codice.size() > 5 + 6 ||
        codice.find_first_not_of("0123456789", 5) != std::string::npos)
        throw CommandError(nomi.Crs + " takes EPSG:NNNN (a projected CRS in metres), not '" + crs + "'");
    codice.erase(0, 5);
    // Only a CRS needs GDAL: the module is loaded here, the syntax above is checked without it.
    const int epsg = std::stoi(codice);
    const Crs srs = leggiCrs([&](LpGisCrs* c) { return moduloGis().CrsDaEpsg(epsg, c); });
    if (!srs.Noto) throw CommandError(nomi.Crs + ": EPSG:" + codice + " is not a known CRS");
    if (!srs.Proiettato || std::abs(srs.MetriPerUnita - 1.0) > 1e-9)
        throw CommandError(nomi.Crs + ": EPSG:" + codice +
                           " is not a projected CRS in metres; the drawing frame is in metres, so offsets in it "
                           "must be metres too");

    const size_t virgola = origine.find(',');
    const std::optional<double> x0 = virgola == std::string::npos ? std::nullopt : numero(std::string_view(origine).substr(0, virgola));
    const std::optional<double> y0 = virgola == std::string::npos ? std::nullopt : numero(std::string_view(origine).substr(virgola + 1));
    if (!x0 || !y0)
        throw CommandError(nomi.Origine + " takes X0,Y0 in metres (for example 500000,4500000.5), not '" + origine + "'");

    Georiferimento g;
    g.X0 = *x0;
    g.Y0 = *y0;
    g.Wkt = srs.Wkt;
    g.Descrizione = "EPSG:" + codice;
    return g;
}

Georiferimento georiferimentoSumo(const LocalizzazioneSumo& l)
{
    // Drawing (x, y) <- SUMO (x - XOff, YRif - y); SUMO = projected + netOffset.
    Georiferimento g;
    g.X0 = -l.Cornice.XOff;
    g.Y0 = l.Cornice.YRif;
    g.Descrizione = "the SUMO network's frame (not projected)";
    if (l.ProjParameter.empty() || l.ProjParameter == "!") return g;
    const Crs srs =
        leggiCrs([&](LpGisCrs* c) { return moduloGis().CrsDaProj4(l.ProjParameter.c_str(), c); });
    if (!srs.Noto || !srs.Proiettato) return g;
    g.X0 -= l.NetOffsetX;
    g.Y0 -= l.NetOffsetY;
    g.Wkt = srs.Wkt;
    g.Descrizione = "the SUMO network's projection (" + l.ProjParameter + ")";
    return g;
}

Georiferimento scegliGeoriferimento(const std::optional<std::string>& crs, const std::optional<std::string>& origine,
                                    const std::optional<LocalizzazioneSumo>& sumo, const NomiGeoriferimento& nomi)
{
    if (crs.has_value() != origine.has_value())
        throw CommandError(nomi.Crs + " and " + nomi.Origine +
                           " go together: the CRS alone does not say where the drawing lies in it");
    if (crs) return georiferimentoDaOpzioni(*crs, *origine, nomi);
    if (sumo) return georiferimentoSumo(*sumo);
    return {};
}
