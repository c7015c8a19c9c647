#include "readers/TipiVeicoloSumo.h"

#include "readers/XmlStream.h"

#include <array>
#include <string_view>

namespace {

struct DefaultClasse {
    std::string_view classe;
    double lunghezza, larghezza, altezza;
};

// SUMO 1.15's documented defaults; the converters that write KESTREL files use the same table.
constexpr std::array<DefaultClasse, 14> kClassi{{
    {"passenger", 5.0, 1.8, 1.5},  {"private", 5.0, 1.8, 1.5},    {"taxi", 5.0, 1.8, 1.5},
    {"evehicle", 5.0, 1.8, 1.5},   {"delivery", 6.5, 2.16, 2.86}, {"truck", 7.1, 2.4, 2.4},
    {"trailer", 16.5, 2.55, 4.0},  {"bus", 12.0, 2.5, 3.4},       {"coach", 14.0, 2.6, 4.0},
    {"motorcycle", 2.2, 0.9, 1.5}, {"moped", 2.1, 0.8, 1.7},      {"bicycle", 1.6, 0.65, 1.7},
    {"emergency", 6.5, 2.16, 2.86}, {"army", 7.1, 2.4, 2.4},
}};

double numero(const XmlStream& xml, const QXmlStreamAttributes& a, QLatin1String nome, double predefinito)
{
    return xml.number(a, nome, predefinito, "vType attribute");
}

} // namespace

TipoVeicoloSumo tipoDellaClasse(const std::string& classe)
{
    TipoVeicoloSumo t;
    t.Classe = classe;
    for (const DefaultClasse& d : kClassi) {
        if (d.classe != classe) continue;
        t.Lunghezza = d.lunghezza;
        t.Larghezza = d.larghezza;
        t.Altezza = d.altezza;
    }
    return t;
}

TipiVeicoloSumo::TipiVeicoloSumo(const std::vector<std::string>& files)
{
    for (const std::string& f : files) leggi(f);
}

void TipiVeicoloSumo::leggi(const std::string& path)
{
    XmlStream xml(path);
    QXmlStreamReader& r = xml.reader();
    std::string corrente;  // id of the open <vType>, whose <param> children are read
    bool massaDichiarata = false;
    for (auto token = xml.next(); token != QXmlStreamReader::EndDocument; token = xml.next()) {
        if (token == QXmlStreamReader::EndElement && r.name() == u"vType") {
            corrente.clear();
            continue;
        }
        if (token != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes a = r.attributes();
        if (r.name() == u"vType") {
            const std::string id = a.value(QLatin1String("id")).toString().toStdString();
            if (id.empty()) xml.fail("a vType without an id");
            const std::string classe =
                a.hasAttribute(QLatin1String("vClass")) ? a.value(QLatin1String("vClass")).toString().toStdString() : "passenger";
            TipoVeicoloSumo t = tipoDellaClasse(classe);
            t.Lunghezza = numero(xml, a, QLatin1String("length"), t.Lunghezza);
            t.Larghezza = numero(xml, a, QLatin1String("width"), t.Larghezza);
            t.Altezza = numero(xml, a, QLatin1String("height"), t.Altezza);
            t.Massa = numero(xml, a, QLatin1String("mass"), 0);
            if (!(t.Lunghezza > 0) || !(t.Larghezza > 0))
                xml.fail("vType '" + id + "' has a length or width that is not positive");
            mTipi[id] = t;
            corrente = id;
            massaDichiarata = a.hasAttribute(QLatin1String("mass"));
        } else if (r.name() == u"param" && !corrente.empty() && a.value(QLatin1String("key")) == u"kestrel.peso") {
            TipoVeicoloSumo& t = mTipi[corrente];
            if (!massaDichiarata) t.Massa = numero(xml, a, QLatin1String("value"), 0);
        }
    }
}

TipoVeicoloSumo TipiVeicoloSumo::tipo(const std::string& id) const
{
    const auto it = mTipi.find(id);
    if (it != mTipi.end()) return it->second;
    // SUMO's built-in type ids.
    if (id.rfind("DEFAULT_BIKETYPE", 0) == 0) return tipoDellaClasse("bicycle");
    if (id.rfind("DEFAULT_TAXITYPE", 0) == 0) return tipoDellaClasse("taxi");
    return tipoDellaClasse("passenger");
}
