#include "analyses/Animazione.h"

#include "engine/IndiceIstanti.h"
#include "engine/ProiezioniAnimazione.h"
#include "analyses/LetturaImpostazioni.h"

#include "maps/Pittura.h"
#include "base/Errors.h"
#include "base/NumberFormat.h"

#include <QPainter>

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>
#include <cstdio>

namespace {

void controllaDataset(const Sessione& s)
{
    if (s.Dataset.Istanti.empty()) throw CommandError("No trajectories are loaded: the replay needs a dataset");
}

std::string testoTempo(const ListeIstanti& istanti, int k)
{
    return NumberFormat::formatGeneral(istanti[size_t(k)].veicolo(0).Istante, NumberFormat::Point);
}

void controllaRichiesta(const Sessione& s, const RichiestaFotogramma& r)
{
    const int n = int(s.Dataset.Istanti.size());
    if (r.Istante < 0 || r.Istante >= n)
        throw CommandError("Instant " + std::to_string(r.Istante) + " is out of range 0.." + std::to_string(n - 1));
    if (r.Dimensione.width() < 1 || r.Dimensione.height() < 1 || r.Dimensione.width() > LatoMassimoFotogramma
        || r.Dimensione.height() > LatoMassimoFotogramma)
        throw CommandError("The frame size " + std::to_string(r.Dimensione.width()) + "x"
                           + std::to_string(r.Dimensione.height()) + " is outside 1.."
                           + std::to_string(LatoMassimoFotogramma) + " pixels a side");
    if (r.Vista && !(r.Vista->width() > 0 && r.Vista->height() > 0))
        throw CommandError("The view is empty: X1 must exceed X0 and Y1 must exceed Y0");
}

int voceRichiesta(const Sessione& s, const RichiestaFotogramma& r, int k)
{
    if (!r.Veicolo) return -1;
    const ListaIstante& lista = s.Dataset.Istanti[size_t(k)];
    const int m = lista.indexOf(*r.Veicolo);
    if (m < 0 || lista.veicolo(m).Identificativo < 0)
        throw CommandError("Vehicle '" + s.Dataset.nomeDaChiave(*r.Veicolo) + "' is not present at t = " + testoTempo(s.Dataset.Istanti, k)
                           + " s");
    return m;
}

// What the frames of one request share, read once: the settings, the markers, the view and,
// when a vehicle is followed, the obstacle index of its projections.
struct Fotogrammi {
    const Sessione& s;
    const RichiestaFotogramma& r;
    const ParametriProiezione p;
    const CollisioniAnimazione collisioni;
    const QRectF vista;
    std::optional<IndiceOstacoli> indice;

    Fotogrammi(const Sessione& sessione, const RichiestaFotogramma& richiesta)
        : s(sessione), r(richiesta), p(parametriProiezione(s.Campi, s.Formato)), collisioni(collisioniSessione(s)),
          vista(r.Vista ? *r.Vista : estensioneScena(s.Rete, s.Dataset.EstensioneX, s.Dataset.EstensioneY))
    {
        if (r.Veicolo && !s.Rete.Ostacoli.empty()) indice.emplace(s.Rete.Ostacoli);
    }

    /// Entry `voce` of instant k selected (-1: none), as voceRichiesta finds it.
    QImage disegna(int k, int voce) const
    {
        ProiezioniVeicolo proiezioni;
        const ScenaAnimazione scena = scenaAnimazione(s, k, voce, p, proiezioni, &collisioni,
                                                      indice ? &*indice : nullptr);
        return disegnaFotogramma(scena, r.Dimensione, vista);
    }
};

} // namespace

ParametriProiezione parametriProiezione(const CampiImpostazioni& campi, NumberFormat::Format formato)
{
    return {leggiCampoNumerico(campi.Angolo_TXT, "Angle", "Angolo_TXT", formato),
            leggiCampoNumerico(campi.TempoDistrazione_TXT, "Maximum distraction time [s]", "TempoDistrazione_TXT",
                               formato)};
}

ProiezioniVeicolo proiezioniDa(const Sessione& s, int k, int voce, const ParametriProiezione& p,
                               const IndiceOstacoli* indice)
{
    const ListeIstanti& istanti = s.Dataset.Istanti;
    if (k < 0 || size_t(k) + 1 >= istanti.size() || voce < 0 || voce >= istanti[size_t(k)].count()) return {};
    const int j = istanti[size_t(k) + 1].indexOf(istanti[size_t(k)].chiave(voce));
    if (j < 0) return {};
    return ProiezioniAnimazione(istanti, s.Rete.Ostacoli, k + 1, j, p.Angolo, p.Tempo, indice);
}

ScenaAnimazione scenaAnimazione(const Sessione& s, int k, int voce, const ParametriProiezione& p,
                                ProiezioniVeicolo& proiezioni, const CollisioniAnimazione* collisioni,
                                const IndiceOstacoli* indice)
{
    ScenaAnimazione scena;
    scena.Istanti = &s.Dataset.Istanti;
    scena.Rete = &s.Rete;
    scena.Istante = k;
    scena.Classi = s.Classi;
    if (!s.Dataset.NomiVeicoli.empty()) scena.NomiVeicoli = &s.Dataset.NomiVeicoli;
    if (voce >= 0) {
        scena.Selezionato = voce;
        proiezioni = proiezioniDa(s, k, voce, p, indice);
        scena.Proiezioni = &proiezioni;
    }
    if (collisioni) scena.Marcatori = collisioni->marcatori(k);
    return scena;
}

CollisioniAnimazione collisioniSessione(const Sessione& s)
{
    return CollisioniAnimazione(s.Tabella_TXT.collisioni(), s.Dataset, s.Imp.LimiteEnergiaMinima);
}

QImage fotogrammaAnimazione(const Sessione& s, const RichiestaFotogramma& r)
{
    controllaDataset(s);
    controllaRichiesta(s, r);
    const Fotogrammi fotogrammi(s, r);
    return fotogrammi.disegna(r.Istante, voceRichiesta(s, r, r.Istante));
}

void salvaFotogramma(const Sessione& s, const RichiestaFotogramma& r, const std::string& path)
{
    salvaPng(fotogrammaAnimazione(s, r), path);
}

std::vector<std::string> salvaFotogrammi(const Sessione& s, const RichiestaFotogramma& r, int k0, int k1, int ogni,
                                         const std::string& prefisso)
{
    controllaDataset(s);
    if (ogni < 1) throw CommandError("The frame interval must be at least 1 instant");
    if (k0 > k1) throw CommandError("The first instant of the range lies after the last");
    RichiestaFotogramma primo = r;
    primo.Istante = k0;
    controllaRichiesta(s, primo);
    primo.Istante = k1;
    controllaRichiesta(s, primo);
    const Fotogrammi fotogrammi(s, r);
    // The followed vehicle is looked up in every frame first: one that leaves the road in the
    // middle of the range must not leave the frames before it written.
    std::vector<std::pair<int, int>> voci;
    for (long long k = k0; k <= k1; k += ogni) voci.emplace_back(int(k), voceRichiesta(s, r, int(k)));
    std::vector<std::string> scritti;
    int numero = 0;
    for (const auto& [k, voce] : voci) {
        char suffisso[32];
        std::snprintf(suffisso, sizeof suffisso, "%05d.png", numero++);
        const std::string path = prefisso + suffisso;
        salvaPng(fotogrammi.disegna(k, voce), path);
        scritti.push_back(path);
    }
    return scritti;
}

namespace {

double numeroPunto(const std::string& testo, const std::string& tutto, const char* cosa)
{
    double v = 0;
    if (!NumberFormat::tryParseDouble(testo, v, NumberFormat::Point) || !std::isfinite(v))
        throw CommandError(std::string("Malformed ") + cosa + " '" + tutto + "': '" + testo + "' is not a number");
    return v;
}

} // namespace

QRectF leggiVista(const std::string& testo)
{
    const std::vector<std::string> parti = NumberFormat::splitFields(testo, ',');
    if (parti.size() != 4) throw CommandError("Malformed view '" + testo + "': expected X0,Y0,X1,Y1 in metres");
    double v[4];
    for (size_t k = 0; k < 4; ++k) v[k] = numeroPunto(parti[k], testo, "view");
    if (!(v[2] > v[0] && v[3] > v[1]))
        throw CommandError("Malformed view '" + testo + "': X1 must exceed X0 and Y1 must exceed Y0");
    return QRectF(QPointF(v[0], v[1]), QPointF(v[2], v[3]));
}

QSize leggiDimensione(const std::string& testo)
{
    const size_t x = testo.find_first_of("xX");
    auto intero = [](std::string_view t, int& v) {
        const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        return !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size();
    };
    int w = 0, h = 0;
    const std::string_view tutto(testo);
    if (x == std::string::npos || !intero(tutto.substr(0, x), w) || !intero(tutto.substr(x + 1), h) || w < 1 || h < 1
        || w > LatoMassimoFotogramma
        || h > LatoMassimoFotogramma)
        throw CommandError("Malformed size '" + testo + "': expected WxH, each 1.." + std::to_string(LatoMassimoFotogramma)
                           + " pixels");
    return QSize(w, h);
}
