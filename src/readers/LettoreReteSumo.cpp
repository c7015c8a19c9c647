#include "readers/LettoreReteSumo.h"

#include "base/Errors.h"
#include "readers/SagomaVeicolo.h"
#include "readers/XmlStream.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kMargine = 3.0;           // m, room for the obstacles beside the roads
constexpr double kSegmentoMinimo = 0.05;   // m
constexpr double kSpessoreOstacolo = 0.3;  // m

using Forma = std::vector<PuntoD>;

// "x,y x,y ..." (a third coordinate, if any, is ignored).
Forma forma(XmlStream& xml, QStringView testo, const char* attributo)
{
    Forma punti;
    for (const QStringView coppia : testo.split(u' ', Qt::SkipEmptyParts)) {
        const auto c = coppia.split(u',');
        bool okX = false, okY = false;
        const double x = c.size() >= 2 ? c[0].toDouble(&okX) : 0;
        const double y = c.size() >= 2 ? c[1].toDouble(&okY) : 0;
        if (!okX || !okY || !std::isfinite(x) || !std::isfinite(y))
            xml.fail(std::string("attribute '") + attributo + "': '" + coppia.toString().toStdString() +
                     "' is not a point x,y");
        punti.push_back({x, y});
    }
    return punti;
}

double numero(const XmlStream& xml, const QXmlStreamAttributes& a, QLatin1String nome, double predefinito)
{
    return xml.number(a, nome, predefinito, "attribute");
}

std::array<double, 4> quattroNumeri(XmlStream& xml, QStringView testo, const char* attributo)
{
    std::array<double, 4> v{};
    const auto parti = testo.split(u',');
    bool ok = parti.size() == 4;
    for (qsizetype k = 0; ok && k < 4; ++k) {
        v[size_t(k)] = parti[k].toDouble(&ok);
        ok = ok && std::isfinite(v[size_t(k)]);
    }
    if (!ok)
        xml.fail(std::string("attribute '") + attributo + "': '" + testo.toString().toStdString() +
                 "' is not four numbers");
    return v;
}

// The quadrilateral between the lines offset by +a and -a to the left of p0 -> p1 (SUMO frame).
std::array<PuntoD, 4> striscia(PuntoD p0, PuntoD p1, double a)
{
    const double dx = p1.X - p0.X, dy = p1.Y - p0.Y;
    const double n = std::hypot(dx, dy);
    const double ux = dx / n, uy = dy / n;
    const double nx = -uy, ny = ux;
    return {PuntoD{p0.X + nx * a, p0.Y + ny * a}, PuntoD{p1.X + nx * a, p1.Y + ny * a},
            PuntoD{p1.X - nx * a, p1.Y - ny * a}, PuntoD{p0.X - nx * a, p0.Y - ny * a}};
}

struct Limiti {
    double xmin = std::numeric_limits<double>::infinity();
    double ymax = -std::numeric_limits<double>::infinity();
    void aggiungi(double x, double y)
    {
        xmin = std::min(xmin, x);
        ymax = std::max(ymax, y);
    }
};

struct ReteGrezza {
    std::vector<std::array<PuntoD, 4>> corsie;  // SUMO frame
    Limiti limiti;
    LocalizzazioneSumo localizzazione;
};

ReteGrezza leggiGrezza(const std::string& path)
{
    XmlStream xml(path);
    QXmlStreamReader& r = xml.reader();
    ReteGrezza g;
    bool dentroArco = false;  // inside an <edge> whose lanes are drawn
    for (auto token = xml.next(); token != QXmlStreamReader::EndDocument; token = xml.next()) {
        if (token == QXmlStreamReader::EndElement && r.name() == u"edge") dentroArco = false;
        if (token != QXmlStreamReader::StartElement) continue;
        const QStringView nome = r.name();
        const QXmlStreamAttributes a = r.attributes();
        if (nome == u"location") {
            LocalizzazioneSumo& l = g.localizzazione;
            if (a.hasAttribute(QLatin1String("netOffset"))) {
                const Forma o = forma(xml, a.value(QLatin1String("netOffset")), "netOffset");
                if (o.size() == 1) l.NetOffsetX = o[0].X, l.NetOffsetY = o[0].Y;
            }
            if (a.hasAttribute(QLatin1String("convBoundary"))) l.ConvBoundary = quattroNumeri(xml, a.value(QLatin1String("convBoundary")), "convBoundary");
            if (a.hasAttribute(QLatin1String("origBoundary"))) l.OrigBoundary = quattroNumeri(xml, a.value(QLatin1String("origBoundary")), "origBoundary");
            l.ProjParameter = a.value(QLatin1String("projParameter")).toString().toStdString();
        } else if (nome == u"edge") {
            const QStringView funzione = a.value(QLatin1String("function"));
            dentroArco = funzione != u"walkingarea" && funzione != u"crossing";
        } else if (nome == u"lane") {
            // Lanes of walking areas and crossings count for the bounds too, as in the converter.
            const double meta = numero(xml, a, QLatin1String("width"), 3.2) / 2.0;
            const Forma f = forma(xml, a.value(QLatin1String("shape")), "shape");
            for (const PuntoD& p : f) {
                g.limiti.aggiungi(p.X - meta, p.Y + meta);
            }
            if (!dentroArco) continue;
            for (size_t i = 0; i + 1 < f.size(); ++i) {
                if (std::hypot(f[i + 1].X - f[i].X, f[i + 1].Y - f[i].Y) < kSegmentoMinimo) continue;
                g.corsie.push_back(striscia(f[i], f[i + 1], meta));
            }
        } else if (nome == u"junction") {
            if (a.value(QLatin1String("type")) == u"internal") continue;
            g.limiti.aggiungi(numero(xml, a, QLatin1String("x"), 0), numero(xml, a, QLatin1String("y"), 0));
            for (const PuntoD& p : forma(xml, a.value(QLatin1String("shape")), "shape")) g.limiti.aggiungi(p.X, p.Y);
        }
    }
    if (!std::isfinite(g.limiti.xmin))
        throw ParseError(path + ": the file holds no lane or junction: not a SUMO network");
    g.localizzazione.Cornice = corniceDaLimiti(g.limiti.xmin, g.limiti.ymax);
    return g;
}

std::string tipoDi(const TipiPoligoni& tipi, const std::string& tipo)
{
    auto cerca = [&](const std::string& t) -> const std::string* {
        const auto it = tipi.find(t);
        return it == tipi.end() ? nullptr : &it->second;
    };
    if (const auto* k = cerca(tipo)) return *k;
    const size_t ultimo = tipo.rfind('.');
    if (ultimo != std::string::npos)
        if (const auto* k = cerca(tipo.substr(ultimo + 1))) return *k;
    const size_t primo = tipo.find('.');
    if (primo != std::string::npos)
        if (const auto* k = cerca(tipo.substr(0, primo))) return *k;
    return {};
}

template <typename Record>
void poniSpigoli(Record& r, const std::array<PuntoD, 4>& q, const CorniceSumo& c)
{
    for (size_t k = 0; k < 4; ++k)
        r.Spigoli[k] = {float(q[k].X + c.XOff), float(c.YRif - q[k].Y)};
    calcolaRiquadro(r);
}

} // namespace

TipiPoligoni tipiPoligoni(const std::string& modifiche)
{
    TipiPoligoni t{{"building", "rigido"}, {"wall", "rigido"},   {"barrier", "elastico"},
                   {"guardrail", "elastico"}, {"fence", "elastico"}};
    size_t inizio = 0;
    while (inizio < modifiche.size()) {
        size_t fine = modifiche.find(',', inizio);
        if (fine == std::string::npos) fine = modifiche.size();
        const std::string coppia = modifiche.substr(inizio, fine - inizio);
        inizio = fine + 1;
        if (coppia.empty()) continue;
        const size_t uguale = coppia.find('=');
        if (uguale == std::string::npos || uguale == 0)
            throw CommandError("polygon kinds: '" + coppia + "' is not type=kind");
        const std::string tipo = coppia.substr(0, uguale);
        const std::string kind = coppia.substr(uguale + 1);
        if (kind == "rigido" || kind == "elastico")
            t[tipo] = kind;
        else if (kind == "none")
            t[tipo] = "";
        else
            throw CommandError("polygon kinds: '" + kind + "' is not rigido, elastico or none (in '" + coppia + "')");
    }
    return t;
}

CorniceSumo corniceDaLimiti(double xmin, double ymax)
{
    return {centimetri(10.0 - (xmin - kMargine)), centimetri(ymax + kMargine + 20.0)};
}

CorniceSumo corniceReteSumo(const std::string& netPath) { return leggiGrezza(netPath).localizzazione.Cornice; }

Rete leggiReteSumo(const std::string& netPath, const std::string& polyPath, const TipiPoligoni& tipi)
{
    const ReteGrezza g = leggiGrezza(netPath);
    const CorniceSumo& c = g.localizzazione.Cornice;
    Rete rete;
    rete.Localizzazione = g.localizzazione;
    if (!polyPath.empty()) {
        XmlStream xml(polyPath);
        QXmlStreamReader& r = xml.reader();
        for (auto token = xml.next(); token != QXmlStreamReader::EndDocument; token = xml.next()) {
            if (token != QXmlStreamReader::StartElement || r.name() != u"poly") continue;
            const QXmlStreamAttributes a = r.attributes();
            const std::string kind = tipoDi(tipi, a.value(QLatin1String("type")).toString().toStdString());
            if (kind.empty()) continue;
            Forma f = forma(xml, a.value(QLatin1String("shape")), "shape");
            if (f.size() >= 3 && (f.front().X != f.back().X || f.front().Y != f.back().Y)) f.push_back(f.front());
            for (size_t i = 0; i + 1 < f.size(); ++i) {
                const double dx = f[i + 1].X - f[i].X, dy = f[i + 1].Y - f[i].Y;
                if (std::hypot(dx, dy) < kSegmentoMinimo) continue;
                Ostacolo o;
                o.Tipo = kind;
                // The edge's direction with Y turned downwards.
                o.Orientamento = normalizza360(std::atan2(-dy, dx) * 180.0 / M_PI);
                poniSpigoli(o, striscia(f[i], f[i + 1], kSpessoreOstacolo / 2.0), c);
                rete.Ostacoli.push_back(std::move(o));
            }
        }
    }
    rete.Archi.reserve(g.corsie.size());
    for (const auto& q : g.corsie) {
        Arco arco;
        poniSpigoli(arco, q, c);
        rete.Archi.push_back(arco);
    }
    return rete;
}
